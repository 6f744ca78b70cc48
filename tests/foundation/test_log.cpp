#include "foundation/Clock.h"
#include "foundation/Log.h"
#include "os/Thread.h"

#include "testsupport/TestFiles.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

namespace {

class LogTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        mDir = QString::fromStdString(testsupport::makeTempDir("log"));
        setLogDirPath(mDir);
        setNow(QDateTime(QDate(2024, 3, 1), QTime(9, 15, 30, 123)));
    }
    void TearDown() override
    {
        Clock::setSource({});
        setDebugLogEnable(false);
    }
    void setNow(const QDateTime& t)
    {
        Clock::setSource([t] { return t; });
    }
    QString read(const QString& name) const
    {
        QFile f(mDir + "/" + name);
        if (!f.open(QIODevice::ReadOnly))
            return {};
        return QString::fromUtf8(f.readAll());
    }
    QString mDir;
};

TEST_F(LogTest, TaggedLineHasExactBytesAndHourlyName)
{
    logPrint(LOG_INFO, "Handler::post", "value %d of %s", 7, "x");
    const QString expected = QString("2024/03/01 09:15:30.123%1[LOG_INFO]Handler::post value 7 of x\n")
                                 .arg(os::currentThreadId());
    EXPECT_EQ(read(QCoreApplication::applicationName() + " 2024_03_01-09.log"), expected);
}

TEST_F(LogTest, UntaggedLineHasNoThreadOrTag)
{
    logPrintNoTag(2, "%s %s", "[qml]Main.qml", "hello");
    EXPECT_EQ(read(logFileName(Clock::now())), "2024/03/01 09:15:30.123[LOG_WARN][qml]Main.qml hello\n");
}

TEST_F(LogTest, LinesOfDifferentHoursGoToDifferentFiles)
{
    logWrite(LOG_ERROR, "A::a", "first");
    setNow(QDateTime(QDate(2024, 3, 1), QTime(10, 0, 0)));
    logWrite(LOG_ERROR, "A::a", "second");
    EXPECT_TRUE(read(QCoreApplication::applicationName() + " 2024_03_01-09.log").contains("first"));
    EXPECT_TRUE(read(QCoreApplication::applicationName() + " 2024_03_01-10.log").contains("second"));
}

TEST_F(LogTest, LevelGating)
{
    struct Case { int level; bool debugOn; bool inFile; };
    const Case cases[] = {
        {LOG_FATAL, false, true}, {LOG_ERROR, false, true}, {LOG_WARN, false, true},
        {LOG_INFO, false, true}, {LOG_DEBUG, false, false}, {LOG_DEBUG, true, false},
        {7, true, false},
    };
    for (const Case& c : cases) {
        QFile::remove(mDir + "/" + logFileName(Clock::now()));
        setDebugLogEnable(c.debugOn);
        QFile::remove(mDir + "/" + logFileName(Clock::now()));
        logWrite(c.level, "T::t", "probe");
        EXPECT_EQ(read(logFileName(Clock::now())).contains("probe"), c.inFile) << "level " << c.level;
    }
}

TEST_F(LogTest, LongMessagesAreCutAt1023Characters)
{
    const std::string longText(3000, 'a');
    logPrint(LOG_INFO, "T::t", "%s", longText.c_str());
    const QString line = read(logFileName(Clock::now()));
    EXPECT_TRUE(line.endsWith("T::t " + QString(1023, 'a') + "\n"));
}

TEST_F(LogTest, LevelLabels)
{
    EXPECT_STREQ(logLevelLabel(0), "[LOG_FATAL]");
    EXPECT_STREQ(logLevelLabel(3), "[LOG_INFO]");
    EXPECT_STREQ(logLevelLabel(4), "[LOG_DEBUG]");
    EXPECT_STREQ(logLevelLabel(-1), "[LOG_DEBUG]");
}

TEST_F(LogTest, RemoveOldLogsKeepsThreeDays)
{
    struct Case { const char* name; bool deleted; };
    const Case cases[] = {
        {"Orvando 2024_03_01-09.log", true},   // exactly 3 days + 1 minute old
        {"Orvando 2024_03_01-10.log", false},  // 3 days minus 59 minutes
        {"Orvando 2024_02_01-00.log", true},
        {"Vantrel 2024_03_04-08.log", false},
        {"short.log", false},                  // fewer than 17 characters
        {"Orvando 2024_13_40-99.log", false},  // tail is no valid time
        {"Orvando 2024_02_01-00.txt", false},  // not a log file
    };
    for (const Case& c : cases)
        testsupport::writeFile((mDir + "/" + c.name).toStdString(), "x");
    setNow(QDateTime(QDate(2024, 3, 4), QTime(9, 1, 0)));
    removeOldLogs(mDir, 3);
    for (const Case& c : cases)
        EXPECT_EQ(!QFile::exists(mDir + "/" + c.name), c.deleted) << c.name;
}

TEST_F(LogTest, UnwritableFolderFallsBackWithoutDoubledExtension)
{
    // A file in place of the folder makes the folder impossible to create.
    const QString blocked = mDir + "/blocked";
    testsupport::writeFile(blocked.toStdString(), "not a folder");
    setLogDirPath(blocked + "/log");
    logWrite(LOG_INFO, "T::t", "kept");
    const QString fallback = qEnvironmentVariable("XDG_STATE_HOME") + "/Orvando/log";
    QFile f(fallback + "/" + logFileName(Clock::now()));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_TRUE(f.readAll().contains("kept"));
    EXPECT_FALSE(QFile::exists(fallback + "/" + logFileName(Clock::now()) + ".log"));
}

} // namespace
