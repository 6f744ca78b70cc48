// One instance per user: a second process finds the first, reaches it with
// a message, and takes over once the first has died.
#include "app/SingleInstance.h"

#include "testsupport/TestFiles.h"
#include "testsupport/ProcessSignal.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QProcess>
#include <QTimer>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>

namespace {

const char* kHoldEnv = "ORVANDO_TEST_HOLD_INSTANCE";

// Starts this test program as the first instance, holding `dir`.
class Holder {
public:
    explicit Holder(const QString& dir)
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(kHoldEnv, dir);
        mProcess.setProcessEnvironment(env);
        mProcess.start(QCoreApplication::applicationFilePath(), {"--gtest_filter=SingleInstanceHolder.Hold"});
    }
    ~Holder()
    {
        if (mProcess.state() != QProcess::NotRunning) {
            mProcess.kill();
            mProcess.waitForFinished(5000);
        }
    }
    // Waits for a line that contains `text` on the holder's output.
    bool waitFor(const QByteArray& text, int timeoutMs = 10000)
    {
        QElapsedTimer timer;
        timer.start();
        while (!mOutput.contains(text)) {
            const bool stopped = !mProcess.waitForReadyRead(100) && mProcess.state() == QProcess::NotRunning;
            if (stopped || timer.elapsed() > timeoutMs)
                return mOutput.contains(text);
            mOutput += mProcess.readAllStandardOutput();
        }
        return true;
    }
    QProcess& process() { return mProcess; }

private:
    QProcess mProcess;
    QByteArray mOutput;
};

} // namespace

// Runs only as the child of the tests below.
TEST(SingleInstanceHolder, Hold)
{
    const char* dir = std::getenv(kHoldEnv);
    if (!dir)
        GTEST_SKIP() << "runs only as the first instance of the tests below";
    SingleInstance instance(QString::fromUtf8(dir), "Orvando");
    ASSERT_TRUE(instance.acquire());
    QEventLoop loop;
    QObject::connect(&instance, &SingleInstance::messageReceived, [&](const QString& message) {
        std::printf("message: %s\n", qUtf8Printable(message));
        std::fflush(stdout);
        loop.quit();
    });
    QTimer::singleShot(20000, &loop, &QEventLoop::quit);
    std::printf("ready\n");
    std::fflush(stdout);
    loop.exec();
}

TEST(SingleInstance, SecondProcessFindsTheFirstAndReachesIt)
{
    const QString dir = QString::fromStdString(testsupport::makeTempDir("instance"));
    Holder first(dir);
    ASSERT_TRUE(first.waitFor("ready"));

    SingleInstance second(dir, "Orvando");
    EXPECT_FALSE(second.acquire());
    EXPECT_TRUE(second.sendMessage("start"));
    EXPECT_TRUE(first.waitFor("message: start"));
    EXPECT_TRUE(first.process().waitForFinished(10000));
}

TEST(SingleInstance, TakesOverFromADeadInstance)
{
    const QString dir = QString::fromStdString(testsupport::makeTempDir("instance"));
    {
        Holder first(dir);
        ASSERT_TRUE(first.waitFor("ready"));
        testsupport::signalProcess(first.process(), SIGKILL);
        first.process().waitForFinished(5000);
    }
    SingleInstance next(dir, "Orvando");
    EXPECT_TRUE(next.acquire());
    // It listens again: a later start reaches it.
    SingleInstance later(dir, "Orvando");
    EXPECT_FALSE(later.acquire());
    bool received = false;
    QObject::connect(&next, &SingleInstance::messageReceived, [&](const QString& m) { received = m == "again"; });
    EXPECT_TRUE(later.sendMessage("again"));
    QElapsedTimer timer;
    timer.start();
    while (!received && timer.elapsed() < 5000)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    EXPECT_TRUE(received);
}

TEST(SingleInstance, NoRunningInstanceNoMessage)
{
    const QString dir = QString::fromStdString(testsupport::makeTempDir("instance"));
    SingleInstance alone(dir, "Orvando");
    EXPECT_FALSE(alone.sendMessage("start", 200));
    EXPECT_TRUE(alone.acquire());
}

TEST(SingleInstance, AReleasedInstanceLetsTheNextStartIn)
{
    const QString dir = QString::fromStdString(testsupport::makeTempDir("release"));
    SingleInstance first(dir, "Orvando");
    ASSERT_TRUE(first.acquire());
    SingleInstance second(dir, "Orvando");
    EXPECT_FALSE(second.acquire());
    first.release();
    SingleInstance restarted(dir, "Orvando");
    EXPECT_TRUE(restarted.acquire());
}

// An instance killed in its first moments, after it made its lock file and
// before it wrote its id into it, leaves a file that names nobody: the next
// start takes it over instead of calling itself a second instance.
TEST(SingleInstance, TakesOverTheEmptyLockOfAnInstanceKilledAtItsStart)
{
    const std::string dir = testsupport::makeTempDir("killed-at-start");
    testsupport::writeFile(dir + "/Orvando.lock", "");
    std::filesystem::last_write_time(dir + "/Orvando.lock",
                                     std::filesystem::file_time_type::clock::now() - std::chrono::minutes(1));
    SingleInstance next(QString::fromStdString(dir), "Orvando");
    EXPECT_TRUE(next.acquire());
    SingleInstance later(QString::fromStdString(dir), "Orvando");
    EXPECT_FALSE(later.acquire());
}
