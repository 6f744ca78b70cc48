#pragma once

#include <QProcess>

#include <signal.h>
#include <sys/types.h>

namespace testsupport {

// Sends `sig` to the program `process` started, and only to it: a QProcess
// that has ended answers 0 for its id, and kill(0, …) would reach every
// process of the test's own group, the test runner among them.
inline bool signalProcess(const QProcess& process, int sig)
{
    const qint64 pid = process.processId();
    if (process.state() == QProcess::NotRunning || pid <= 0)
        return false;
    return ::kill(static_cast<pid_t>(pid), sig) == 0;
}

} // namespace testsupport
