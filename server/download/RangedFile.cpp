/*
 * Keeps a file that arrives in several ranges as a part file of full length, beside a journal of
 * how many bytes of each range are on disk. A run begins with create, or with resume if the
 * journal matches the expected size exactly; write then stores bytes and journals them, and settle
 * adds up checksums and tells one caller that everything is there. That caller's finish gives the
 * file its final name, while abandon drops it early. One mutex guards the counts and flags, but
 * data is written outside it, so ranges can be written in parallel.
 */
#include "server/download/RangedFile.h"

#include <zlib.h>


#include <cerrno>
#include <charconv>
#include <cstdio>

#include "os/Files.h"

namespace {

// The journal: a head line, then one line per range, each of one width so
// that a range's count of bytes on disk is rewritten in place.
constexpr char kHead[] = "ranges";
// The word, a space, 20 digits of size, a space, 4 digits of count and a newline: 33 bytes, with
// the size at 7 and the count at 28.
constexpr std::size_t kHeadBytes = 6 + 1 + 20 + 1 + 4 + 1;
// Three numbers of 20 digits, each with one separator, make 63 bytes; the done count starts at 42.
constexpr std::size_t kLineBytes = 3 * 21;
constexpr std::size_t kDoneAt = 2 * 21;
// The head has four digits for the count; a fifth would shift every line after it.
constexpr int kMostRanges = 9999;

// Pads with zeros, so 42 at width 4 becomes 0042. A longer number is not cut, so the width must
// suffice; 20 holds any positive 64-bit value.
std::string digits(std::int64_t value, int width)
{
    char text[32];
    std::snprintf(text, sizeof text, "%0*lld", width, static_cast<long long>(value));
    return text;
}

// A number of exactly `width` digits at `at`.
bool readDigits(const std::string& text, std::size_t at, int width, std::int64_t& out)
{
    if (at + static_cast<std::size_t>(width) > text.size())
        return false;
    const char* begin = text.data() + at;
    const char* end = begin + width;
    // std::from_chars would accept a minus sign and stop quietly at a stray character, so each
    // character is checked first. It still reports 20 digits that exceed 64 bits.
    for (const char* c = begin; c != end; ++c)
        if (*c < '0' || *c > '9')
            return false;
    return std::from_chars(begin, end, out).ec == std::errc();
}

} // namespace

std::string RangedFile::journalPath(const std::string& file) { return file + ".ranges"; }

std::string RangedFile::partPath(const std::string& file) { return file + ".part"; }

std::string RangedFile::journalText(std::int64_t size, const std::vector<Range>& ranges)
{
    std::string text = std::string(kHead) + " " + digits(size, 20) + " " + digits(static_cast<int>(ranges.size()), 4)
        + "\n";
    for (const Range& r : ranges)
        text += digits(r.first, 20) + " " + digits(r.end, 20) + " " + digits(r.done, 20) + "\n";
    return text;
}

RangedFile::RangedFile(std::string file, std::int64_t size, std::vector<Range> ranges, int fileFd, int journalFd)
    : mPath(std::move(file)), mSize(size), mFd(fileFd), mJournalFd(journalFd), mRanges(std::move(ranges))
{
    // A range with nothing on disk starts with 0, the CRC-32 of no bytes. For a resumed range the
    // checksum of the earlier bytes is unknown, so it stays empty and wholeCrc gives no result.
    for (const Range& r : mRanges) {
        mCrcs.push_back(r.done == 0 ? std::optional<std::uint32_t>(0) : std::nullopt);
        mSettled.push_back(r.done);
    }
}

RangedFile::~RangedFile()
{
    os::closeFile(mFd);
    os::closeFile(mJournalFd);
}

std::shared_ptr<RangedFile> RangedFile::create(const std::string& file, std::int64_t size, int count, int& error)
{
    error = 0;
    // A count no larger than the size gives each range at least one byte.
    if (size <= 0 || count < 1 || count > kMostRanges || count > size) {
        error = EINVAL;
        return nullptr;
    }
    std::vector<Range> ranges;
    for (int i = 0; i < count; ++i) {
        Range r;
        // Dividing first keeps the product within the size. The last range takes the remainder: 10
        // bytes in 3 ranges become 0 to 3, 3 to 6 and 6 to 10, each end exclusive.
        r.first = size / count * i;
        r.end = i + 1 == count ? size : size / count * (i + 1);
        ranges.push_back(r);
    }
    const std::string journal = journalPath(file);
    // The journal first: a file of full length without it would pass for a
    // whole one.
    const int journalFd = os::openForWriting(journal, true, true);
    if (journalFd < 0) {
        error = -journalFd;
        return nullptr;
    }
    const std::string text = journalText(size, ranges);
    error = os::writeAll(journalFd, text.data(), text.size());
    const std::string part = partPath(file);
    int fd = -1;
    if (error == 0) {
        fd = os::openForWriting(part, true);
        error = fd < 0 ? -fd : os::setFileLength(fd, size);
    }
    if (error != 0) {
        os::closeFile(fd);
        os::closeFile(journalFd);
        os::removeFile(part);
        os::removeFile(journal);
        return nullptr;
    }
    return std::shared_ptr<RangedFile>(new RangedFile(file, size, std::move(ranges), fd, journalFd));
}

// A null result means starting afresh. If the journal can be read but does not fit, it and the
// part file are removed.
std::shared_ptr<RangedFile> RangedFile::resume(const std::string& file, std::int64_t size)
{
    const std::string journal = journalPath(file);
    std::string text;
    if (os::readWholeFile(journal, text) != 0)
        return nullptr;
    std::vector<Range> ranges;
    std::int64_t announced = -1;
    std::int64_t count = 0;
    // The length is tested first, so the fixed positions after it lie within the text.
    bool fits = text.size() >= kHeadBytes && text.compare(0, 7, std::string(kHead) + " ") == 0
        && readDigits(text, 7, 20, announced) && readDigits(text, 28, 4, count) && text[27] == ' '
        && text[kHeadBytes - 1] == '\n' && announced == size && count >= 1
        && text.size() == kHeadBytes + static_cast<std::size_t>(count) * kLineBytes;
    // Each range must begin where the one before ended and the last must end at the size, so gaps
    // and overlaps are refused.
    std::int64_t next = 0;
    for (std::int64_t i = 0; fits && i < count; ++i) {
        const std::size_t at = kHeadBytes + static_cast<std::size_t>(i) * kLineBytes;
        Range r;
        fits = readDigits(text, at, 20, r.first) && readDigits(text, at + 21, 20, r.end)
            && readDigits(text, at + kDoneAt, 20, r.done) && text[at + 20] == ' ' && text[at + 41] == ' '
            && text[at + kLineBytes - 1] == '\n' && r.first == next && r.end > r.first && r.done <= r.length();
        next = r.end;
        ranges.push_back(r);
    }
    fits = fits && next == size;
    const std::string part = partPath(file);
    const int fd = fits ? os::openForWriting(part, false) : -1;
    const int journalFd = fd >= 0 ? os::openForWriting(journal, false, true) : -1;
    if (journalFd < 0 || os::fileLength(fd) != size) {
        os::closeFile(fd);
        os::closeFile(journalFd);
        os::removeFile(part);
        os::removeFile(journal);
        return nullptr;
    }
    return std::shared_ptr<RangedFile>(new RangedFile(file, size, std::move(ranges), fd, journalFd));
}

RangedFile::Range RangedFile::range(int index) const
{
    std::lock_guard<std::mutex> lock(mMutex);
    return mRanges.at(static_cast<std::size_t>(index));
}

// Calls for the same range must follow one another: the position is read under the lock but used
// outside it, so two at once would write to the same place.
int RangedFile::write(int index, const char* data, std::size_t size)
{
    std::int64_t at = 0;
    {
        std::lock_guard<std::mutex> lock(mMutex);
        const Range& r = mRanges.at(static_cast<std::size_t>(index));
        if (static_cast<std::int64_t>(size) > r.length() - r.done)
            return EFBIG;
        at = r.first + r.done;
    }
    if (const int error = os::writeAllAt(mFd, data, size, at))
        return error;
    std::lock_guard<std::mutex> lock(mMutex);
    Range& r = mRanges[static_cast<std::size_t>(index)];
    r.done += static_cast<std::int64_t>(size);
    // Noted only once the bytes are written.
    const std::string done = digits(r.done, 20);
    return os::writeAllAt(mJournalFd, done.data(), done.size(),
                          static_cast<std::int64_t>(kHeadBytes + static_cast<std::size_t>(index) * kLineBytes + kDoneAt));
}

// Pieces of a range must be settled in the order of their bytes, because each checksum is appended
// to the one so far.
bool RangedFile::settle(int index, std::uint32_t crc, std::int64_t bytes)
{
    std::lock_guard<std::mutex> lock(mMutex);
    std::optional<std::uint32_t>& sum = mCrcs.at(static_cast<std::size_t>(index));
    if (sum && bytes > 0)
        sum = static_cast<std::uint32_t>(crc32_combine64(*sum, crc, bytes));
    mSettled[static_cast<std::size_t>(index)] += bytes;
    for (std::size_t i = 0; i < mRanges.size(); ++i)
        if (mSettled[i] != mRanges[i].length())
            return false;
    // Only the first caller to find all ranges full gets true, so the closing work is done once.
    if (mCompleted || mAbandoned)
        return false;
    mCompleted = true;
    return true;
}

std::optional<std::uint32_t> RangedFile::wholeCrc() const
{
    std::lock_guard<std::mutex> lock(mMutex);
    std::uint32_t whole = 0;
    for (std::size_t i = 0; i < mRanges.size(); ++i) {
        if (!mCrcs[i] || mSettled[i] != mRanges[i].length())
            return std::nullopt;
        // Combined in file order, starting from the checksum of no bytes.
        whole = static_cast<std::uint32_t>(crc32_combine64(whole, *mCrcs[i], mRanges[i].length()));
    }
    return whole;
}

// Once the file is abandoned nothing more is added, so the total that abandon hands out is final.
bool RangedFile::count(std::int64_t bytes)
{
    std::lock_guard<std::mutex> lock(mMutex);
    if (mAbandoned)
        return false;
    mCounted += bytes;
    return true;
}

bool RangedFile::abandon(std::int64_t& counted)
{
    std::lock_guard<std::mutex> lock(mMutex);
    // Completion and abandoning exclude each other; whichever takes the lock first wins.
    if (mAbandoned || mCompleted)
        return false;
    mAbandoned = true;
    counted = mCounted;
    os::removeFile(journalPath(mPath));
    os::removeFile(partPath(mPath));
    return true;
}

bool RangedFile::abandoned() const
{
    std::lock_guard<std::mutex> lock(mMutex);
    return mAbandoned;
}

int RangedFile::finish(bool good)
{
    const std::string part = partPath(mPath);
    int error = 0;
    // The error number is saved before the removals below can change it.
    if (good && std::rename(part.c_str(), mPath.c_str()) != 0)
        error = errno;
    if (!good || error != 0)
        os::removeFile(part);
    os::removeFile(journalPath(mPath));
    return error;
}
