/*
 * Appends error records to a text file, one per line, and hands them out in slices for upload.
 * readUploadSlice() gives the text and the number of file bytes behind it; after the upload that
 * number goes to dropUploaded(), which keeps whatever follows those bytes. appendLine() must not
 * run during dropUploaded(), as the rewritten file would lack its line.
 */
#include "server/errorlog/ErrorLogFile.h"

#include "foundation/Clock.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace errorlog {

namespace {

constexpr QFileDevice::Permissions kOwnerOnly = QFileDevice::ReadOwner | QFileDevice::WriteOwner;

QString toQString(const std::string& path)
{
    return QString::fromStdString(path);
}

std::string describe(const QFileDevice& file)
{
    return file.errorString().toStdString();
}

} // namespace

std::string formatLine(const std::string& typeText, const std::string& time, const std::string& paramsText)
{
    // One record is one line, whatever its values hold (a version from a
    // server's description may hold a line break).
    std::string params = paramsText;
    for (char& c : params) {
        if (c == '\n' || c == '\r')
            c = ' ';
    }
    // Type "D:13", time "10:20:30" and parameters "A:1" give "[D:13,T:10:20:30,A:1][COMPLETE]".
    std::string line = "[" + typeText + ",T:" + time + "," + params + "]";
    if (typeText == "D:13")
        line += "[COMPLETE]";
    return line;
}

std::string currentTimeText()
{
    return Clock::now().toString(QStringLiteral("HH:mm:ss")).toStdString();
}

bool appendLine(const std::string& path, const std::string& line, std::string& error)
{
    QFile file(toQString(path));
    if (!file.open(QIODevice::WriteOnly | QIODevice::Append)) {
        error = describe(file);
        return false;
    }
    // Before the first byte goes in, whoever created the file.
    if (file.permissions() != kOwnerOnly && !file.setPermissions(kOwnerOnly)) {
        error = describe(file);
        return false;
    }
    const std::string bytes = line + "\r\n";
    // write() may only fill a buffer; flush() brings a full disk to light while the error can
    // still be returned.
    if (file.write(bytes.data(), static_cast<qint64>(bytes.size())) != static_cast<qint64>(bytes.size())
        || !file.flush()) {
        error = describe(file);
        return false;
    }
    file.close();
    if (file.error() != QFileDevice::NoError) {
        error = describe(file);
        return false;
    }
    return true;
}

bool readUploadSlice(const std::string& path, std::int64_t limit, UploadSlice& slice, std::string& error)
{
    slice = UploadSlice();
    const QString name = toQString(path);
    if (!QFileInfo::exists(name))
        return true;
    QFile file(name);
    if (!file.open(QIODevice::ReadOnly)) {
        error = describe(file);
        return false;
    }
    const std::int64_t total = file.size();
    QByteArray bytes = file.read(qMin<std::int64_t>(total, limit));
    // A failed read looks like an empty file, so the size tells them apart.
    if (bytes.size() == 0 && total > 0) {
        error = describe(file);
        return false;
    }
    if (bytes.isEmpty())
        return true;
    // Cuts back to a whole line: of "abcd\r\nefgh\r\n" with a limit of 10 only the first 6 bytes
    // go. A line longer than the limit has no end to cut at and goes in pieces.
    if (total > bytes.size()) {
        const int lastLineEnd = bytes.lastIndexOf('\n');
        if (lastLineEnd >= 0)
            bytes.truncate(lastLineEnd + 1);
    }
    slice.empty = false;
    // Counted before the line ends shrink: "abcd\r\n" is 6 bytes in the file and 5 in the text.
    slice.consumed = bytes.size();
    bytes.replace("\r\n", "\n");
    slice.text = bytes.toStdString();
    return true;
}

bool dropUploaded(const std::string& path, std::int64_t consumed, std::string& error)
{
    const QString name = toQString(path);
    QFile file(name);
    if (!file.exists())
        return true;
    if (!file.open(QIODevice::ReadOnly)) {
        error = describe(file);
        return false;
    }
    if (file.size() <= consumed) {
        file.close();
        if (!file.remove()) {
            error = describe(file);
            return false;
        }
        return true;
    }
    file.seek(consumed);
    const QByteArray rest = file.readAll();
    file.close();

    // QSaveFile writes a new file and puts it in place at commit(), so a failed write leaves the
    // old log whole. The new file needs permissions of its own.
    QSaveFile out(name);
    if (!out.open(QIODevice::WriteOnly) || !out.setPermissions(kOwnerOnly) || out.write(rest) != rest.size()
        || !out.commit()) {
        error = out.errorString().toStdString();
        return false;
    }
    return true;
}

} // namespace errorlog
