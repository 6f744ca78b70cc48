/*
 * Reads the first line of a version file, or the first two of a journal, into the fields the
 * getters return. readVersionFile clears all state and picks a reader by the kind asked for; the
 * kind stays KindNone until usable content is found, so the returned kind doubles as the success
 * result. The version text passes through removeOneBinary before versionParsing, so the suffix
 * never reaches the parts. A reader called directly skips the full reset, and fields it does not
 * set keep their earlier values.
 */
#include "server/inf/VersionFileControl.h"

#include <QFile>

#include <algorithm>
#include <cctype>
#include <exception>

#include "foundation/CodeTables.h"
#include "foundation/Log.h"

namespace {

// One line of a file that may come from a drive written elsewhere: the line
// feed ends it, a carriage return before it is dropped.
bool readTextLine(QFile& file, std::string& line)
{
    // Cleared before the end test, so a caller that ignores the result sees an empty line, not the
    // previous one.
    line.clear();
    if (file.atEnd())
        return false;
    QByteArray bytes = file.readLine();
    if (bytes.endsWith('\n'))
        bytes.chop(1);
    // Tested after the line feed is gone: "a\r\n" becomes "a", and a last line ending in a bare
    // "\r" loses it too.
    if (bytes.endsWith('\r'))
        bytes.chop(1);
    line = bytes.toStdString();
    return true;
}

// The first line without the UTF-8 byte-order mark an editor may put
// before it.
bool readFirstLine(QFile& file, std::string& line)
{
    const bool read = readTextLine(file, line);
    // A line shorter than three bytes simply compares unequal; position 0 is valid even for an
    // empty line.
    if (line.compare(0, 3, "\xEF\xBB\xBF") == 0)
        line.erase(0, 3);
    return read;
}

bool openForReading(QFile& file, const std::string& path)
{
    file.setFileName(QString::fromStdString(path));
    return file.open(QIODevice::ReadOnly);
}

} // namespace

VersionFileControl::VersionFileControl()
{
    reset();
}

void VersionFileControl::reset()
{
    mVersionKind = KindNone;
    mUpdateVersion.clear();
    mSoftwareVersion.clear();
    mVersionParts.clear();
    mCommonInfoName.clear();
    mBrand.clear();
    mModelName.clear();
    mModelCode.clear();
    mHeaderFlag.clear();
    mEntryVersion.clear();
    mOneBinaryFlag = false;
}

int VersionFileControl::readVersionFile(int kind, const std::string& path)
{
    reset();
    switch (kind) {
    case KindSoftwareVersion:
        return fileSWversionRead(path);
    case KindJournal:
    case KindStarJournal:
        return fileVerRead(path);
    default:
        return mVersionKind;
    }
}

int VersionFileControl::fileSWversionRead(const std::string& path)
{
    LOG_PRINT(LOG_INFO, " path -> %s", path.c_str());
    mVersionKind = KindNone;
    mSoftwareVersion.clear();
    mVersionParts.clear();
    try {
        QFile file;
        if (!openForReading(file, path))
            return mVersionKind;
        LOG_PRINT(LOG_INFO, "reading the version file %s", path.c_str());
        // The result can be ignored: an empty file gives an empty version, hence no parts, and the
        // kind stays KindNone.
        readFirstLine(file, mSoftwareVersion);
        // Must run before the split: "5.1.2:true" leaves "5.1.2" with the flag set and the parts
        // 5, 1 and 2. Otherwise the last part would be "2:true".
        mOneBinaryFlag = removeOneBinary(mSoftwareVersion);
        versionParsing(mVersionParts, mSoftwareVersion);
        if (!mVersionParts.empty()) {
            LOG_PRINT(LOG_INFO, "mSoftwareVersion exist");
            mVersionKind = KindSoftwareVersion;
        }
    } catch (const std::exception& e) {
        LOG_PRINT(LOG_ERROR, "writeFile open Exception %s", e.what());
    }
    return mVersionKind;
}

int VersionFileControl::fileVerRead(const std::string& path)
{
    LOG_PRINT(LOG_INFO, "reading the journal %s", path.c_str());
    mVersionKind = KindNone;
    mVersionParts.clear();
    try {
        QFile file;
        if (!openForReading(file, path))
            return mVersionKind;
        std::string line;
        std::vector<std::string> first;
        std::vector<std::string> second;
        readFirstLine(file, line);
        getDelimitedList(first, line);
        for (std::size_t i = 0; i < first.size(); ++i)
            LOG_PRINT(LOG_INFO, "firt line %d : stringBuffer : [%s]",
                      static_cast<int>(i + 1), first[i].c_str());
        readTextLine(file, line);
        getDelimitedList(second, line);
        for (std::size_t i = 0; i < second.size(); ++i)
            LOG_PRINT(LOG_INFO, "second line %d : stringBuffer : [%s]",
                      static_cast<int>(i + 1), second[i].c_str());
        file.close();
        // Relies on the kind having been set to KindNone above, because a header that is not
        // accepted returns the kind unchanged.
        parseVerFileFields(first, second);
    } catch (const std::exception& e) {
        LOG_PRINT(LOG_ERROR, "writeFile open Exception %s", e.what());
    }
    return mVersionKind;
}

int VersionFileControl::parseVerFileFields(const std::vector<std::string>& first,
                                           const std::vector<std::string>& second)
{
    if (!first.empty()) {
        if (first[0] == "*") {
            // A header that is too short ends the parse before the second line is considered, so
            // the entry version is not set either.
            if (first.size() < 6)
                return mVersionKind;
            mVersionKind = KindStarJournal;
            mUpdateVersion = first[1];
            mSoftwareVersion = first[2];
            mCommonInfoName = first[3];
            mModelCode = first[4];
            mHeaderFlag = first[5];
        } else if (first[0] == "+") {
            // This form has one field more than the "*" form: brand and model name stand where the
            // other has the common info name, which moves the model code from index 4 to 5 and the
            // flag from 5 to 6.
            if (first.size() < 7)
                return mVersionKind;
            mVersionKind = KindJournal;
            mUpdateVersion = first[1];
            mSoftwareVersion = first[2];
            mBrand = first[3];
            mModelName = first[4];
            mModelCode = first[5];
            mHeaderFlag = first[6];
        }
        if (mVersionKind == KindJournal || mVersionKind == KindStarJournal) {
            mOneBinaryFlag = removeOneBinary(mSoftwareVersion);
            // versionParsing appends, so parts left from an earlier call would be mixed with the
            // new ones.
            mVersionParts.clear();
            versionParsing(mVersionParts, mSoftwareVersion);
        }
    }
    // Six fields make an entry line, whose third is the version. This is read even when the header
    // is empty or starts with another marker.
    if (second.size() >= 6)
        mEntryVersion = second[2];
    return mVersionKind;
}

bool VersionFileControl::removeOneBinary(std::string& version)
{
    // The first colon decides, and everything from it on is cut whether or not the flag is valid:
    // "1.2:yes" gives "1.2", false and a logged error.
    const std::size_t colon = version.find(':');
    if (colon == std::string::npos)
        return false;
    const std::string written = version.substr(colon + 1);
    std::string lower = written;
    // The unsigned char parameter matters: std::tolower is undefined for negative values other
    // than EOF, which a plain char can hold for non-ASCII bytes.
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    bool flag = false;
    if (lower == "true")
        flag = true;
    else if (lower != "false")
        LOG_PRINT(LOG_ERROR, "invalid one binary flag: %s", written.c_str());
    version.erase(colon);
    return flag;
}

void VersionFileControl::versionParsing(std::vector<std::string>& parts, const std::string& version)
{
    std::size_t start = 0;
    // Empty parts are kept between dots but not after a final one: "1..2" gives "1", "" and "2",
    // while "1.2." gives only "1" and "2". An empty version adds nothing.
    while (start < version.size()) {
        std::size_t dot = version.find('.', start);
        if (dot == std::string::npos)
            dot = version.size();
        parts.push_back(version.substr(start, dot - start));
        start = dot + 1;
    }
    LOG_PRINT(LOG_INFO, " count (%d) version [%s]",
              static_cast<int>(parts.size()), version.c_str());
}
