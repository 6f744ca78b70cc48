#include "foundation/Log.h"

#include "foundation/Clock.h"
#include "os/Thread.h"
#include "os/io/AppendFile.h"

#include <QCoreApplication>
#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include <atomic>
#include <cerrno>
#include <condition_variable>
#include <cstdarg>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <filesystem>
#include <mutex>
#include <thread>
#include <vector>


namespace {

constexpr int kMessageSize = 1024;
constexpr int kStampLength = 17; // "yyyy_MM_dd-hh.log"
const char* const kStampPattern = "yyyy_MM_dd-hh'.log'";

std::atomic<bool> gDebugLogEnable{false};
std::atomic<bool> gFirstWrite{true};
std::atomic<bool> gVantrelStyle{false};

std::mutex gDirMutex;
QString gLogDir;

QString fallbackLogDir()
{
    QString state = qEnvironmentVariable("XDG_STATE_HOME");
    if (state.isEmpty())
        state = QDir::homePath() + "/.local/state";
    return state + "/Orvando/log";
}

bool usableDir(const QString& dir)
{
    if (!QDir().mkpath(dir))
        return false;
    QFileInfo info(dir);
    return info.isDir() && info.isWritable();
}

void pruneLogs(const QString& folder, int days, const QDateTime& now);

QString applicationName()
{
    QString name = QCoreApplication::applicationName();
    return name.isEmpty() ? QStringLiteral("Orvando") : name;
}

// One line on its way to its file. Its file is fixed when the line is made,
// so a folder changed later takes only later lines; the paths are in the
// file system's encoding, so writing them needs nothing of Qt's.
struct PendingLine {
    QByteArray bytes;
    QByteArray dir;
    QByteArray path;
    // Orvando: the per-user folder that takes the line when its own cannot.
    QString fallbackDir;
    QByteArray fallbackDirBytes;
    QByteArray fallbackPath;
    // Vantrel: the debug-channel text, shown once the line reached its file.
    QString echo;
    // The process's first Orvando line: old files of the folder go first.
    QString pruneDir;
    QDateTime when;
};

// The log's own writer thread. Whoever logs only queues the line, so no
// thread (the GUI thread least of all) waits for the disk or for another
// thread's write; the writer keeps the current hourly file open and
// appends the lines in the order they were queued. A caller waits only
// while the queue is full (nothing is dropped), or for a fatal line to be
// written. At exit the queue is written out; lines logged after that are
// written by their caller. The writer also ends with the application
// object, while everything of Qt's it may use is still there.
class LineWriter {
public:
    void push(PendingLine line, bool waitWritten)
    {
        std::unique_lock<std::mutex> lock(mMutex);
        if (mStopped) {
            write(line);
            return;
        }
        if (!mThread.joinable()) {
            mThread = std::thread([this] { run(); });
            qAddPostRoutine(stopAtExit);
            std::atexit(stopAtExit);
            std::at_quick_exit(stopAtExit);
        }
        mSpace.wait(lock, [this] { return mQueuedBytes < kQueueLimit || mStopped; });
        if (mStopped) {
            write(line);
            return;
        }
        mQueuedBytes += line.bytes.size();
        mQueue.push_back(std::move(line));
        const std::uint64_t ticket = ++mPushed;
        mWake.notify_one();
        if (waitWritten)
            mDone.wait(lock, [this, ticket] { return mWritten >= ticket || mStopped; });
    }

    void flush()
    {
        std::unique_lock<std::mutex> lock(mMutex);
        const std::uint64_t ticket = mPushed;
        mDone.wait(lock, [this, ticket] { return mWritten >= ticket || mStopped; });
    }

    void stop()
    {
        std::unique_lock<std::mutex> lock(mMutex);
        mStopping = true;
        mWake.notify_one();
        if (!mThread.joinable() || mThread.get_id() == std::this_thread::get_id())
            return;
        lock.unlock();
        mThread.join();
    }

private:
    static constexpr std::size_t kQueueLimit = 4u << 20;

    static void stopAtExit();

    void run()
    {
        std::unique_lock<std::mutex> lock(mMutex);
        for (;;) {
            mWake.wait(lock, [this] { return !mQueue.empty() || mStopping; });
            if (mQueue.empty()) {
                // Drained at exit: from now on each caller writes its own line.
                mStopped = true;
                mSpace.notify_all();
                mDone.notify_all();
                return;
            }
            std::deque<PendingLine> batch;
            batch.swap(mQueue);
            mQueuedBytes = 0;
            mSpace.notify_all();
            lock.unlock();
            for (const PendingLine& line : batch)
                write(line);
            lock.lock();
            mWritten += batch.size();
            mDone.notify_all();
        }
    }

    // On the writer thread, or on the caller's once the writer has ended.
    void write(const PendingLine& line)
    {
        if (!line.pruneDir.isEmpty())
            pruneLogs(line.pruneDir, 3, line.when);
        if (append(line) && !line.echo.isEmpty())
            qDebug().noquote() << line.echo;
    }

    // Appends to the hourly file. When the folder cannot take it, Orvando
    // tries the per-user fallback folder, which then takes the later lines;
    // a later line tries again, so a passing failure never loses the log
    // for good.
    bool append(const PendingLine& line)
    {
        if (open(line.path, line.dir))
            return writeAll(line.bytes);
        if (line.fallbackPath.isEmpty() || !open(line.fallbackPath, line.fallbackDirBytes))
            return false;
        {
            std::lock_guard<std::mutex> lock(gDirMutex);
            gLogDir = line.fallbackDir;
        }
        return writeAll(line.bytes);
    }

    // Keeps the file of `path` open; opens it again when the hour moved on
    // or the file was removed or replaced under it.
    bool open(const QByteArray& path, const QByteArray& dir)
    {
        if (mFile.isOpen() && path == mPath && mFile.stillAt(mPath.toStdString()))
            return true;
        close();
        std::error_code error;
        if (mFile.open(path.toStdString()) != 0 && std::filesystem::create_directories(dir.constData(), error))
            mFile.open(path.toStdString());
        if (!mFile.isOpen())
            return false;
        mPath = path;
        return true;
    }

    bool writeAll(const QByteArray& bytes)
    {
        if (mFile.append(bytes.constData(), static_cast<std::size_t>(bytes.size())) == 0)
            return true;
        // The line is lost; the next one opens the file afresh.
        close();
        return false;
    }

    void close()
    {
        mFile.close();
        mPath.clear();
    }

    std::mutex mMutex;
    std::condition_variable mWake;
    std::condition_variable mSpace;
    std::condition_variable mDone;
    std::deque<PendingLine> mQueue;
    std::size_t mQueuedBytes = 0;
    std::uint64_t mPushed = 0;
    std::uint64_t mWritten = 0;
    bool mStopping = false;
    bool mStopped = false;
    std::thread mThread;
    // The writer's own: the open file and its path.
    os::AppendFile mFile;
    QByteArray mPath;
};

// Made once and never destroyed: lines logged while the program's statics
// are torn down still find it.
LineWriter& lineWriter()
{
    static LineWriter* writer = new LineWriter;
    return *writer;
}

void LineWriter::stopAtExit()
{
    lineWriter().stop();
}

void writeLine(int level, const char* tag, const char* message)
{
    const bool vantrel = gVantrelStyle.load();
    if (level == LOG_DEBUG || level < LOG_FATAL || level > LOG_DEBUG) {
        if (vantrel || !gDebugLogEnable.load())
            return;
    }
    const QDateTime when = Clock::now();
    const QString time = when.toString(vantrel ? "yyyy/MM/dd hh:mm:ss" : "yyyy/MM/dd hh:mm:ss.zzz");
    const char* label = logLevelLabel(level);
    const bool toFile = level >= LOG_FATAL && level <= LOG_INFO;

    QByteArray line = time.toUtf8();
    QString threadId;
    if (tag && !vantrel) {
        threadId = QString::number(os::currentThreadId());
        line += threadId.toUtf8();
    }
    line += label;
    if (tag) {
        line += tag;
        line += ' ';
    }
    line += message;
    line += '\n';

    PendingLine pending;
    pending.when = when;
    if (vantrel) {
        // A line that cannot reach its file is lost on both channels.
        QStringList echo{QStringLiteral("[QEB_Project]"), time, QString::fromLatin1(label)};
        if (tag)
            echo << QString::fromUtf8(tag);
        echo << QString::fromUtf8(message);
        pending.echo = echo.join(' ');
    } else {
        if (tag)
            qDebug() << time << threadId << label << tag << message;
        else
            qDebug() << time << label << message;
        if (!toFile)
            return;
    }
    const QString dir = logDirPath();
    const QString fileName = "/" + logFileName(when);
    if (!vantrel) {
        const QString fallback = fallbackLogDir();
        if (dir != fallback) {
            pending.fallbackDir = fallback;
            pending.fallbackDirBytes = QFile::encodeName(fallback);
            pending.fallbackPath = QFile::encodeName(fallback + fileName);
        }
        if (tag && gFirstWrite.exchange(false))
            pending.pruneDir = dir;
    }
    pending.dir = QFile::encodeName(dir);
    pending.path = QFile::encodeName(dir + fileName);
    pending.bytes = std::move(line);
    lineWriter().push(std::move(pending), level == LOG_FATAL);
}

void formatMessage(char (&buffer)[kMessageSize], const char* format, va_list args)
{
    if (!format) {
        buffer[0] = '\0';
        return;
    }
    const int n = std::vsnprintf(buffer, kMessageSize, format, args);
    if (n < 0)
        buffer[0] = '\0';
}

} // namespace

const char* logLevelLabel(int level)
{
    switch (level) {
    case LOG_FATAL: return "[LOG_FATAL]";
    case LOG_ERROR: return "[LOG_ERROR]";
    case LOG_WARN: return "[LOG_WARN]";
    case LOG_INFO: return "[LOG_INFO]";
    default: return "[LOG_DEBUG]";
    }
}

QString logFileName(const QDateTime& when)
{
    return applicationName() + " " + when.toString(kStampPattern);
}

namespace {

// The end of the text's first bracket group that opens at depth 0 with
// `open`, skipping nested groups of any of ()<>[]; npos when unbalanced.
size_t closingOf(const std::string& s, size_t at)
{
    int depth = 0;
    for (size_t i = at; i < s.size(); ++i) {
        const char c = s[i];
        if (c == '(' || c == '<' || c == '[')
            ++depth;
        else if (c == ')' || c == '>' || c == ']') {
            if (--depth == 0)
                return i;
        }
    }
    return std::string::npos;
}

}

std::string logTagOf(const char* prettyFunction)
{
    std::string s = prettyFunction ? prettyFunction : "";
    // " [with T = int]" of a template instance.
    const size_t with = s.find(" [with ");
    if (with != std::string::npos)
        s.erase(with);
    // A lambda's own part: "outer(args)::<lambda(int)>" is logged as outer.
    const size_t lambda = s.find("::<lambda");
    if (lambda != std::string::npos)
        s.erase(lambda);
    // The qualified name ends where its parameter list opens: the first "("
    // outside template arguments, past the name of an operator.
    std::string name;
    int angle = 0;
    size_t start = 0;
    for (size_t i = 0; i < s.size(); ++i) {
        const char c = s[i];
        if (s.compare(i, 8, "operator") == 0) {
            const size_t paren = s.find('(', i + 9);
            i = (s.compare(i, 10, "operator()") == 0) ? i + 9 : (paren == std::string::npos ? s.size() : paren) - 1;
            continue;
        }
        if (c == '<')
            ++angle;
        else if (c == '>' && angle > 0)
            --angle;
        else if (c == ' ' && angle == 0)
            start = i + 1;
        else if (c == '(' && angle == 0) {
            // "(anonymous namespace)" or "{anonymous}" are no parameter lists.
            if (s.compare(i, 21, "(anonymous namespace)") == 0) {
                i += 20;
                continue;
            }
            name = s.substr(start, i - start);
            break;
        }
    }
    if (name.empty())
        name = s.substr(start);
    // Drop template arguments and pointer or reference marks of the return type.
    std::string plain;
    for (size_t i = 0; i < name.size(); ++i) {
        if (name[i] == '<' && name.compare(0, 8, "operator") != 0 && name.find("::operator") > i) {
            const size_t end = closingOf(name, i);
            if (end == std::string::npos)
                break;
            i = end;
            continue;
        }
        plain += name[i];
    }
    while (!plain.empty() && (plain[0] == '*' || plain[0] == '&'))
        plain.erase(0, 1);
    // The last two parts: the class (or the namespace of a free function is
    // dropped) and the function.
    std::vector<std::string> parts;
    size_t from = 0;
    while (from <= plain.size()) {
        const size_t sep = plain.find("::", from);
        const std::string part = plain.substr(from, sep == std::string::npos ? std::string::npos : sep - from);
        if (!part.empty() && part != "{anonymous}" && part != "(anonymous namespace)")
            parts.push_back(part);
        if (sep == std::string::npos)
            break;
        from = sep + 2;
    }
    if (parts.empty())
        return plain;
    if (parts.size() == 1)
        return parts.back();
    return parts[parts.size() - 2] + "::" + parts.back();
}

const char* logTagHere(const char* prettyFunction)
{
    // Deliberately never freed: a static string would die before the
    // singletons made earlier, whose destructors still log.
    return (new std::string(logTagOf(prettyFunction)))->c_str();
}

void logPrint(int level, const char* tag, const char* format, ...)
{
    char buffer[kMessageSize];
    va_list args;
    va_start(args, format);
    formatMessage(buffer, format, args);
    va_end(args);
    logWrite(level, tag, buffer);
}

void logWrite(int level, const char* tag, const char* message)
{
    writeLine(level, tag ? tag : "", message ? message : "");
}

void logPrintNoTag(int level, const char* format, ...)
{
    char buffer[kMessageSize];
    va_list args;
    va_start(args, format);
    formatMessage(buffer, format, args);
    va_end(args);
    logWriteNoTag(level, buffer);
}

void logWriteNoTag(int level, const char* message)
{
    writeLine(level, nullptr, message ? message : "");
}

void setLogStyle(LogStyle style)
{
    gVantrelStyle.store(style == LogStyle::Vantrel);
}

void setDebugLogEnable(bool on)
{
    gDebugLogEnable.store(on);
    logPrint(LOG_INFO, "setDebugLogEnable", "gDebugLogEnable %s", on ? "true" : "false");
}

bool debugLogEnabled()
{
    return gDebugLogEnable.load();
}

QString logDirPath()
{
    std::lock_guard<std::mutex> lock(gDirMutex);
    if (gLogDir.isEmpty()) {
        const QString beside = QDir::cleanPath(QCoreApplication::applicationDirPath() + "/../log");
        gLogDir = usableDir(beside) || gVantrelStyle.load() ? beside : fallbackLogDir();
    }
    return gLogDir;
}

void setLogDirPath(const QString& folder)
{
    std::lock_guard<std::mutex> lock(gDirMutex);
    gLogDir = folder;
}

void removeOldLogs(const QString& folder, int days)
{
    pruneLogs(folder, days, Clock::now());
}

void flushLog()
{
    lineWriter().flush();
}

namespace {

void pruneLogs(const QString& folder, int days, const QDateTime& now)
{
    const QStringList names = QDir(folder).entryList({"*.log"}, QDir::Files, QDir::Unsorted);
    for (const QString& name : names) {
        if (name.size() < kStampLength)
            continue;
        const QDateTime stamp = QDateTime::fromString(name.right(kStampLength), kStampPattern);
        // A name whose tail is no valid hour stamp is not ours to judge: keep it.
        if (stamp.isValid() && stamp.addDays(days) < now)
            QFile::remove(folder + "/" + name);
    }
}

} // namespace
