// Single-file operations on real files in temporary folders. Read and write
// failures in the middle of a copy are injected at the system-call boundary:
// this program's read() and write() pass through to the C library unless a
// test has armed a failure for one file.
#include "foundation/fileutils/FileUtils.h"

#include "testsupport/TestFiles.h"

#include <gtest/gtest.h>

#include <cstring>

#include <atomic>
#include <cerrno>
#include <dlfcn.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

// A planned failure for one file. The file is known by device and inode because read() and write()
// see only a descriptor, not a path.
struct Fault {
    std::atomic<bool> armed{false};
    dev_t dev = 0;
    ino_t ino = 0;
    std::atomic<int> callsLeft{0}; // calls that still succeed
    bool shortFirst = false;       // the failing call first writes half
};
Fault gReadFault;
Fault gWriteFault;

// Tells whether this descriptor belongs to the armed file. The flag is tested first, so ordinary
// calls skip the fstat, and a descriptor that fstat rejects counts as no match.
bool hits(Fault& f, int fd)
{
    if (!f.armed.load())
        return false;
    struct stat st;
    return ::fstat(fd, &st) == 0 && st.st_dev == f.dev && st.st_ino == f.ino;
}

// The file must exist already, since its inode is taken here. ASSERT_EQ leaves only this function
// when stat fails; the fault then stays as it was and the test goes on.
void arm(Fault& f, const std::string& path, int callsThatSucceed, bool shortFirst = false)
{
    struct stat st;
    ASSERT_EQ(::stat(path.c_str(), &st), 0);
    f.dev = st.st_dev;
    f.ino = st.st_ino;
    f.callsLeft = callsThatSucceed;
    f.shortFirst = shortFirst;
    // Set last, so that a call on another thread that sees the flag also finds the other fields
    // filled in.
    f.armed = true;
}

void disarm()
{
    gReadFault.armed = false;
    gWriteFault.armed = false;
}

} // namespace

// Defined in the program itself, this takes the place of the C library's read() for the code under
// test.
extern "C" ssize_t read(int fd, void* buf, size_t n)
{
    using Fn = ssize_t (*)(int, void*, size_t);
    // RTLD_NEXT finds the next definition after this one, which is the real function; a plain call
    // to read() would come straight back here.
    static Fn real = reinterpret_cast<Fn>(dlsym(RTLD_NEXT, "read"));
    // The counter drops only for the armed file, as && stops at a miss. Armed with 2, the first
    // two calls see 2 and 1 and pass; the third sees 0 and fails, and so do those after it.
    if (hits(gReadFault, fd) && gReadFault.callsLeft-- <= 0) {
        errno = EIO;
        return -1;
    }
    return real(fd, buf, n);
}

extern "C" ssize_t write(int fd, const void* buf, size_t n)
{
    using Fn = ssize_t (*)(int, const void*, size_t);
    static Fn real = reinterpret_cast<Fn>(dlsym(RTLD_NEXT, "write"));
    if (hits(gWriteFault, fd) && gWriteFault.callsLeft-- <= 0) {
        // The first failing call may write half and report that shorter count, as a disk that
        // fills up does. Clearing the flag makes the next call fail with ENOSPC. A single byte
        // cannot be halved, so it fails at once.
        if (gWriteFault.shortFirst && n > 1) {
            gWriteFault.shortFirst = false;
            return real(fd, buf, n / 2);
        }
        errno = ENOSPC;
        return -1;
    }
    return real(fd, buf, n);
}

namespace {

using testsupport::fileExists;
using testsupport::makeTempDir;
using testsupport::readFile;
using testsupport::writeFile;

// The amount copyFileEx copies between two progress calls. The call counts expected below depend
// on it.
constexpr size_t kPiece = 512 * 1024;

// Fills a file with data in which a lost, repeated or swapped piece shows. The i * 131 part alone
// repeats after 256 bytes, which would make all 512 KiB pieces alike; i / 7 shifts them against
// each other.
std::string pattern(size_t n)
{
    std::string s(n, '\0');
    for (size_t i = 0; i < n; ++i)
        s[i] = static_cast<char>((i * 131 + i / 7) & 0xff);
    return s;
}

// What record() saw, and the answer it should give. With answerAt left at 0 no call matches,
// because the count is at least 1 by then.
struct Calls {
    std::vector<int64_t> total, done;
    uint32_t answerAt = 0; // 1-based call that answers `answer`
    uint32_t answer = FileUtils::PROGRESS_CONTINUE;
};

// A progress routine with the parameter layout of the Windows CopyFileEx callback. There is just
// one stream, so its figures must equal those of the whole file, and the two handles are null.
uint32_t record(int64_t total, int64_t done, int64_t streamSize, int64_t streamDone, uint32_t stream, uint32_t reason,
                void* src, void* dst, void* data)
{
    auto* c = static_cast<Calls*>(data);
    EXPECT_EQ(streamSize, total);
    EXPECT_EQ(streamDone, done);
    EXPECT_EQ(stream, 1u);
    EXPECT_EQ(reason, FileUtils::CALLBACK_CHUNK_FINISHED);
    EXPECT_EQ(src, nullptr);
    EXPECT_EQ(dst, nullptr);
    c->total.push_back(total);
    c->done.push_back(done);
    // The call has been recorded already, so the size is its 1-based number.
    return c->done.size() == c->answerAt ? c->answer : FileUtils::PROGRESS_CONTINUE;
}

class FileUtilsFilesTest : public ::testing::Test {
protected:
    void SetUp() override { mDir = makeTempDir("files"); }
    // Runs even after a failed assertion, so an armed fault cannot reach the next test.
    void TearDown() override { disarm(); }
    std::string path(const std::string& name) const { return mDir + "/" + name; }
    std::string mDir;
};

TEST_F(FileUtilsFilesTest, CheckCrcTable)
{
    writeFile(path("empty"), "");
    // The usual check input for CRC-32, whose known result is 0xCBF43926.
    writeFile(path("check"), "123456789");
    writeFile(path("big"), pattern(3 * 4096 + 5));
    ::mkdir(path("dir").c_str(), 0755);
    struct Row {
        std::string file;
        unsigned long crc;
        int want;
    };
    // The answer is 1 for a match, 0 for a mismatch and -1 for a file that cannot be read. The
    // missing file is tried with 0, the checksum of an empty file, so that it cannot pass for one.
    const Row rows[] = {
        {"empty", 0x00000000UL, 1},
        {"empty", 0xCBF43926UL, 0},
        {"check", 0xCBF43926UL, 1},
        {"check", 0xCBF43927UL, 0},
        {"missing", 0UL, -1},
        {"dir", 0UL, -1}, // a folder in the file's place cannot be read
    };
    for (const Row& r : rows)
        EXPECT_EQ(FileUtils::CheckCRC(path(r.file), r.crc), r.want) << r.file;
}

TEST_F(FileUtilsFilesTest, CheckCrcReadErrorIsNotAMismatch)
{
    writeFile(path("big"), pattern(10 * 4096));
    // Two reads succeed, so a partial checksum exists when the error comes; it must not be
    // compared.
    arm(gReadFault, path("big"), 2);
    EXPECT_EQ(FileUtils::CheckCRC(path("big"), 0), -1);
}

TEST_F(FileUtilsFilesTest, CopyFileOverwritesAndReportsFailureAsTrue)
{
    writeFile(path("src"), "new contents");
    // The old text is longer, so a copy that did not truncate would leave its tail behind.
    writeFile(path("dst"), "old contents that are longer");
    // Here false means success, the reverse of what the name suggests.
    EXPECT_FALSE(FileUtils::copyFile(path("src").c_str(), path("dst").c_str()));
    EXPECT_EQ(readFile(path("dst")), "new contents");

    EXPECT_TRUE(FileUtils::copyFile(path("missing").c_str(), path("dst2").c_str()));
    // A missing source must be noticed before the target is created.
    EXPECT_FALSE(fileExists(path("dst2")));

    // Onto itself: refused, the file keeps its data.
    EXPECT_TRUE(FileUtils::copyFile(path("src").c_str(), path("src").c_str()));
    EXPECT_EQ(readFile(path("src")), "new contents");

    // Into a folder that does not exist, and from a folder.
    EXPECT_TRUE(FileUtils::copyFile(path("src").c_str(), path("no/such/dst").c_str()));
    ::mkdir(path("dir").c_str(), 0755);
    EXPECT_TRUE(FileUtils::copyFile(path("dir").c_str(), path("dst3").c_str()));
}

TEST_F(FileUtilsFilesTest, CopyFileExReportsEveryPieceTheLastIncluded)
{
    // Three full pieces and a rest of 100 bytes give four calls, the first at 524288 and the last
    // at 1572964.
    const size_t size = 3 * kPiece + 100;
    const std::string data = pattern(size);
    writeFile(path("src"), data);
    Calls calls;
    EXPECT_FALSE(FileUtils::copyFileEx(path("src").c_str(), path("dst").c_str(), record, &calls, nullptr, 0));
    EXPECT_EQ(readFile(path("dst")), data);
    // Has to stop the test on failure, because front() and back() of an empty vector are
    // undefined.
    ASSERT_EQ(calls.done.size(), 4u);
    EXPECT_EQ(calls.done.front(), static_cast<int64_t>(kPiece));
    EXPECT_EQ(calls.done.back(), static_cast<int64_t>(size));
    for (int64_t t : calls.total)
        EXPECT_EQ(t, static_cast<int64_t>(size));
}

TEST_F(FileUtilsFilesTest, CopyFileExOfEmptyFileNeedsNoProgress)
{
    writeFile(path("src"), "");
    Calls calls;
    EXPECT_FALSE(FileUtils::copyFileEx(path("src").c_str(), path("dst").c_str(), record, &calls, nullptr, 0));
    EXPECT_TRUE(fileExists(path("dst")));
    // No piece is copied, so there is nothing to report, yet the empty target is still created.
    EXPECT_TRUE(calls.done.empty());
}

TEST_F(FileUtilsFilesTest, CopyFileExAnswersOfTheProgressRoutine)
{
    const size_t size = 3 * kPiece;
    writeFile(path("src"), pattern(size));
    struct Row {
        uint32_t answer;
        bool fails;
        size_t calls;
        bool dstStays;
    };
    // The answer comes at the second of three pieces. Cancel fails and removes the target, stop
    // fails but keeps the two pieces written, and quiet ends the calls while the copy runs to its
    // end.
    const Row rows[] = {
        {FileUtils::PROGRESS_CANCEL, true, 2, false},
        {FileUtils::PROGRESS_STOP, true, 2, true},
        {FileUtils::PROGRESS_QUIET, false, 2, true},
    };
    for (const Row& r : rows) {
        // Each answer gets a target of its own, so no row sees what another left behind.
        const std::string dst = path("dst" + std::to_string(r.answer));
        Calls calls;
        calls.answerAt = 2;
        calls.answer = r.answer;
        EXPECT_EQ(FileUtils::copyFileEx(path("src").c_str(), dst.c_str(), record, &calls, nullptr, 0), r.fails)
            << r.answer;
        EXPECT_EQ(calls.done.size(), r.calls) << r.answer;
        EXPECT_EQ(fileExists(dst), r.dstStays) << r.answer;
        if (r.answer == FileUtils::PROGRESS_STOP) {
            EXPECT_EQ(readFile(dst).size(), 2 * kPiece);
        }
        if (r.answer == FileUtils::PROGRESS_QUIET) {
            EXPECT_EQ(readFile(dst).size(), size);
        }
    }
}

TEST_F(FileUtilsFilesTest, CopyFileExCancelFlagAndFailIfExists)
{
    writeFile(path("src"), pattern(kPiece + 1));
    // The flag is set before the copy begins, and even then no target may remain. The progress
    // routine is null here, so the flag works without one.
    std::atomic<bool> cancel{true};
    EXPECT_TRUE(FileUtils::copyFileEx(path("src").c_str(), path("dst").c_str(), nullptr, nullptr, &cancel, 0));
    EXPECT_FALSE(fileExists(path("dst")));

    writeFile(path("dst"), "keep me");
    EXPECT_TRUE(FileUtils::copyFileEx(path("src").c_str(), path("dst").c_str(), nullptr, nullptr, nullptr,
                                      FileUtils::COPY_FILE_FAIL_IF_EXISTS));
    EXPECT_EQ(readFile(path("dst")), "keep me");
}

TEST_F(FileUtilsFilesTest, CopyFileExSourceFailingMidReadFailsAndLeavesNoPartialFile)
{
    writeFile(path("src"), pattern(4 * kPiece));
    arm(gReadFault, path("src"), 2); // two pieces read, then EIO
    Calls calls;
    EXPECT_TRUE(FileUtils::copyFileEx(path("src").c_str(), path("dst").c_str(), record, &calls, nullptr, 0));
    // Only pieces that arrived complete are reported; the failed third read adds no call.
    EXPECT_EQ(calls.done.size(), 2u);
    EXPECT_FALSE(fileExists(path("dst")));
    disarm();
    // The plain copy takes the same road.
    arm(gReadFault, path("src"), 1);
    // Fails from the second read on, so the copy has already begun when the error strikes.
    EXPECT_TRUE(FileUtils::copyFile(path("src").c_str(), path("dst").c_str()));
    EXPECT_FALSE(fileExists(path("dst")));
}

TEST_F(FileUtilsFilesTest, CopyFileExShortWriteFails)
{
    writeFile(path("src"), pattern(3 * kPiece));
    // The target must exist before it can be armed. The fault then hits only if the copy truncates
    // this file and does not put a new one in its place.
    writeFile(path("dst"), "");
    arm(gWriteFault, path("dst"), 1, true); // one piece, then half a piece, then ENOSPC
    EXPECT_TRUE(FileUtils::copyFileEx(path("src").c_str(), path("dst").c_str(), nullptr, nullptr, nullptr, 0));
    // The target is removed although it was there before the copy, as its old contents are gone
    // anyway.
    EXPECT_FALSE(fileExists(path("dst")));
}

TEST_F(FileUtilsFilesTest, MoveFileNeverReplaces)
{
    writeFile(path("a"), "A");
    writeFile(path("b"), "B");
    // Nothing is returned to check here, so the files themselves show whether the move took place.
    FileUtils::moveFile(path("a").c_str(), path("b").c_str());
    EXPECT_EQ(readFile(path("a")), "A");
    EXPECT_EQ(readFile(path("b")), "B");

    FileUtils::moveFile(path("a").c_str(), path("c").c_str());
    EXPECT_FALSE(fileExists(path("a")));
    EXPECT_EQ(readFile(path("c")), "A");

    // A folder moves as well, and not onto an existing one.
    ::mkdir(path("d1").c_str(), 0755);
    ::mkdir(path("d2").c_str(), 0755);
    writeFile(path("d1/x"), "x");
    // d2 is empty on purpose: a plain POSIX rename() would replace an empty folder, so the refusal
    // must come from moveFile.
    FileUtils::moveFile(path("d1").c_str(), path("d2").c_str());
    EXPECT_TRUE(fileExists(path("d1/x")));
    FileUtils::moveFile(path("d1").c_str(), path("d3").c_str());
    EXPECT_EQ(readFile(path("d3/x")), "x");
}

TEST_F(FileUtilsFilesTest, RemoveFileAndRmdir)
{
    writeFile(path("f"), "1");
    FileUtils::removeFile(path("f").c_str());
    EXPECT_FALSE(fileExists(path("f")));
    FileUtils::removeFile(path("f").c_str()); // logs only
    // A null path must be tolerated, here and in rmdir below.
    FileUtils::removeFile(nullptr);

    // A link goes itself; its target stays.
    writeFile(path("target"), "t");
    ASSERT_EQ(::symlink(path("target").c_str(), path("link").c_str()), 0);
    FileUtils::removeFile(path("link").c_str());
    EXPECT_FALSE(FileUtils::exists(path("link").c_str()));
    EXPECT_EQ(readFile(path("target")), "t");

    // A folder is not a file.
    ::mkdir(path("d").c_str(), 0755);
    writeFile(path("d/x"), "x");
    FileUtils::removeFile(path("d").c_str());
    EXPECT_TRUE(fileExists(path("d/x")));
    // Only an empty folder goes; the contents have to be removed first, as the next steps do.
    FileUtils::rmdir(path("d").c_str()); // not empty
    EXPECT_TRUE(fileExists(path("d")));
    FileUtils::removeFile(path("d/x").c_str());
    FileUtils::rmdir(path("d").c_str());
    EXPECT_FALSE(fileExists(path("d")));
    FileUtils::rmdir(nullptr);
}

TEST_F(FileUtilsFilesTest, MkpathCreatesEveryLevelAndSizesAreRead)
{
    // The trailing slash must not count as another, nameless level.
    FileUtils::mkpath((mDir + "/a/b/c/").c_str());
    EXPECT_TRUE(FileUtils::exists((mDir + "/a/b/c").c_str()));
    // "\" is part of a name here: one segment whose parent is missing.
    FileUtils::mkpath((mDir + "/x\\y\\z").c_str());
    EXPECT_TRUE(FileUtils::exists((mDir + "/x\\y\\z").c_str()));
    FileUtils::mkdir((mDir + "/a").c_str()); // exists: reported, nothing else
    // Nothing is checked afterwards; the call only has to return for a path that climbs out of a
    // folder not there before.
    FileUtils::mkpath((mDir + "/missing/../a/q").c_str());

    writeFile(path("sized"), std::string(12345, 's'));
    EXPECT_EQ(FileUtils::getFileSize(path("sized").c_str()), 12345u);
    // A missing file gives 0, the same as an empty one, so callers who need the difference must
    // ask exists().
    EXPECT_EQ(FileUtils::getFileSize(path("nothing").c_str()), 0u);
    EXPECT_EQ(FileUtils::readFile(path("sized").c_str()), std::string(12345, 's'));
    EXPECT_EQ(FileUtils::readFile(path("nothing").c_str()), "");
}

TEST_F(FileUtilsFilesTest, IOExceptionText)
{
    const FileUtils::IOException e("Unable to rename a to b", 17);
    // The number with the system's text for it.
    EXPECT_EQ(std::string(e.what()), std::string("Unable to rename a to b GetLastError returned: 17 (")
                                         + std::strerror(17) + ")");
    EXPECT_EQ(e.errorNumber(), 17);
    // No system call failed here, so the 17 can only come from constructing the exception, which
    // records its number as the last error.
    EXPECT_EQ(FileUtils::lastError(), 17);
    // Exceptions may be copied while they are thrown, so the composed text has to survive a copy.
    const FileUtils::IOException copy = e;
    EXPECT_STREQ(copy.what(), e.what());
}

} // namespace
