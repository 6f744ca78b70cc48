/*
 * Compares a download journal with what is on the disk and corrects its completion flags where
 * they disagree. Journal lines are read together with their byte offsets, so that a flag can be
 * changed in place without moving anything else. One check relies on the journal alone, compares
 * sizes and sets flags both ways; another pairs the lines with the entries of a loaded description
 * and only takes back flags of lost files. A last function reads the journal and leaves the
 * version comparison to its caller. The line reader here also serves the journal code of
 * INFFileData.
 */
#include "server/inf/JournalChecks.h"

#include <QFile>
#include <QFileInfo>

#include <charconv>
#include <utility>
#include <vector>

#include "foundation/CodeTables.h"
#include "foundation/Log.h"
#include "server/inf/INFFileData.h"
#include "server/inf/PackagePath.h"
#include "server/inf/VersionFileControl.h"

namespace journalchecks {

namespace {

// `offset` plus the length of `text` minus 1 is the file position of the line's last character,
// which is the flag on an entry line. This holds because the line end is not part of `text`.
struct JournalLine {
    qint64 offset = 0;     // byte position of the line's first character
    std::string text;      // without "\n" and a "\r" before it
};

bool exists(const std::string& path)
{
    return QFileInfo::exists(QString::fromStdString(path));
}

// QFileInfo reports 0 for a missing file, so ask isFile first, or a lost file would match a
// recorded size of 0.
std::int64_t fileSize(const std::string& path)
{
    return QFileInfo(QString::fromStdString(path)).size();
}

bool isFile(const std::string& path)
{
    return QFileInfo(QString::fromStdString(path)).isFile();
}

// Every line of an open journal with its offset; the header comes first.
std::vector<JournalLine> readLines(QFile& file)
{
    std::vector<JournalLine> lines;
    while (!file.atEnd()) {
        JournalLine line;
        // The position has to be taken before readLine moves it. Blank lines are kept as well, so
        // a line's index remains its place in the file.
        line.offset = file.pos();
        QByteArray bytes = file.readLine();
        if (bytes.endsWith('\n'))
            bytes.chop(1);
        if (bytes.endsWith('\r'))
            bytes.chop(1);
        line.text = bytes.toStdString();
        lines.push_back(std::move(line));
    }
    return lines;
}

std::string backslashesToSlashes(std::string text)
{
    for (char& c : text)
        if (c == '\\')
            c = '/';
    return text;
}

// Accepts both separators: "sub\a.bin" and "sub/a.bin" give "a.bin". A path that ends in a
// separator gives an empty string.
std::string lastComponent(const std::string& path)
{
    const std::string normal = backslashesToSlashes(path);
    const std::size_t slash = normal.rfind('/');
    return slash == std::string::npos ? normal : normal.substr(slash + 1);
}

} // namespace

// The whole text must be one decimal number; a leading "+", spaces or trailing characters make it
// fail. `out` counts only on true: for "12a" it already holds 12 although the result is false.
bool readInt64(const std::string& text, std::int64_t& out)
{
    const auto result = std::from_chars(text.data(), text.data() + text.size(), out);
    return result.ec == std::errc() && result.ptr == text.data() + text.size() && !text.empty();
}

JournalLineRead readJournalEntryLine(const std::string& text, JournalEntryLine& out)
{
    std::vector<std::string> fields;
    getDelimitedList(fields, text);
    if (fields.size() != 6)
        return JournalLineRead::NotAnEntry;
    // The fields are gathered in a local object, so `out` changes only when the result is Entry.
    JournalEntryLine line;
    line.folder = fields[0];
    line.name = fields[1];
    line.crcText = fields[3];
    // Whole decimal fields, then the description's own reading of each, so
    // that what it wrote reads back as the value it read.
    std::int64_t number = 0;
    int version = 0;
    for (int i = 2; i <= 4; ++i)
        if (!readInt64(fields[static_cast<std::size_t>(i)], number))
            return JournalLineRead::BadValue;
    if (!INFFileData::parseInt(fields[2], version) || !INFFileData::parseCrc(fields[3], line.crc)
        || !INFFileData::parseInt64(fields[4], line.size) || line.size < 0 || (fields[5] != "0" && fields[5] != "1"))
        return JournalLineRead::BadValue;
    line.version = version;
    line.flag = fields[5][0];
    out = std::move(line);
    return JournalLineRead::Entry;
}

// Returns true when each entry line it did not skip has its file on the disk with the recorded
// size, and each needed flag change was written. The CRC is not compared. A journal with nothing
// but a header passes.
bool checkStorageMapData(const std::string& path, const DblDecomTest& isDblDecomFile)
{
    LOG_PRINT(LOG_INFO, "verFilePath: %s", path.c_str());
    if (!exists(path)) {
        LOG_PRINT(LOG_ERROR, "%s not exist", path.c_str());
        return false;
    }
    QFile file(QString::fromStdString(path));
    if (!file.open(QIODevice::ReadWrite)) {
        LOG_PRINT(LOG_ERROR, "verFileStream not opened: %s", path.c_str());
        return false;
    }
    const std::string base = QFileInfo(file).path().toStdString();
    // All lines are read before the first flag is written, because reading and writing share one
    // file position. A change replaces one byte by one byte, so the offsets taken here stay valid.
    const std::vector<JournalLine> lines = readLines(file);

    bool result = true;
    for (std::size_t i = 1; i < lines.size(); ++i) {
        const int lineNumber = static_cast<int>(i + 1);
        const JournalLine& line = lines[i];
        JournalEntryLine entry;
        const JournalLineRead read = readJournalEntryLine(line.text, entry);
        // Blank lines, such as the one in front of appended records, end up here and do not affect
        // the result.
        if (read == JournalLineRead::NotAnEntry) {
            LOG_PRINT(LOG_INFO, "getline(%d) is no entry line: %s", lineNumber, line.text.c_str());
            continue;
        }
        if (read == JournalLineRead::Entry && isDblDecomFile && isDblDecomFile(entry.name))
            continue;

        // The first folder component is the vehicle folder, which is the
        // journal's own folder.
        bool present = false;
        // The added "/" makes sure that find succeeds: "Car\sub" becomes "Car/sub/" and then
        // "sub/", while a bare "Car" becomes "Car/" and then an empty folder, so the file is
        // looked for beside the journal.
        std::string folder = backslashesToSlashes(entry.folder) + "/";
        folder = folder.substr(folder.find('/') + 1);
        const std::optional<std::string> target = packagepath::joinInside(base, folder + entry.name);
        if (read == JournalLineRead::BadValue) {
            LOG_PRINT(LOG_ERROR, "verFileStream.read fail: %d", lineNumber);
        } else if (!target) {
            LOG_PRINT(LOG_ERROR, "%d: path leaves the folder: %s", lineNumber, line.text.c_str());
        } else if (!isFile(*target)) {
            LOG_PRINT(LOG_INFO, "%d: %s not exist", lineNumber, target->c_str());
        } else if (fileSize(*target) != entry.size) {
            LOG_PRINT(LOG_INFO, "%d: diff size, verFile: %lld, storage: %lld", lineNumber,
                      static_cast<long long>(entry.size), static_cast<long long>(fileSize(*target)));
        } else {
            present = true;
        }
        if (!present)
            result = false;

        // An unreadable line that says "complete" is complete no more.
        const char written = read == JournalLineRead::Entry ? entry.flag : line.text.back();
        // Zero means that the byte stays as it is. Only a contradiction is corrected: present but
        // '0', or not present but '1'. Any other last character is left alone.
        char flag = 0;
        if (present && written == '0')
            flag = '1';
        else if (!present && written == '1')
            flag = '0';
        if (flag != 0) {
            // If the line starts at byte 20 and reads "Car|a.bin|1|0|5|0", which is 17 characters,
            // the flag is at 20 + 17 - 1 = 36.
            const qint64 offset = line.offset + static_cast<qint64>(line.text.size()) - 1;
            if (!file.seek(offset) || file.write(&flag, 1) != 1) {
                LOG_PRINT(LOG_ERROR, "verFileStream.write fail: %d", lineNumber);
                result = false;
            }
        }
    }
    LOG_PRINT(LOG_INFO, "result: %d", result ? 1 : 0);
    return result;
}

// Looks only at lines marked complete and only at whether the file exists, not at its size.
// Resetting a flag goes through setVerFileVectorFlag, so the flag offsets must have been recorded
// in `inf` beforehand; otherwise the loss is reported but the journal stays unchanged.
bool verifyVerfile(const INFFileData& inf, const std::string& savePath, const DblDecomTest& isDblDecomFile)
{
    const std::string path = inf.getVerFilePath(savePath);
    if (path.empty() || !exists(path))
        return false;
    QFile file(QString::fromStdString(path));
    if (!file.open(QIODevice::ReadOnly)) {
        LOG_PRINT(LOG_ERROR, "file open fail %s", "is not opened");
        return false;
    }
    const std::vector<JournalLine> lines = readLines(file);
    // The handle is closed here because setVerFileVectorFlag opens the same journal again for
    // writing.
    file.close();

    bool result = true;
    std::vector<std::pair<std::string, std::string>> lost; // journal destination, AG_FILENAME
    const int entries = inf.getEntryCount();
    for (std::size_t i = 1; i < lines.size(); ++i) {
        const int k = static_cast<int>(i - 1);
        const std::string& line = lines[i].text;
        // The first blank line ends the part that corresponds to the description; what follows are
        // appended records without an entry index.
        if (line.empty())
            break;
        if (k >= entries) {
            LOG_PRINT(LOG_ERROR, "file open fail %s", "journal holds more lines than the INF entries");
            return false;
        }
        if (line.back() != '1')
            continue;
        const std::string name = inf.getAgFileName(k);
        // The path is built from the description, not from the journal line: "/d", the expanded
        // destination "/Car/sub/" and "a.bin" give "/d/Car/sub/a.bin". The "/" on both sides has
        // to come from the destination itself.
        const std::string target = savePath + inf.expandPathVariables(inf.getDestPathRaw(k)) + lastComponent(name);
        if ((isDblDecomFile && isDblDecomFile(name)) || exists(target))
            continue;
        LOG_PRINT(LOG_ERROR, "not exist, %s", target.c_str());
        result = false;
        // The full AG_FILENAME is kept here, not its last component, since it serves as the key
        // for the flag offset.
        lost.emplace_back(inf.getVerFileDestination(k), name);
    }
    for (const auto& entry : lost) {
        LOG_PRINT(LOG_INFO, "verify re-configure");
        inf.setVerFileVectorFlag(savePath, entry.first, entry.second, '0');
    }
    return result;
}

bool doDownloadedMapVersionMatching(
    const INFFileData& inf, const std::string& dir,
    const std::function<bool(const VersionFileControl& journal, const std::string& journalPath)>& matches)
{
    const std::string path = inf.getVerFilePath(dir);
    VersionFileControl journal;
    bool result = false;
    // `matches` runs only after the journal was read as a known kind. An empty path, an unreadable
    // journal or an empty callback all count as not matched.
    if (!path.empty() && journal.fileVerRead(path) != VersionFileControl::KindNone && matches)
        result = matches(journal, path);
    LOG_PRINT(LOG_INFO, "%s(%s) is %s with latest version %s", path.c_str(), journal.getSoftwareVersion().c_str(),
              result ? "matched" : "not matched", inf.getVehicleInfo().swVersion.c_str());
    return result;
}

} // namespace journalchecks
