/*
 * Turns a termination signal into an event: a socket notifier watches the descriptor, and its
 * handler takes the signal and quits the event loop.
 */
#include "selfupdater/TerminationRequest.h"

#include "os/Signals.h"

#include <QCoreApplication>
#include <QSocketNotifier>

namespace vantrel {

void quitOnTerminationRequest(QCoreApplication* application)
{
    static bool watched = false;
    if (watched)
        return;
    const int fd = os::terminationSignalDescriptor();
    if (fd < 0)
        return;
    // Set once a descriptor is there, so a call that got none can be repeated.
    watched = true;
    auto* notifier = new QSocketNotifier(fd, QSocketNotifier::Read, application);
    QObject::connect(notifier, &QSocketNotifier::activated, application, [fd] {
        os::takeTerminationSignal(fd);
        QCoreApplication::quit();
    });
}

} // namespace vantrel
