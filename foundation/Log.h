#pragma once
// The log facility: printf-style lines stamped with time, thread and level,
// appended to one text file per hour and mirrored to Qt's debug channel.
// The files are written by a thread of the log's own, in the order the
// lines were logged: logging never waits for the disk, except for a fatal
// line, which is on disk before its call returns. Whatever is queued is
// written at exit (also a quick exit).
#include <QDateTime>
#include <QString>

#include <string>

enum LogLevel {
    LOG_FATAL = 0,
    LOG_ERROR = 1,
    LOG_WARN = 2,
    LOG_INFO = 3,
    LOG_DEBUG = 4,
};

// Formats into 1024 characters (longer output is cut) and writes a tagged line.
void logPrint(int level, const char* tag, const char* format, ...) __attribute__((format(printf, 3, 4)));
void logWrite(int level, const char* tag, const char* message);

// The "Class::method" tag of a function, taken from its signature as the
// compiler spells it in __PRETTY_FUNCTION__: namespaces, template arguments,
// parameters and lambdas fall away ("void ns::Copy<T>::run(int)::<lambda()>
// [with T = int]" gives "Copy::run"); a free function gives its namespace,
// if any, and its name.
std::string logTagOf(const char* prettyFunction);
// The same tag in storage that is never freed, so that a line logged by a
// destructor at exit (a singleton outliving other statics) still has it.
const char* logTagHere(const char* prettyFunction);

// Logs under the tag of the enclosing function, derived once per call site,
// so that a renamed or moved function never logs under another's name.
#define LOG_PRINT(level, ...)                                                  \
    do {                                                                       \
        static const char* const logTagHere_ = logTagHere(__PRETTY_FUNCTION__); \
        logPrint((level), logTagHere_, __VA_ARGS__);                           \
    } while (false)
#define LOG_WRITE(level, message)                                              \
    do {                                                                       \
        static const char* const logTagHere_ = logTagHere(__PRETTY_FUNCTION__); \
        logWrite((level), logTagHere_, (message));                             \
    } while (false)

// The tag of the enclosing function, for a helper that logs on its
// caller's behalf: derived once per call site, as LOG_PRINT derives its own.
#define LOG_TAG_HERE()                                                         \
    ([](const char* prettyFunction_) {                                         \
        static const char* const logTagHere_ = logTagHere(prettyFunction_);    \
        return logTagHere_;                                                    \
    }(__PRETTY_FUNCTION__))

// The same without thread id and tag (QML lines).
void logPrintNoTag(int level, const char* format, ...) __attribute__((format(printf, 2, 3)));
void logWriteNoTag(int level, const char* message);

// Returns once every line logged before the call is in its file.
void flushLog();

// The line form of the program that writes. Orvando: milliseconds and the
// thread number in a line, debug lines behind the switch, old files pruned
// at the first line, a per-user fallback folder. Vantrel: no milliseconds
// and no thread number, never a debug line, "[QEB_Project]" before the
// lines on the debug channel, nothing pruned, no fallback folder (a line
// that cannot be written is lost). Set once, before the first line.
enum class LogStyle { Orvando, Vantrel };
void setLogStyle(LogStyle style);

// Admits debug lines (to the debug channel only; never to the files).
void setDebugLogEnable(bool on);
bool debugLogEnabled();

// The log folder: "log" beside the program folder, or the per-user state
// folder when that cannot be written. Computed once.
QString logDirPath();
// Puts the log into another folder (tests, or a caller that knows better).
void setLogDirPath(const QString& folder);

// Deletes "*.log" files of the folder whose hour stamp is older than `days`.
void removeOldLogs(const QString& folder, int days);

// The level's line label, "[LOG_FATAL]" to "[LOG_DEBUG]".
const char* logLevelLabel(int level);
// The hourly file name for a moment: application name, blank, "yyyy_MM_dd-hh.log".
QString logFileName(const QDateTime& when);
