#include "app/TerminationSignal.h"

#include "foundation/Log.h"

#include <QCoreApplication>
#include <QTimer>

#include <csignal>

namespace {

// Written by the signal handler, read by the GUI thread's timer.
volatile std::sig_atomic_t gRequests = 0;

extern "C" void onTerminationSignal(int signalNumber)
{
    if (gRequests > 0) {
        // A second request: the default action, now.
        std::signal(signalNumber, SIG_DFL);
        std::raise(signalNumber);
        return;
    }
    gRequests = gRequests + 1;
}

// How often the GUI thread looks for a request.
constexpr int kPollMs = 100;

} // namespace

void quitOnTerminationSignal(QCoreApplication* application)
{
    std::signal(SIGTERM, onTerminationSignal);
    std::signal(SIGINT, onTerminationSignal);
    auto* timer = new QTimer(application);
    QObject::connect(timer, &QTimer::timeout, application, [timer] {
        if (gRequests == 0)
            return;
        timer->stop();
        LOG_PRINT(LOG_INFO, "termination requested, leaving the event loop");
        QCoreApplication::quit();
    });
    timer->start(kPollMs);
}

int terminationRequests() { return static_cast<int>(gRequests); }
