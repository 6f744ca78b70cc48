#pragma once
// A call the pages make and wait for (a network check, a description
// download) runs on a thread of its own; the GUI thread keeps delivering its
// timers, paints and queued events meanwhile (user input waits), and the
// result is handed back on the GUI thread. Without an application object,
// or off the application's thread, the work runs on the calling thread.
#include <QCoreApplication>
#include <QEventLoop>
#include <QThread>

#include <functional>
#include <optional>
#include <thread>

template <class Result>
Result waitOnWorker(const std::function<Result()>& work)
{
    QCoreApplication* application = QCoreApplication::instance();
    if (!application || QThread::currentThread() != application->thread())
        return work();
    std::optional<Result> result;
    QEventLoop loop;
    std::thread worker([&result, &loop, &work] {
        result = work();
        QMetaObject::invokeMethod(&loop, "quit", Qt::QueuedConnection);
    });
    loop.exec(QEventLoop::ExcludeUserInputEvents);
    worker.join();
    return *result;
}
