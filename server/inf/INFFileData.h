#pragma once
// The INF description file of one vehicle's update package, and the
// download journal (".ver") kept beside the package.
//
// Shared between threads: one parse replaces the content in one step while
// readers hold a shared lock, so no reader ever sees half a description.
#include <cstdint>
#include <map>
#include <memory>
#include <shared_mutex>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "foundation/TextConv.h"
#include "server/api/VehicleInfo.h"
#include "server/inf/INFFileInfo.h"
#include "server/inf/INFLimits.h"

class INFFileData {
public:
    // One file unpacked from a double-compressed package, for the journal.
    struct DblDecomJournalFile {
        std::string sourcePath;
        std::int64_t totalBytes = 0;
    };

    static INFFileData& getInstance();

    // The most volumes a package can be split into: a zip archive numbers
    // its volumes in 16 bits.
    static constexpr int kMaxZipVolumes = 65535;

    INFFileData();
    // A copy shares the (unchangeable) parsed description.
    INFFileData(const INFFileData& other);
    INFFileData& operator=(const INFFileData& other);

    // --- parsing ---------------------------------------------------------
    // Replaces header and entries with those of `text` and attaches the
    // vehicle. A leading UTF-8 byte-order mark is skipped. False (and an
    // empty description) when the text is empty, larger than a real
    // package's (INFLimits.h: its size, entries, a key or value), malformed
    // (no "\r\n" lines, no entry, a header without ROOT_URL or
    // UPDATE_VERSION, a number that cannot be read, a section without keys
    // before another one), names a path that would leave its folder, holds
    // a size below zero, sizes whose sum does not fit 64 bits, more than
    // kMaxZipVolumes volumes, or a value the journal cannot record (one
    // holding "|" or a line break). Memory: about the size of the text.
    bool parseINFText(const std::string& text, const VehicleInfo& vehicle);
    // The dealer variant: adds AG_FILESIZE of every entry to `total`; the
    // vehicle record is left as it is. False, `total` unchanged, when the
    // sum would not fit.
    bool parseDealerINFText(const std::string& text, std::int64_t& total);
    void clearINFData();
    // The description as INF text: "[HEADER]", then "[FILE<n>]" per entry,
    // every key in the order read as one "key=value" line, CR LF line ends.
    // Parsing it gives the same header and entries.
    std::string toINFText() const;

    // --- accessors ---------------------------------------------------------
    // An index outside the entries gives "" or 0 (logged), never a fault.
    int getEntryCount() const;
    std::string getHeaderValue(const std::string& key) const;
    std::string getEntryValue(int index, const std::string& key) const;
    std::string getRootUrl() const;
    std::string getUpdateVersion() const;
    int getAgVer(int index) const;
    std::string getAgFileName(int index) const;
    std::int64_t getAgFileSize(int index) const;
    std::int64_t getAgFileCrc(int index) const;
    std::string getAgFileCrcText(int index) const;
    int getAgNumSpan(int index) const;
    std::string getAgZipName(int index) const;
    std::string getAgLastName(int index) const;
    std::int64_t getAgZipSize(int index) const;
    std::string getDestPathRaw(int index) const;
    std::string getDestPath(int index) const;
    std::string getFileInfoPath(int index) const;
    INFFileInfo getINFFileInfo(int index) const;
    std::string getEntrySummary(int index) const;

    std::string getVehicleName() const;
    VehicleInfo getVehicleInfo() const;
    std::string expandPathVariables(const std::string& text) const;
    // The journal's destination of an entry: its expanded DEST_PATH without
    // the framing "/" and with "\" separators ("Vehicle\sub").
    std::string getVerFileDestination(int index) const;

    void setVehicleInfo(const VehicleInfo& vehicle);
    void setDownloadSavePath(const std::string& path);
    std::string getDownloadSavePath() const;

    // --- number reading ------------------------------------------------------
    // Keeps digits and "-"; an empty value reads "0".
    static std::string filterNumber(const std::string& value);
    // Decimal readings of a filtered value; false when it cannot be read or
    // lies outside the type.
    static bool parseInt(const std::string& filtered, int& out);
    static bool parseInt64(const std::string& filtered, std::int64_t& out);
    // AG_FILECRC: a signed 32-bit or an unsigned 32-bit decimal, given in
    // its signed form, so that both spellings of a CRC are one number.
    static bool parseCrc(const std::string& filtered, std::int64_t& out);
    // The one reading of a number as written, shared by the description and
    // the journal (filterNumber, then the parse above): whatever one of them
    // accepts the other reads to the same value. The journal records the
    // value in its canonical form, plain decimal.
    static bool readInt(const std::string& value, int& out) { return parseInt(filterNumber(value), out); }
    static bool readInt64(const std::string& value, std::int64_t& out)
    {
        return parseInt64(filterNumber(value), out);
    }
    static bool readCrc(const std::string& value, std::int64_t& out) { return parseCrc(filterNumber(value), out); }

    // --- download journal ----------------------------------------------------
    // dir/Vehicle/Vehicle.ver; empty when the vehicle name is not a plain name.
    std::string getVerFilePath(const std::string& dir) const;
    void createVerFile(const std::string& dir) const;
    char getVerFileHeaderFlag(const std::string& dir) const;
    void setVerFileHeaderFlag(const std::string& dir, char flag) const;
    int getVerFileVectorFlagOffset(const std::string& destination, const std::string& file) const;
    void setVerFileVectorFlagOffset(const std::string& destination, const std::string& file, int offset);
    void clearVerFileVectorFlagOffsets();
    void setVerFileVectorFlag(const std::string& dir, const std::string& destination, const std::string& file,
                              char flag) const;
    // Entry lines whose flag is not "1"; -1 when the journal is missing or
    // cannot be read (never "all complete" for a journal not read).
    int checkVerFileVectorFlagStatus(const std::string& path) const;
    void addVerFileDblDecomVector(const std::string& dir, const std::vector<DblDecomJournalFile>& files) const;
    // Any list of records with `sourcePath` and `fileTotalBytes`.
    template <class Records>
    void addVerFileDblDecomRecords(const std::string& dir, const Records& records) const
    {
        std::vector<DblDecomJournalFile> files;
        for (const auto& record : records)
            files.push_back({record.sourcePath, record.fileTotalBytes});
        addVerFileDblDecomVector(dir, files);
    }

    // --- checks against the files ------------------------------------------
    // Deletes the zip volumes of one entry from the download folder.
    void deleteZippedFiles(int index) const;

    // --- text helpers (no member data) ---------------------------------------
    static std::string stringFormat(const char* format, ...) __attribute__((format(printf, 1, 2)));
    static std::wstring utf8ToWide(const std::string& utf8) { return textconv::utf8ToWide(utf8); }
    static std::string utf8ToAnsi(const std::string& utf8) { return textconv::utf8ToAnsi(utf8); }
    static std::string ansiToUtf8(const std::string& ansi) { return textconv::ansiToUtf8(ansi); }

private:
    // The description as read: the bytes of every key and value one after
    // the other, and the pairs of the lines as ranges into them, the
    // header's first, then every entry's in file order. Made once by a
    // parse and shared by copies, never changed.
    struct Content {
        struct Pair {
            std::uint32_t key = 0;   // the key's first byte
            std::uint32_t value = 0; // the value's first byte, just after the key
            std::uint32_t end = 0;   // one past the value's last byte
        };
        // A range of pairs: the header or one entry.
        struct Section {
            const Content* content = nullptr;
            std::uint32_t begin = 0;
            std::uint32_t end = 0;
            // The value of the last pair with that key; "" when absent.
            std::string lastValue(std::string_view key) const;
        };

        std::string bytes;
        std::vector<Pair> pairs;
        std::uint32_t headerEnd = 0;           // pairs [0, headerEnd) are the header's
        std::vector<std::uint32_t> entryEnds;  // one past the last pair of each entry

        int entryCount() const { return static_cast<int>(entryEnds.size()); }
        std::string_view key(const Pair& pair) const { return {bytes.data() + pair.key, pair.value - pair.key}; }
        std::string_view value(const Pair& pair) const
        {
            return {bytes.data() + pair.value, pair.end - pair.value};
        }
        Section header() const { return {this, 0, headerEnd}; }
        Section entry(std::size_t k) const { return {this, k == 0 ? headerEnd : entryEnds[k - 1], entryEnds[k]}; }
    };
    using ContentPtr = std::shared_ptr<const Content>;

    static bool parseLines(const std::string& text, Content& content, std::string& error);
    bool validateContent(const Content& content, const std::string& vehicleName, std::string& error) const;
    // Parses and checks `text` into a new description; null (with `error`)
    // when it is refused.
    ContentPtr parseContent(const std::string& text, const std::string& vehicleName, std::string& error) const;

    // Unlocked helpers; callers hold mMutex.
    std::string headerValueLocked(const std::string& key) const;
    std::string entryValueLocked(int index, const std::string& key, const char* tag) const;
    std::int64_t entryInt64Locked(int index, const std::string& key, const char* tag) const;
    int entryIntLocked(int index, const std::string& key, const char* tag) const;
    std::int64_t entryCrcLocked(int index, const char* tag) const;
    std::string vehicleNameLocked() const;
    static std::string expandIn(const std::string& text, const Content::Section& header,
                                const std::string& vehicleName);
    std::string verFileDestinationLocked(int index) const;
    std::string verFilePathLocked(const std::string& dir) const;

    mutable std::shared_mutex mMutex;
    VehicleInfo mVehicleInfo;
    ContentPtr mContent; // header and entries; never null
    std::map<std::string, std::map<std::string, int>> mVerFileVectorFlagOffsets;
    std::string mDownloadSavePath;
};
