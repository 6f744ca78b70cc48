#pragma once
// A large file fetched in several ranges at once, each by a transfer of its
// own that writes at its offsets. The bytes go to "<file>.part", of the
// file's full length from the start, which takes the file's own name only
// once it is whole and checked: a file of full length under its own name is
// taken as complete. What each range has on disk is kept in a small journal
// beside it ("<file>.ranges", one line per range), so a stopped or failed
// download resumes every range where it ended. The CRC-32 of the whole file
// is put together from those of its ranges when this process wrote all of
// their bytes; otherwise the file is read again.
//
// Shared by the jobs of its ranges (any worker thread); every member is
// safe to call from several of them at once.
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

class RangedFile {
public:
    struct Range {
        std::int64_t first = 0;
        std::int64_t end = 0;   // one past the last byte
        std::int64_t done = 0;  // bytes from `first` on disk
        std::int64_t length() const { return end - first; }
        bool complete() const { return done == length(); }
    };

    // The journal of the ranges of `file`, and where its bytes go meanwhile.
    static std::string journalPath(const std::string& file);
    static std::string partPath(const std::string& file);
    // Splits a file of `size` bytes into `count` ranges of nearly one size:
    // writes the journal, then makes the file that size. Null (the errno in
    // `error`, nothing left on disk) when either cannot be written.
    static std::shared_ptr<RangedFile> create(const std::string& file, std::int64_t size, int count, int& error);
    // The ranges an earlier attempt left for the file, when its journal is
    // there, reads whole and fits a file of `size` bytes that has that
    // size; null otherwise. A journal that does not fit is removed with the
    // file: neither says what of the file is good.
    static std::shared_ptr<RangedFile> resume(const std::string& file, std::int64_t size);

    ~RangedFile();
    RangedFile(const RangedFile&) = delete;
    RangedFile& operator=(const RangedFile&) = delete;

    const std::string& path() const { return mPath; }
    std::int64_t size() const { return mSize; }
    int count() const { return static_cast<int>(mRanges.size()); }
    Range range(int index) const;

    // Writes `size` bytes next on disk of range `index` and notes them in
    // its journal line; 0 or the errno. One writer per range at a time.
    int write(int index, const char* data, std::size_t size);
    // Ends an attempt on range `index` that wrote `bytes` with the CRC-32
    // `crc`. True once, for the attempt that completes the last range.
    bool settle(int index, std::uint32_t crc, std::int64_t bytes);
    // The CRC-32 of the whole file, when this process wrote all of it.
    std::optional<std::uint32_t> wholeCrc() const;

    // Notes the bytes of a complete range, counted as received; false (not
    // noted) once the file is abandoned.
    bool count(std::int64_t bytes);
    // The server ignored a range: the file is fetched whole instead. Drops
    // the file and its journal from disk; the transfers still running write
    // into the dropped copy only. True for the first caller only, and
    // `counted` is then what count() gathered.
    bool abandon(std::int64_t& counted);
    bool abandoned() const;
    // The ranges are over. A `good` file takes its own name (0, or the errno
    // of the rename); any other is removed. The journal goes either way.
    int finish(bool good);

private:
    RangedFile(std::string file, std::int64_t size, std::vector<Range> ranges, int fileFd, int journalFd);
    static std::string journalText(std::int64_t size, const std::vector<Range>& ranges);

    const std::string mPath;
    const std::int64_t mSize;
    int mFd = -1;
    int mJournalFd = -1;
    mutable std::mutex mMutex;
    std::vector<Range> mRanges;
    // Per range: its CRC-32 over `done`, unless bytes of an earlier process
    // are among them, and the bytes whose attempts have ended: a range
    // counts as complete for the file only once the attempt that wrote its
    // last byte has added its CRC.
    std::vector<std::optional<std::uint32_t>> mCrcs;
    std::vector<std::int64_t> mSettled;
    std::int64_t mCounted = 0;
    bool mAbandoned = false;
    bool mCompleted = false;
};
