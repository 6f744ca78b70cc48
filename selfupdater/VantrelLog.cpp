// Vantrel's variant of the log facility. It has the interface of
// foundation/Log.h, so the libraries Vantrel links write through it, and it
// replaces Orvando's writer at link time (Vantrel builds this file into its
// program and never links foundation's Log.cpp). It differs from Orvando's
// writer: no milliseconds and no thread number in a line, debug lines are
// never written, the debug channel gets the prefix "[QEB_Project]", old log
// files are left alone and a failed open just loses the line.
#include "foundation/Log.h"

#include "foundation/Clock.h"

#include <QCoreApplication>
#include <QDebug>
#include <QDir>
#include <QFile>

#include <cstdarg>
#include <cstdio>
#include <mutex>

namespace {

constexpr int kMessageSize = 1024;
const char* const kStampPattern = "yyyy_MM_dd-hh'.log'";

std::mutex gDirMutex;
QString gLogDir;

QString applicationName()
{
    const QString name = QCoreApplication::applicationName();
    return name.isEmpty() ? QStringLiteral("Vantrel") : name;
}

// One lock per writer, as the two kinds of line are written independently.
std::mutex& taggedMutex()
{
    static std::mutex m;
    return m;
}

std::mutex& untaggedMutex()
{
    static std::mutex m;
    return m;
}

void writeLine(int level, const char* tag, const char* message)
{
    if (level < LOG_FATAL || level >= LOG_DEBUG)
        return;
    const QDateTime when = Clock::now();
    const QByteArray time = when.toString(QStringLiteral("yyyy/MM/dd hh:mm:ss")).toUtf8();
    const char* label = logLevelLabel(level);

    QByteArray line = time + label;
    if (tag) {
        line += tag;
        line += ' ';
    }
    line += message;
    line += '\n';

    const QString dir = logDirPath();
    std::lock_guard<std::mutex> lock(tag ? taggedMutex() : untaggedMutex());
    QDir().mkpath(dir);
    QFile file(dir + "/" + logFileName(when));
    if (!file.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Text))
        return;
    if (tag)
        qDebug().noquote() << "[QEB_Project]" << time << label << tag << message;
    else
        qDebug().noquote() << "[QEB_Project]" << time << label << message;
    file.write(line);
    file.close();
}

void formatMessage(char (&buffer)[kMessageSize], const char* format, va_list args)
{
    if (!format || std::vsnprintf(buffer, kMessageSize, format, args) < 0)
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

// Vantrel has no debug switch: debug lines are always dropped.
void setDebugLogEnable(bool) {}

bool debugLogEnabled()
{
    return false;
}

QString logDirPath()
{
    std::lock_guard<std::mutex> lock(gDirMutex);
    if (gLogDir.isEmpty())
        gLogDir = QDir::cleanPath(QCoreApplication::applicationDirPath() + "/../log");
    return gLogDir;
}

void setLogDirPath(const QString& folder)
{
    std::lock_guard<std::mutex> lock(gDirMutex);
    gLogDir = folder;
}

// Vantrel leaves old log files alone (Orvando prunes the shared folder).
void removeOldLogs(const QString&, int) {}
