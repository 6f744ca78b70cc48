/*
 * Checks the log's Vantrel style through the files it writes and the Qt messages it echoes. The
 * fixture sets process-wide state (style, application name, folder and clock), and the tests log a
 * few lines, flush and compare the text. Because the clock stands still, timestamps and the hour
 * in file names are known exactly.
 */
#include "foundation/Clock.h"
#include "foundation/Log.h"

#include "testsupport/TestFiles.h"

#include <QCoreApplication>
#include <QDir>
#include <QMutex>
#include <QStringList>

#include <gtest/gtest.h>

namespace {

// Guards gEchoes: Qt calls a message handler on whichever thread emits the message. Both are
// globals because a handler is a plain function and can't carry state.
QMutex gEchoMutex;
QStringList gEchoes;

void catchEcho(QtMsgType, const QMessageLogContext&, const QString& text)
{
    QMutexLocker lock(&gEchoMutex);
    gEchoes << text;
}

class VantrelLogTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        setLogStyle(LogStyle::Vantrel);
        QCoreApplication::setApplicationName(QStringLiteral("Vantrel"));
        mDir = testsupport::makeTempDir("log");
        setLogDirPath(QString::fromStdString(mDir));
        setTime(12);
    }
    void TearDown() override
    {
        // The clock source and style outlive the fixture, so they are set back for later tests in
        // the same process.
        Clock::setSource({});
        setLogStyle(LogStyle::Orvando);
    }

    static void setTime(int hour)
    {
        // The hour is captured by value because the source is called long after setTime returns.
        // The 321 milliseconds are there to show that log lines leave them out.
        Clock::setSource([hour] { return QDateTime(QDate(2024, 3, 1), QTime(hour, 5, 9, 321)); });
    }
    std::string file(int hour) const
    {
        // Flushing first makes the lines logged so far readable. The hour isn't padded here, so
        // tests should use two-digit hours.
        flushLog();
        return mDir + "/Vantrel 2024_03_01-" + std::to_string(hour) + ".log";
    }

    std::string mDir;
};

TEST_F(VantrelLogTest, LinesCarryTimeLevelAndTagButNoMillisecondsOrThread)
{
    logPrint(LOG_INFO, "VantrelManager::onStateMachine", "run onStateMachine (state:%d)", 2);
    logPrint(LOG_ERROR, "main", "not executed by Orvando");
    logPrintNoTag(LOG_WARN, "%s %s", "Proc_Downloading.qml", "onCompleted");
    logPrint(LOG_DEBUG, "VantrelManager::onStateMachine", "unknown state: %d", 14);
    logPrintNoTag(LOG_DEBUG, "dropped");
    logPrint(LOG_FATAL, "x", "fatal");
    // Six lines were logged but four are expected: both LOG_DEBUG lines, with and without a tag,
    // are dropped.
    EXPECT_EQ(testsupport::readFile(file(12)),
              "2024/03/01 12:05:09[LOG_INFO]VantrelManager::onStateMachine run onStateMachine (state:2)\n"
              "2024/03/01 12:05:09[LOG_ERROR]main not executed by Orvando\n"
              "2024/03/01 12:05:09[LOG_WARN]Proc_Downloading.qml onCompleted\n"
              "2024/03/01 12:05:09[LOG_FATAL]x fatal\n");
    // Vantrel has no debug switch.
    setDebugLogEnable(true);
    logPrint(LOG_DEBUG, "t", "still dropped");
    EXPECT_EQ(testsupport::readFile(file(12)).find("still dropped"), std::string::npos);
}

TEST_F(VantrelLogTest, LongMessagesAreCutAndEachHourHasItsFile)
{
    // A file of long ago, there before the first line of the process.
    const std::string old = mDir + "/Vantrel 2020_01_01-00.log";
    testsupport::writeFile(old, "old\n");
    const std::string longText(3000, 'z');
    logPrint(LOG_INFO, "t", "%s", longText.c_str());
    setTime(13);
    logPrint(LOG_INFO, "t", "next hour");
    const std::string first = testsupport::readFile(file(12));
    // Only the message is cut, from 3000 to 1023 characters; time, level, tag and the line's end
    // are kept in full.
    EXPECT_EQ(first, "2024/03/01 12:05:09[LOG_INFO]t " + std::string(1023, 'z') + "\n");
    EXPECT_EQ(testsupport::readFile(file(13)), "2024/03/01 13:05:09[LOG_INFO]t next hour\n");
    // Vantrel prunes nothing (Orvando does, for the shared folder).
    EXPECT_TRUE(testsupport::fileExists(old));
}

TEST_F(VantrelLogTest, TheDebugChannelShowsOnlyLinesThatReachedTheirFile)
{
    const QtMessageHandler previous = qInstallMessageHandler(catchEcho);
    // A file in place of the folder: the line is lost on both channels.
    const std::string blocked = mDir + "/blocked";
    // A regular file as the parent makes creating the log folder below it fail, whatever rights
    // the test runs with.
    testsupport::writeFile(blocked, "not a folder");
    setLogDirPath(QString::fromStdString(blocked + "/log"));
    logPrint(LOG_ERROR, "VantrelManager::run", "lost");
    // Settles the lost line while the blocked folder is still set; otherwise it might be written
    // after the switch to the good one.
    flushLog();
    // Vantrel has no fallback folder; once its own can be made, lines go there.
    setLogDirPath(QString::fromStdString(mDir));
    logPrint(LOG_INFO, "VantrelManager::run", "shown");
    logPrintNoTag(LOG_WARN, "Proc_Install.qml shown");
    flushLog();
    // Put back before the checks, so a failing one can't leave catchEcho installed.
    qInstallMessageHandler(previous);
    QMutexLocker lock(&gEchoMutex);
    EXPECT_EQ(gEchoes, QStringList({"[QEB_Project] 2024/03/01 12:05:09 [LOG_INFO] VantrelManager::run shown",
                                    "[QEB_Project] 2024/03/01 12:05:09 [LOG_WARN] Proc_Install.qml shown"}));
    EXPECT_FALSE(testsupport::fileExists(blocked + "/log"));
}

} // namespace
