// The program's shutdown: with the real services on private folders, every
// service thread has ended when the facade's shutdown returns, and a record
// queued just before has been written and its upload tried. A hung upload
// holds the shutdown only for the limit it is given.
#include "platform/HPlatformInterface.h"

#include "foundation/Log.h"
#include "server/errorlog/ErrorLogRecord.h"
#include "server/errorlog/ErrorLogRepository.h"
#include "testsupport/LocalServer.h"

#include <QDir>
#include <QElapsedTimer>
#include <QThread>

using testsupport::LocalServerTest;

namespace {

int threadCount()
{
    return QDir(QStringLiteral("/proc/self/task")).entryList(QDir::Dirs | QDir::NoDotAndDotDot).size();
}

// The threads of the process before the facade is made. The log's own
// writer, which lives as long as the process, is running by then.
int threadsBeforeTheFacade()
{
    logPrint(LOG_INFO, "ShutdownTest", "counting the threads");
    flushLog();
    return threadCount();
}

// Waits until the process has at most `count` threads; the count then.
int waitForThreads(int count, int timeoutMs)
{
    QElapsedTimer timer;
    timer.start();
    while (threadCount() > count && timer.elapsed() < timeoutMs)
        QThread::msleep(20);
    return threadCount();
}

const char* kUploadPath = "/api/SetDownErrorLogV2";

class ShutdownTest : public LocalServerTest {
protected:
    // Every real service; the error log in a private file.
    std::unique_ptr<HPlatformInterface> makeFacade()
    {
        mLogPath = testsupport::makeTempDir("log") + "/error_log1.log";
        HPlatformInterface::Services services = HPlatformInterface::Services::real();
        const std::string path = mLogPath;
        services.errorLog = [path] { return std::make_unique<ErrorLogRepository>(path); };
        return std::make_unique<HPlatformInterface>(services);
    }

    static void addRecord(HPlatformInterface& facade)
    {
        facade.addErrorLog(ErrorLogRecord(1, 7).addArguments(errorlog::_ProcessState("3")));
    }

    std::string mLogPath;
};

} // namespace

TEST_F(ShutdownTest, NoServiceThreadOutlivesIt)
{
    const int before = threadsBeforeTheFacade();
    auto facade = makeFacade();
    // The copy service starts its threads on first use.
    facade->initCopyService(testsupport::makeTempDir("src"), testsupport::makeTempDir("dst"), 0, false);
    ASSERT_GT(threadCount(), before + 5);

    addRecord(*facade);
    facade->sendErrorLog();
    EXPECT_TRUE(facade->shutdown(std::chrono::seconds(15)));
    // A joined thread may still be listed for a moment while the kernel
    // takes it down.
    EXPECT_EQ(before, waitForThreads(before, 2000));

    // What is left answers its fallback.
    EXPECT_EQ(-1, facade->requestGuid());
    EXPECT_EQ(nullptr, facade->newCopyBlockInfo());
    addRecord(*facade);
    EXPECT_TRUE(facade->shutdown(std::chrono::seconds(15))); // once only
    facade.reset();
    EXPECT_EQ(before, waitForThreads(before, 2000));
}

TEST_F(ShutdownTest, AQueuedRecordIsWrittenAndItsUploadTriedBeforeItReturns)
{
    const struct {
        int status; // of the upload answer; 0: the server takes it
        bool fileKept;
    } cases[] = {{0, false}, {500, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.status);
        server().clearRequests();
        if (c.status)
            server().setFault({{"path", kUploadPath}, {"status", c.status}});
        else
            server().clearFault();
        auto facade = makeFacade();
        addRecord(*facade);
        facade->sendErrorLog();
        ASSERT_TRUE(facade->shutdown(std::chrono::seconds(15)));

        const auto uploads = server().waitForRequests(kUploadPath, 1);
        ASSERT_EQ(1u, uploads.size());
        // A refusing server answers before it reads the body.
        if (!c.status) {
            EXPECT_NE(std::string::npos, uploads[0]["body"].value("ErrorLog", "").find(",PS:3]"));
        }
        EXPECT_EQ(c.fileKept, testsupport::fileExists(mLogPath));
        if (c.fileKept) {
            EXPECT_NE(std::string::npos, testsupport::readFile(mLogPath).find(",PS:3]\r\n"));
        }
    }
}

TEST_F(ShutdownTest, AHungUploadHoldsItOnlyForTheLimit)
{
    const int before = threadsBeforeTheFacade();
    // The upload's answer is held until the shutdown has returned: a
    // shutdown that waited for it past its limit would never return.
    server().setFault({{"path", kUploadPath}, {"hold", true}});
    auto facade = makeFacade();
    facade->sendErrorLog();
    ASSERT_TRUE(server().waitForHeld(1));
    EXPECT_FALSE(facade->shutdown(std::chrono::milliseconds(200)));
    EXPECT_TRUE(server().requestsTo(kUploadPath).empty()) << "the answer came before the shutdown returned";
    // Let go, the upload goes on by itself and ends with its answer.
    ASSERT_TRUE(server().releaseHeld());
    EXPECT_EQ(before, waitForThreads(before, 30000));
    EXPECT_EQ(1u, server().waitForRequests(kUploadPath, 1).size());
}
