/*
 * Runs the logger's free functions and judges them by the bytes that reach files in a temporary
 * folder. LogTest gives each of its tests a new folder and a frozen clock, so file names and time
 * stamps are known in advance, and its read() flushes queued lines before it opens a file. The log
 * folder, the clock source and the debug switch belong to the whole process, which is why the
 * fixture sets or resets them around a test. LogAtExit starts this same program again as a child,
 * passes the way to end through the environment, and counts the lines left behind.
 */
#include "foundation/Clock.h"
#include "foundation/Log.h"
#include "os/Thread.h"

#include "testsupport/TestFiles.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>

#include <gtest/gtest.h>

#include <cstdlib>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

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
        // The log folder stays as the test left it, since the next SetUp() points it elsewhere.
        Clock::setSource({});
        setDebugLogEnable(false);
    }
    void setNow(const QDateTime& t)
    {
        // Captured by value, so the clock stands still at t after the caller's temporary is gone.
        // Time moves when a test calls setNow() again.
        Clock::setSource([t] { return t; });
    }
    QString read(const QString& name) const
    {
        // Lines are queued before they are written, so without the flush the file could lack the
        // newest ones. A file that cannot be opened reads as an empty string, which lets
        // LevelGating ask about a line that was not written.
        flushLog();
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

namespace probe {
// A template inside a nested namespace, so the signature carries namespaces and template arguments
// that the tag has to drop. The line logged from the lambda is expected under run, the method
// around it.
template <typename T>
class TagProbe {
public:
    void run(int n) const
    {
        auto inner = [n] { LOG_PRINT(LOG_INFO, "from a lambda %d", n); };
        inner();
        LOG_WRITE(LOG_WARN, "from the method");
    }
    static TagProbe* getInstance()
    {
        static TagProbe probe;
        LOG_PRINT(LOG_INFO, "from a static method");
        return &probe;
    }
};
}

TEST_F(LogTest, TheTagIsTheEnclosingClassAndFunction)
{
    probe::TagProbe<std::vector<int>>::getInstance()->run(3);
    const QString text = read(logFileName(Clock::now()));
    EXPECT_TRUE(text.contains("[LOG_INFO]TagProbe::getInstance from a static method\n")) << text.toStdString();
    EXPECT_TRUE(text.contains("[LOG_INFO]TagProbe::run from a lambda 3\n")) << text.toStdString();
    EXPECT_TRUE(text.contains("[LOG_WARN]TagProbe::run from the method\n")) << text.toStdString();
}

// The tag is at most the last two parts of the qualified name, without return type, parameters or
// template arguments. So errorlog::ErrorLogFile::append loses its namespace, while
// fileutils::copyFile keeps its own because only two parts exist. The operator cases guard the
// parsing: the < of operator< opens no template list, and the first () of operator()() belongs to
// the name.
TEST(LogTag, SignaturesAsTheCompilerSpellsThem)
{
    const struct {
        const char* signature;
        const char* tag;
    } cases[] = {
        {"void CopyFileService::runCopyFileService(int)", "CopyFileService::runCopyFileService"},
        {"static HPlatformInterface* HPlatformInterface::getInstance()", "HPlatformInterface::getInstance"},
        {"bool errorlog::ErrorLogFile::append(const std::string&) const", "ErrorLogFile::append"},
        {"virtual void UpdateManager::onFinish(int, std::map<std::__cxx11::basic_string<char>, int>)",
         "UpdateManager::onFinish"},
        {"DownloadAttempt::run(int)::<lambda(size_t)>", "DownloadAttempt::run"},
        {"void Queue<T>::push(T) [with T = std::pair<int, int>]", "Queue::push"},
        {"std::vector<int> {anonymous}::listVolumes(const char*)", "listVolumes"},
        {"int fileutils::copyFile(const std::string&, const std::string&)", "fileutils::copyFile"},
        {"ImageDownloader::ImageDownloader()", "ImageDownloader::ImageDownloader"},
        {"Handler::~Handler()", "Handler::~Handler"},
        {"bool Version::operator<(const Version&) const", "Version::operator<"},
        {"void Task::operator()()", "Task::operator()"},
        {"int main(int, char**)", "main"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(logTagOf(c.signature), c.tag) << c.signature;
}

TEST_F(LogTest, UntaggedLineHasNoThreadOrTag)
{
    logPrintNoTag(2, "%s %s", "[qml]Main.qml", "hello");
    EXPECT_EQ(read(logFileName(Clock::now())), "2024/03/01 09:15:30.123[LOG_WARN][qml]Main.qml hello\n");
}

TEST_F(LogTest, LinesOfDifferentHoursGoToDifferentFiles)
{
    logWrite(LOG_ERROR, "A::a", "first");
    // No flush comes before the clock moves, so "first" may still be queued at this point. It must
    // go by the hour of its call, 09, and not by the hour in which it is written.
    setNow(QDateTime(QDate(2024, 3, 1), QTime(10, 0, 0)));
    logWrite(LOG_ERROR, "A::a", "second");
    EXPECT_TRUE(read(QCoreApplication::applicationName() + " 2024_03_01-09.log").contains("first"));
    EXPECT_TRUE(read(QCoreApplication::applicationName() + " 2024_03_01-10.log").contains("second"));
}

// Debug lines stay out of the file even with the debug switch on, and so does the unknown level 7.
TEST_F(LogTest, LevelGating)
{
    struct Case { int level; bool debugOn; bool inFile; };
    const Case cases[] = {
        {LOG_FATAL, false, true}, {LOG_ERROR, false, true}, {LOG_WARN, false, true},
        {LOG_INFO, false, true}, {LOG_DEBUG, false, false}, {LOG_DEBUG, true, false},
        {7, true, false},
    };
    for (const Case& c : cases) {
        // The cases look for the same word, so a line left by the case before would make a debug
        // case find "probe".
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
    // The limit counts the message alone: the 1023 characters follow the complete time, label and
    // tag. With one more 'a' kept, the text after the tag would no longer match.
    EXPECT_TRUE(line.endsWith("T::t " + QString(1023, 'a') + "\n"));
}

TEST_F(LogTest, LevelLabels)
{
    EXPECT_STREQ(logLevelLabel(0), "[LOG_FATAL]");
    EXPECT_STREQ(logLevelLabel(3), "[LOG_INFO]");
    EXPECT_STREQ(logLevelLabel(4), "[LOG_DEBUG]");
    // A level outside the table still gets a label, that of debug.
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
    // These files are created at this moment, so their age can come only from the date and hour in
    // the name. That tail, such as 2024_03_01-09.log, is 17 characters long.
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
    flushLog();
    // XDG_STATE_HOME has to be set when the tests run; unset, this path would start at the root
    // folder.
    const QString fallback = qEnvironmentVariable("XDG_STATE_HOME") + "/Orvando/log";
    QFile f(fallback + "/" + logFileName(Clock::now()));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_TRUE(f.readAll().contains("kept"));
    // logFileName() already ends in .log, so the fallback has to use the name as it is.
    EXPECT_FALSE(QFile::exists(fallback + "/" + logFileName(Clock::now()) + ".log"));
}

TEST_F(LogTest, AFatalLineIsInItsFileWhenTheCallReturns)
{
    for (int i = 0; i < 2000; ++i)
        logPrint(LOG_INFO, "T::t", "before %d", i);
    // The fatal line has to bring the queued lines before it to disk as well, hence the look for
    // "before 1999" below.
    logPrint(LOG_FATAL, "T::t", "the end");
    // Read without asking for a flush: the fatal line waited for the disk.
    QFile f(mDir + "/" + logFileName(Clock::now()));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray text = f.readAll();
    EXPECT_TRUE(text.contains("before 1999\n"));
    EXPECT_TRUE(text.endsWith("[LOG_FATAL]T::t the end\n"));
}

TEST_F(LogTest, LinesOfManyThreadsKeepTheOrderOfTheirCalls)
{
    // Far more than the queue holds, so writers also wait for room.
    constexpr int kThreads = 4;
    constexpr int kLines = 2500;
    const std::string padding(900, 'p');
    std::mutex order;
    int next = 0;
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&] {
            for (int i = 0; i < kLines; ++i) {
                // The lock covers both taking the number and the call. Otherwise a thread could
                // take 5, be overtaken by the one with 6, and the file order would prove nothing.
                std::lock_guard<std::mutex> lock(order);
                logPrint(LOG_INFO, "T::t", "%d %s", next++, padding.c_str());
            }
        });
    }
    // The threads use the locals above by reference, and the flush in read() covers their lines
    // only once they have finished.
    for (std::thread& thread : threads)
        thread.join();
    const QStringList lines = read(logFileName(Clock::now())).split('\n', Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), kThreads * kLines);
    for (int i = 0; i < lines.size(); ++i) {
        const QString& line = lines[i];
        // Skips the time and the thread id, which differs between writers; 5 is the length of
        // "T::t ".
        const int at = line.indexOf("T::t ") + 5;
        ASSERT_EQ(line.mid(at), QString("%1 %2").arg(i).arg(QString::fromStdString(padding))) << "line " << i;
    }
}

TEST_F(LogTest, ALineThatCannotBeWrittenIsLostButTheNextOneIsKept)
{
    // Neither the folder nor the per-user fallback can be made.
    const QByteArray state = qgetenv("XDG_STATE_HOME");
    const QString blocked = mDir + "/blocked";
    testsupport::writeFile(blocked.toStdString(), "not a folder");
    setLogDirPath(blocked + "/log");
    qputenv("XDG_STATE_HOME", (blocked + "/state").toUtf8());
    logWrite(LOG_INFO, "T::t", "lost");
    // Forces the failed attempt to happen while both places are still blocked. Without it the
    // writer might reach "lost" after the variable has changed and write it after all.
    flushLog();
    // Once the fallback can be made, the next line reaches it.
    const QString later = mDir + "/state";
    qputenv("XDG_STATE_HOME", later.toUtf8());
    logWrite(LOG_INFO, "T::t", "kept");
    flushLog();
    // Put back after the flush, because the variable holds for the whole process and another test
    // finds the fallback through it.
    qputenv("XDG_STATE_HOME", state);
    const std::string text = testsupport::logText((later + "/Orvando/log").toStdString());
    EXPECT_EQ(text.find("lost"), std::string::npos);
    EXPECT_NE(text.find("[LOG_INFO]T::t kept\n"), std::string::npos) << text;
}

TEST_F(LogTest, AFileRemovedOrReplacedIsMadeAgain)
{
    const QString path = mDir + "/" + logFileName(Clock::now());
    logWrite(LOG_INFO, "T::t", "first");
    EXPECT_TRUE(read(logFileName(Clock::now())).contains("first"));
    // On Linux an open file outlives its name, so a logger that kept writing to its old handle
    // would put "second" where no path leads.
    ASSERT_TRUE(QFile::remove(path));
    logWrite(LOG_INFO, "T::t", "second");
    EXPECT_TRUE(read(logFileName(Clock::now())).endsWith("T::t second\n"));
    testsupport::writeFile((mDir + "/other").toStdString(), "other\n");
    ASSERT_TRUE(QFile::remove(path));
    // Now a file does exist at the path, but a different one, so checking for existence would not
    // be enough. The new file's content must survive, with the line appended.
    ASSERT_TRUE(QFile::rename(mDir + "/other", path));
    logWrite(LOG_INFO, "T::t", "third");
    EXPECT_TRUE(read(logFileName(Clock::now())).startsWith("other\n"));
    EXPECT_TRUE(read(logFileName(Clock::now())).endsWith("T::t third\n"));
}

const char* kExitEnv = "ORVANDO_TEST_LOG_EXIT";
constexpr int kExitLines = 20000;

// Runs only as the child of the test below: logs, then ends as asked.
TEST(LogAtExitChild, LogAndEnd)
{
    const char* how = std::getenv(kExitEnv);
    // An ordinary run of the whole suite reaches this test too, without the variable.
    if (!how)
        GTEST_SKIP() << "runs only as the child of LogAtExit";
    setLogDirPath(qEnvironmentVariable("ORVANDO_TEST_LOG_DIR"));
    const std::string mode = how;
    for (int i = 0; i < kExitLines; ++i)
        logPrint(LOG_INFO, "T::t", "line %d of the run", i);
    if (mode == "fatal") {
        logPrint(LOG_FATAL, "T::t", "last");
        // _Exit runs no exit handlers and no static destructors, so the lines are there only if
        // the fatal call itself waited for them.
        std::_Exit(0);
    }
    logPrint(LOG_INFO, "T::t", "last");
    if (mode == "exit")
        std::exit(0);
    if (mode == "quick_exit")
        std::quick_exit(0);
    // "return": the test program's own end.
}

TEST(LogAtExit, EveryLineIsWrittenHoweverTheProgramEnds)
{
    for (const char* mode : {"return", "exit", "quick_exit", "fatal"}) {
        const std::string dir = testsupport::makeTempDir("exitlog");
        QProcess child;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(kExitEnv, mode);
        env.insert("ORVANDO_TEST_LOG_DIR", QString::fromStdString(dir));
        child.setProcessEnvironment(env);
        // The filter also keeps the child from running this test and starting children of its own.
        child.start(QCoreApplication::applicationFilePath(), {"--gtest_filter=LogAtExitChild.LogAndEnd"});
        ASSERT_TRUE(child.waitForFinished(120000)) << mode;
        EXPECT_EQ(child.exitStatus(), QProcess::NormalExit) << mode;
        EXPECT_EQ(child.exitCode(), 0) << mode;
        // The child runs without the frozen clock and may pass into a new hour, so the folder's
        // text is read instead of one named file.
        const QStringList lines =
            QString::fromStdString(testsupport::logText(dir)).split('\n', Qt::SkipEmptyParts);
        // The 20000 numbered lines and "last". This also catches a child that skipped its test,
        // which would end with code 0 as well.
        ASSERT_EQ(lines.size(), kExitLines + 1) << mode;
        EXPECT_TRUE(lines.front().endsWith("T::t line 0 of the run")) << mode;
        EXPECT_TRUE(lines[kExitLines - 1].endsWith(QString("T::t line %1 of the run").arg(kExitLines - 1))) << mode;
        EXPECT_TRUE(lines.back().endsWith("T::t last")) << mode;
    }
}

} // namespace
