/*
 * Checks that an error record added through the facade ends up as one formatted line in the
 * repository's file, and that a facade without services leaves its arguments untouched.
 */
#include "platform/HPlatformInterface.h"

#include "foundation/Clock.h"
#include "server/errorlog/ErrorLogRepository.h"
#include "server/selfupdate/LiveUpdateService.h"
#include "testsupport/TestFiles.h"

#include <gtest/gtest.h>

namespace {

TEST(ErrorLogForwardersTest, RecordsReachTheFileThroughTheFacade)
{
    // A fixed time makes the expected T:10:00:00 predictable.
    Clock::setSource([] { return QDateTime(QDate(2024, 3, 1), QTime(10, 0, 0)); });
    const std::string path = testsupport::makeTempDir("log") + "/error_log1.log";
    {
        // The inner scope destroys the facade and its repository before the file is read.
        HPlatformInterface::Services services;
        services.errorLog = [path] { return std::make_unique<ErrorLogRepository>(path); };
        HPlatformInterface facade(services);
        facade.addErrorLog(ErrorLogRecord(1, 1).addArguments(errorlog::_ProcessState("1000"),
                                                             errorlog::_ErrorDetail("99")));
    }
    Clock::setSource({});
    EXPECT_EQ(testsupport::readFile(path), "[E:1,T:10:00:00,PS:1000,ED:99]\r\n");
}

TEST(ErrorLogForwardersTest, WithoutTheServicesTheForwardersDoNothing)
{
    // Round brackets on the outside would make this a function declaration; the braces make it an
    // object.
    HPlatformInterface facade{HPlatformInterface::Services()};
    int state = 4;
    std::string info = "unchanged";
    facade.requestNewQeBAppVersionInfo(state, info);
    EXPECT_EQ(state, 4);
    EXPECT_EQ(info, "unchanged");
    facade.executeVantrelApp("1.0", 0);
    facade.addErrorLog(ErrorLogRecord(0, 1));
    facade.sendErrorLog();
}

} // namespace
