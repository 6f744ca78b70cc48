#pragma once
// Comparisons of the download journal with the files that really exist:
// the download folder (resume, state loop) and the removable drive (copy
// verification). The download and copy services forward to these.
#include <cstdint>
#include <functional>
#include <string>

class INFFileData;
class VersionFileControl;

namespace journalchecks {

// Answers whether a file name names a double-compressed package or one of
// its unpacked files (the archive service's table).
using DblDecomTest = std::function<bool(const std::string& fileName)>;

// Where verifyCopiedFiles queues the files that must be copied again (the
// copy service's block).
struct CopyRequeue {
    std::function<void()> clear;
    std::function<bool(const std::string& source, const std::string& destination, std::int64_t size,
                       std::int64_t crc)>
        push;
    DblDecomTest isDblDecomFile;
};

// A whole journal field as a signed decimal 64-bit number; false when the
// field is empty or holds anything else.
bool readInt64(const std::string& text, std::int64_t& out);

// One entry line of the download journal as the journal writes it:
// folder|file name|version|CRC|size|flag.
struct JournalEntryLine {
    std::string folder;   // begins with the vehicle folder; "\" or "/" separated
    std::string name;
    std::int64_t version = 0;
    std::string crcText;  // as written
    std::int64_t crc = 0; // signed form: one number for each CRC-32
    std::int64_t size = 0;
    char flag = '0';      // '1': the file is complete
};

enum class JournalLineRead {
    Entry,       // `out` holds the line
    NotAnEntry,  // not six fields (the header, an empty line, another record)
    BadValue,    // six fields, but a number or the flag is not what the journal writes
};

// The one reader of journal entry lines, for the resume and every check:
// strict, so all of them agree on every line. Version, CRC and size are whole
// signed decimal numbers (no separators, the size not negative), read as the
// description reads them (the CRC in its signed form, INFFileData::parseCrc);
// the flag is "0" or "1". The journal writes every number in this form.
JournalLineRead readJournalEntryLine(const std::string& text, JournalEntryLine& out);

// True when every entry line of the journal at `path` names a file present
// with its size in the journal's folder; rewrites entry flags to match.
bool checkStorageMapData(const std::string& path, const DblDecomTest& isDblDecomFile);

// False when an entry marked complete has lost its file below `savePath`
// (such entries are set back to "0"), or when the journal is missing or
// cannot be read.
bool verifyVerfile(const INFFileData& inf, const std::string& savePath, const DblDecomTest& isDblDecomFile);

// True when the journal in `dir` belongs to the vehicle of `inf` and its
// latest version: `matches` is asked with what the journal says.
bool doDownloadedMapVersionMatching(
    const INFFileData& inf, const std::string& dir,
    const std::function<bool(const VersionFileControl& journal, const std::string& journalPath)>& matches);

// Queues again every file of the journal in `source` whose copy below
// `destination` is missing or short. True when a file could not be queued
// or the journal could not be read; false when nothing failed (also when
// the journal or the destination does not exist: nothing to verify).
bool verifyCopiedFiles(const INFFileData& inf, const std::string& source, const std::string& destination,
                       CopyRequeue& block, bool oneBinary);

} // namespace journalchecks
