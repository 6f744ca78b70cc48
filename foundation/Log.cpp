#include "foundation/Log.h"

#include "foundation/Clock.h"
#include "os/Thread.h"

#include <QCoreApplication>
#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include <atomic>
#include <cstdarg>
#include <cstdio>
#include <mutex>

namespace {

constexpr int kMessageSize = 1024;
constexpr int kStampLength = 17; // "yyyy_MM_dd-hh.log"
const char* const kStampPattern = "yyyy_MM_dd-hh'.log'";

std::atomic<bool> gDebugLogEnable{false};
std::atomic<bool> gFirstWrite{true};
std::atomic<bool> gVantrelStyle{false};

// One lock over both writers: they append to the same hourly file.
std::mutex& writeMutex()
{
    static std::mutex m;
    return m;
}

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

QString applicationName()
{
    QString name = QCoreApplication::applicationName();
    return name.isEmpty() ? QStringLiteral("Orvando") : name;
}

// Appends one line to the hourly file. When the folder cannot take it, the
// per-user fallback folder is tried; a later line tries again, so a passing
// failure never loses the log for good.
bool appendLine(const QDateTime& when, const QByteArray& line)
{
    QString dir = logDirPath();
    for (int attempt = 0; attempt < 2; ++attempt) {
        QDir().mkpath(dir);
        QFile file(dir + "/" + logFileName(when));
        if (file.open(QIODevice::WriteOnly | QIODevice::Append)) {
            const bool ok = file.write(line) == line.size();
            file.close();
            return ok;
        }
        const QString fallback = fallbackLogDir();
        if (dir == fallback || gVantrelStyle.load())
            break;
        dir = fallback;
        std::lock_guard<std::mutex> lock(gDirMutex);
        gLogDir = fallback;
    }
    return false;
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

    if (tag && !vantrel && gFirstWrite.exchange(false))
        removeOldLogs(logDirPath(), 3);

    std::lock_guard<std::mutex> lock(writeMutex());
    if (vantrel) {
        // A line that cannot reach its file is lost on both channels.
        if (!appendLine(when, line))
            return;
        if (tag)
            qDebug().noquote() << "[QEB_Project]" << time << label << tag << message;
        else
            qDebug().noquote() << "[QEB_Project]" << time << label << message;
        return;
    }
    if (tag)
        qDebug() << time << threadId << label << tag << message;
    else
        qDebug() << time << label << message;
    if (toFile)
        appendLine(when, line);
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
    const QDateTime now = Clock::now();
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
