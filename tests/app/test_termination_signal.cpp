// A termination request from outside ends the event loop, so the shutdown
// after it runs.
#include "app/TerminationSignal.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QTimer>

#include <csignal>

TEST(TerminationSignal, SigtermLeavesTheEventLoop)
{
    quitOnTerminationSignal(QCoreApplication::instance());
    QTimer::singleShot(0, [] { std::raise(SIGTERM); });
    // Should the request be lost, the loop ends with 7 instead.
    QTimer::singleShot(5000, [] { QCoreApplication::exit(7); });
    EXPECT_EQ(0, QCoreApplication::exec());
    EXPECT_EQ(1, terminationRequests());
}
