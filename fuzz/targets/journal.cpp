// The download journal ("CAR/CAR.ver" beside the package), which the
// program reads back on every resume and before every copy. Whatever it
// holds: every entry line reads back the same once written, a check
// rewrites nothing but the entries' flags, and no path it names reaches a
// file outside the journal's folder (nor, for a copy, outside the drive).
#include "fuzz/FuzzTarget.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "server/api/VehicleInfo.h"
#include "server/inf/INFFileData.h"
#include "server/inf/JournalChecks.h"
#include "server/inf/VersionFileControl.h"

// What every entry must give, before the keys a test sets (the last
// occurrence of a key counts).
#define ENTRY_KEYS "AG_VER=1\r\nAG_FILESIZE=0\r\nAG_FILECRC=0\r\nAG_NUMSPAN=0\r\nAG_ZIPSIZE=0\r\n" \
                   "DEST_PATH=\"$DESTDIR_MODEL$\"\r\nFILEINFO_PATH=/\r\n"

namespace fs = std::filesystem;

namespace {

const char* const kInf = "[HEADER]\r\nROOT_URL=https://127.0.0.1:1/pkg\r\nUPDATE_VERSION=2024.1\r\nDESTDIR_MODEL=x\r\n"
                         "[FILE1]\r\n" ENTRY_KEYS "AG_VER=1\r\nAG_FILENAME=a.bin\r\nAG_FILESIZE=3\r\nAG_FILECRC=1\r\n"
                         "DEST_PATH=\"$DESTDIR_MODEL$\\sub\"\r\n"
                         "[FILE2]\r\n" ENTRY_KEYS "AG_VER=1\r\nAG_FILENAME=b.bin\r\nAG_FILESIZE=4\r\nAG_FILECRC=2\r\n"
                         "DEST_PATH=\"$DESTDIR_MODEL$\"\r\n"
                         "[FILE3]\r\n" ENTRY_KEYS "AG_VER=1\r\nAG_FILENAME=HTML.EXE\r\nAG_FILESIZE=6\r\nAG_FILECRC=4\r\n"
                         "DEST_PATH=\"$DESTDIR_MODEL$\"\r\n";

const INFFileData& description()
{
    static const INFFileData inf = [] {
        VehicleInfo v;
        v.commonInfoName = "CAR.inf";
        v.swVersion = "5.0";
        v.m_code = "MC";
        INFFileData d;
        fuzz::require(d.parseINFText(kInf, v), "the journal target's description parses");
        return d;
    }();
    return inf;
}

bool isDblDecom(const std::string& name) { return name == "HTML.EXE"; }

std::vector<std::string> linesOf(const std::string& text)
{
    std::vector<std::string> lines;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos)
            end = text.size();
        lines.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return lines;
}

// True when `path` names `base` or a file below it once "." and ".." are
// resolved (no link is planted in these folders).
bool below(const std::string& base, const std::string& path)
{
    const std::string normal = fs::path(path).lexically_normal().string();
    return normal.compare(0, base.size() + 1, base + "/") == 0;
}

// Every file below `dir` with its size.
std::vector<std::pair<std::string, std::uintmax_t>> filesOf(const std::string& dir)
{
    std::vector<std::pair<std::string, std::uintmax_t>> files;
    std::error_code ec;
    for (auto it = fs::recursive_directory_iterator(dir, ec); !ec && it != fs::recursive_directory_iterator();
         it.increment(ec)) {
        if (it->is_regular_file(ec))
            files.emplace_back(it->path().string(), it->file_size(ec));
    }
    std::sort(files.begin(), files.end());
    return files;
}

void checkEntryLines(const std::string& text)
{
    for (const std::string& line : linesOf(text)) {
        journalchecks::JournalEntryLine entry;
        if (journalchecks::readJournalEntryLine(line, entry) != journalchecks::JournalLineRead::Entry)
            continue;
        fuzz::require(entry.size >= 0 && (entry.flag == '0' || entry.flag == '1'), "an entry line reads as written");
        const std::string written = entry.folder + "|" + entry.name + "|" + std::to_string(entry.version) + "|"
                                    + entry.crcText + "|" + std::to_string(entry.size) + "|" + entry.flag;
        journalchecks::JournalEntryLine again;
        fuzz::require(journalchecks::readJournalEntryLine(written, again) == journalchecks::JournalLineRead::Entry,
                      "a written entry line reads again");
        fuzz::require(again.folder == entry.folder && again.name == entry.name && again.version == entry.version
                          && again.crc == entry.crc && again.size == entry.size && again.flag == entry.flag,
                      "a written entry line reads back the same");
    }
}

} // namespace

ORVANDO_FUZZ_TARGET(journal)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    checkEntryLines(text);

    // The download folder: the journal, two of its files, and a file beside
    // the folder that a line may try to reach.
    const std::string root = fuzz::freshDir("journal");
    const std::string dir = root + "/download";
    const std::string car = dir + "/CAR";
    fs::create_directories(car + "/sub");
    const std::string path = car + "/CAR.ver";
    fuzz::writeFile(path, data, size);
    fuzz::writeFile(car + "/sub/a.bin", "abc", 3);
    fuzz::writeFile(car + "/b.bin", "bb", 2);
    fuzz::writeFile(root + "/secret", "abc", 3);
    const auto before = filesOf(root);

    const int open = description().checkVerFileVectorFlagStatus(path);
    // An entry the journal does not hold as written counts as open.
    fuzz::require(open >= -1 && open <= description().getEntryCount(), "the open entry count is sane");

    journalchecks::checkStorageMapData(path, isDblDecom);
    const std::string rewritten = fuzz::readFile(path);
    const std::vector<std::string> oldLines = linesOf(text);
    const std::vector<std::string> newLines = linesOf(rewritten);
    fuzz::require(oldLines.size() == newLines.size(), "a check keeps the journal's lines");
    for (size_t i = 0; i < oldLines.size(); ++i) {
        // The flag is the last field, before a CR the line may end with.
        std::string a = oldLines[i];
        std::string b = newLines[i];
        if (!a.empty() && a.back() == '\r' && !b.empty() && b.back() == '\r') {
            a.pop_back();
            b.pop_back();
        }
        const bool same = a.size() == b.size() && a.substr(0, a.size() ? a.size() - 1 : 0) == b.substr(0, b.size() ? b.size() - 1 : 0);
        if (!same)
            std::fprintf(stderr, "line %zu was \"%s\", is \"%s\"\n", i + 1, a.c_str(), b.c_str());
        fuzz::require(same, "a check changes no more than an entry's flag");
    }
    checkEntryLines(rewritten);

    journalchecks::verifyVerfile(description(), dir, isDblDecom);
    journalchecks::doDownloadedMapVersionMatching(description(), dir,
                                                  [](const VersionFileControl&, const std::string&) { return true; });
    VersionFileControl reader;
    reader.readVersionFile(VersionFileControl::KindJournal, path);

    // A copy check of the journal against a drive.
    const std::string drive = root + "/drive";
    fs::create_directories(drive + "/CAR");
    fuzz::writeFile(drive + "/CAR/b.bin", "b", 1);
    journalchecks::CopyRequeue block;
    block.clear = [] {};
    block.push = [&](const std::string& source, const std::string& destination, std::int64_t bytes, std::int64_t) {
        fuzz::require(below(dir, source), "a file queued for the copy lies in the download folder");
        fuzz::require(below(drive, destination), "a file queued for the copy goes onto the drive");
        fuzz::require(bytes >= 0, "a file queued for the copy has a size");
        return true;
    };
    block.isDblDecomFile = isDblDecom;
    journalchecks::verifyCopiedFiles(description(), dir, drive, block, false);
    journalchecks::verifyCopiedFiles(description(), dir, drive, block, true);

    // Nothing but the journal changed.
    auto after = filesOf(root);
    for (auto& f : after) {
        if (f.first == path)
            f.second = size;
    }
    auto expected = before;
    expected.emplace_back(drive + "/CAR/b.bin", 1);
    std::sort(expected.begin(), expected.end());
    fuzz::require(after == expected, "the checks write no file but the journal");
    return 0;
}
