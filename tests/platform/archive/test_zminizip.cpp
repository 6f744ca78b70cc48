// One archive unpacked and checked against its INF entry: the event
// sequence, every failure state with the files it removes, double-compressed
// packages and the refusal of entries that would write outside the target.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <fstream>
#include <future>
#include <mutex>
#include <thread>

#include <zlib.h>

#include "events/HDownloadState.h"
#include "platform/archive/Zminizip.h"
#include "support/ArchiveFixtures.h"
#include "support/InfFixture.h"
#include "testsupport/TestFiles.h"

using namespace archivetest;

namespace {

// One call of the progress callback, stamped with its arrival time so that a test can measure the
// spacing between two ticks.
struct Event {
    int state;
    int index;
    std::int64_t bytes;
    std::int64_t total;
    std::chrono::steady_clock::time_point at;
};

// Collects the events of one unzip job. Events can arrive while the unzip thread is held in
// onStart, so they come from more than one thread and the mutex guards the list. Tests that read
// `events` without the lock do so after startUnZip() has returned.
struct Recorder {
    std::mutex mutex;
    std::condition_variable changed; // told of every event
    std::vector<Event> events;
    // Runs on state 23, on the unzip thread, before the extraction.
    std::function<void()> onStart;

    // The returned function keeps a pointer to this recorder, so the recorder must outlive the job
    // it is passed to.
    Zminizip::ProgressCallback callback()
    {
        return [this](int state, int index, std::int64_t bytes, std::int64_t total) {
            {
                // The lock covers just the push and is released before onStart runs. An onStart
                // that locks the same mutex to wait for further events would otherwise deadlock.
                std::lock_guard<std::mutex> lock(mutex);
                events.push_back({state, index, bytes, total, std::chrono::steady_clock::now()});
            }
            changed.notify_all();
            if (state == ArchiveStateStarted && onStart)
                onStart();
        };
    }
    std::vector<int> states()
    {
        std::lock_guard<std::mutex> lock(mutex);
        std::vector<int> out;
        for (const auto& e : events)
            out.push_back(e.state);
        return out;
    }
    // Progress events carry the bytes added since the one before, so their sum is the amount
    // written. The finish event carries the whole amount and is left out, or every byte would
    // count twice.
    std::int64_t progressBytes()
    {
        std::lock_guard<std::mutex> lock(mutex);
        std::int64_t sum = 0;
        for (const auto& e : events)
            if (e.state == ArchiveStateProgress)
                sum += e.bytes;
        return sum;
    }
};

// A package: files made in a source folder, zipped into the download folder
// of an INF entry that names `named`.
struct Package : ::testing::Test {
    // Asks for 1536003 random bytes, 2097152 bytes of text and 307200 bytes of text in a nested
    // folder, 3940355 in all. The random file hardly compresses and the text does, so both kinds
    // of entry data occur. Calling it again gives new folders, which the failure test uses between
    // its cases.
    void SetUp() override
    {
        save = testsupport::makeTempDir("save");
        src = testsupport::makeTempDir("src");
        writeRandomFile(src + "/Navi.bin", 1500 * 1024 + 3, 11);
        writeTextFile(src + "/notes.txt", 2 * 1024 * 1024);
        makeDirs(src + "/maps/eu");
        writeTextFile(src + "/maps/eu/roads.dat", 300 * 1024);
    }

    // Builds the INF for `named` with the given size and CRC (defaults: the
    // real ones) and the archive from `files`, split into `volumes`.
    void build(const std::vector<std::string>& files, const std::string& named, std::int64_t size = -1,
               std::int64_t crc = -1, int volumes = 1)
    {
        // `named` must exist in the source folder even when the archive leaves it out, because the
        // size and CRC defaults are read from it.
        const std::string real = src + "/" + named;
        InfEntry e;
        e.fileName = named;
        // A negative value means "take the real one", so 0 can still be claimed as a size. The CRC
        // parameter has 64 bits for the same reason: the full unsigned 32-bit range fits beside
        // -1.
        e.fileSize = size >= 0 ? size : fileSize(real);
        e.fileCrc = crc >= 0 ? static_cast<std::uint32_t>(crc) : crc32OfFile(real);
        e.zipName = "pkg.zip";
        e.numSpan = volumes;
        inf = makeInf({e}, save);
        // The folder comes back with its trailing slash; file names are appended to it directly
        // here and in the tests.
        folder = packageFolder(inf, 0);
        makeDirs(folder);
        archive = folder + "pkg.zip";
        // ASSERT_TRUE leaves the enclosing function with a plain return, which is why build() has
        // to return void.
        ASSERT_TRUE(pyZip(archive, src, files));
        if (volumes > 1) {
            // The last volume keeps the name pkg.zip and the earlier ones are numbered: 3 volumes
            // give pkg.z01, pkg.z02 and pkg.zip.
            ASSERT_TRUE(byteSplit(archive, volumes));
        }
    }

    // Runs the whole job with default timings and returns when it is over. The 0 is the same entry
    // index that build() passes to packageFolder().
    DownloadErrorInfo unzip(Recorder& recorder)
    {
        Zminizip wrapper;
        return wrapper.startUnZip(archive, folder, recorder.callback(), 0, inf);
    }

    std::string save, src, folder, archive;
    INFFileData inf;
};

// Navi.bin stands last here, so a check against whichever entry was unpacked last would also pass
// with this list. ChecksTheNamedEntryNotTheLastOne uses another order for that reason.
const std::vector<std::string> kFiles = {"notes.txt", "maps/eu/roads.dat", "Navi.bin"};

} // namespace

TEST_F(Package, UnpacksAndReportsStartProgressFinish)
{
    build(kFiles, "Navi.bin");
    Recorder recorder;
    const DownloadErrorInfo result = unzip(recorder);
    EXPECT_EQ(result.getState(), ArchiveStateSuccess);
    EXPECT_EQ(result.getDetail(), "");
    // 23 is started, 27 progress and 31 finish. The one 27 is the closing report; a job that runs
    // past a second adds more of them, as the next test shows.
    EXPECT_EQ(recorder.states(), (std::vector<int> {23, 27, 31}));
    std::int64_t written = 0;
    for (const auto& f : kFiles) {
        EXPECT_EQ(crc32OfFile(folder + f), crc32OfFile(src + "/" + f)) << f;
        written += fileSize(folder + f);
    }
    // The sizes are those of the unpacked files, not of their compressed data, so the deltas have
    // to add up to the 3940355 bytes found on disk.
    EXPECT_EQ(recorder.progressBytes(), written);
    EXPECT_EQ(recorder.events.back().bytes, written);
    // The archive holds more than the entry the total was taken from: no
    // event reports more bytes than its total.
    for (const auto& e : recorder.events)
        if (e.state == ArchiveStateFinish) {
            EXPECT_LE(e.bytes, e.total);
        }
    // The total starts as the 1536003 bytes of the INF entry, but this archive unpacks to more, so
    // the finish event has to carry the raised total.
    EXPECT_EQ(recorder.events.back().total, written);
    EXPECT_TRUE(testsupport::fileExists(archive));
    // Nothing but the package's files is left in the folder.
    EXPECT_EQ(listFiles(folder), (std::vector<std::string> {"Navi.bin", "maps/eu/roads.dat", "notes.txt", "pkg.zip"}));
}

TEST_F(Package, ReportsProgressOnceASecondAsDeltas)
{
    build(kFiles, "Navi.bin");
    Recorder recorder;
    // Holding the unzip thread at the start until the one-second loop has
    // ticked twice (however loaded the machine).
    recorder.onStart = [&recorder] {
        // wait_for() gives up the mutex while it sleeps, which lets the ticking loop record its
        // events. The limit of 30 seconds turns missing ticks into a failed check instead of a
        // hang.
        std::unique_lock<std::mutex> lock(recorder.mutex);
        recorder.changed.wait_for(lock, std::chrono::seconds(30), [&recorder] {
            return std::count_if(recorder.events.begin(), recorder.events.end(),
                                 [](const Event& e) { return e.state == ArchiveStateProgress; }) >= 2;
        });
    };
    ASSERT_EQ(unzip(recorder).getState(), ArchiveStateSuccess);
    // Ticks at one and two seconds while held, then the closing 27 and 31.
    const std::vector<int> states = recorder.states();
    // At least 23, 27, 27, 27, 31: two ticks while held, then the closing pair. On a slow machine
    // more ticks may lie between, so the count has no upper bound.
    ASSERT_GE(states.size(), 5u);
    EXPECT_EQ(states.front(), ArchiveStateStarted);
    EXPECT_EQ(states.back(), ArchiveStateFinish);
    for (std::size_t i = 1; i + 1 < states.size(); ++i)
        EXPECT_EQ(states[i], ArchiveStateProgress);
    const auto& e = recorder.events;
    // Events 1 and 2 are the first two ticks, both sent while the unzip thread was held, so the
    // speed of the extraction does not affect their distance. The upper bound of 1900 ms lies
    // below two periods and so catches a skipped tick.
    const auto gap = std::chrono::duration_cast<std::chrono::milliseconds>(e[2].at - e[1].at).count();
    EXPECT_GE(gap, 900);
    EXPECT_LT(gap, 1900);
    // Nothing is written while the thread is held, so the first delta is 0 and the total is still
    // the size of the INF entry, not of the whole package.
    EXPECT_EQ(e[1].bytes, 0);
    EXPECT_EQ(e[1].total, fileSize(src + "/Navi.bin"));
    EXPECT_EQ(recorder.progressBytes(), e.back().bytes);
}

TEST_F(Package, UnpacksByteSplitVolumes)
{
    build(kFiles, "Navi.bin", -1, -1, 3);
    // Shows that the split really made three volumes; otherwise the test could pass on a single
    // file.
    ASSERT_TRUE(testsupport::fileExists(folder + "pkg.z02"));
    Recorder recorder;
    EXPECT_EQ(unzip(recorder).getState(), ArchiveStateSuccess);
    EXPECT_EQ(crc32OfFile(folder + "Navi.bin"), crc32OfFile(src + "/Navi.bin"));
}

TEST_F(Package, ChecksTheNamedEntryNotTheLastOne)
{
    // Navi.bin comes first; the CRC compared must still be its own.
    build({"Navi.bin", "notes.txt", "maps/eu/roads.dat"}, "Navi.bin");
    Recorder recorder;
    EXPECT_EQ(unzip(recorder).getState(), ArchiveStateSuccess);
}

// Runs each way a job can fail and checks the reported state and detail, the files left behind and
// the events. Size and CRC errors mean that the unpacked file differs from its INF entry; damage
// found inside the archive itself is an open error.
TEST_F(Package, FailuresReportTheirStateAndRemoveTheRightFiles)
{
    struct Case {
        const char* name;
        int state;
        const char* detail;
        bool volumesRemoved;
        bool namedFileRemoved;
    };
    const Case cases[] = {
        {"wrong size", ArchiveStateSizeError, "FILE_SIZE", true, true},
        {"wrong crc", ArchiveStateCrcError, "ZIP_CRC", true, true},
        {"damaged deflate stream", ArchiveStateOpenError, "ZIP_MODULE", true, true},
        {"garbage file", ArchiveStateOpenError, "", true, true},
        {"named file not in archive", ArchiveStateSizeError, "FILE_SIZE", true, true},
        {"damaged stored data", ArchiveStateOpenError, "ZIP_MODULE", true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string name = c.name;
        // gtest has run SetUp() once for the whole test. Running it again gives each case new
        // temporary folders, so files left by one case cannot decide the checks of the next.
        SetUp();
        if (name == "wrong size") {
            // The INF claims 1536004 bytes while the archive yields 1536003. The CRC is the real
            // one, so the size alone is wrong.
            build(kFiles, "Navi.bin", fileSize(src + "/Navi.bin") + 1, -1, 2);
        } else if (name == "wrong crc") {
            // XOR with a nonzero constant always changes the CRC, and the unsigned result stays
            // non-negative in 64 bits, so build() does not take it for "use the real one".
            build(kFiles, "Navi.bin", -1, crc32OfFile(src + "/Navi.bin") ^ 0x5a5a, 2);
        } else if (name == "damaged deflate stream") {
            // The text entry is Huffman coded; bytes of 0xFF in its middle
            // break the stream.
            build({"notes.txt", "Navi.bin"}, "notes.txt", -1, -1, 2);
            // The archive's first bytes lie in pkg.z01, and notes.txt is its first entry, so
            // offset 20000 of that volume falls inside its compressed data.
            ASSERT_EQ(python("import sys\nf=open(sys.argv[1],'r+b')\nf.seek(20000)\nf.write(b'\\xff'*64)\n",
                             {folder + "pkg.z01"}),
                      0);
        } else if (name == "garbage file") {
            build(kFiles, "Navi.bin", -1, -1, 2);
            // Both volumes are overwritten, so no valid zip directory is left to open. The job
            // fails before any entry is read, which is why this case expects an empty detail and
            // not ZIP_MODULE.
            writeRandomFile(folder + "pkg.zip", 100000, 5);
            writeRandomFile(folder + "pkg.z01", 100000, 6);
            testsupport::writeFile(folder + "Navi.bin", "left from before");
        } else if (name == "damaged stored data") {
            // Random data is stored as it is: a changed byte only shows in the CRC.
            build({"Navi.bin"}, "Navi.bin", -1, -1, 1);
            // Flips the lowest bit of one byte. The length stays the same and a stored entry has
            // no stream to break, so the CRC kept in the archive is what reveals it. The result is
            // ZIP_MODULE, since ZIP_CRC stands for a mismatch with the INF.
            ASSERT_EQ(python("import sys\nf=open(sys.argv[1],'r+b')\nf.seek(500000)\nb=f.read(1)\nf.seek(500000)\n"
                             "f.write(bytes([b[0]^1]))\n",
                             {folder + "pkg.zip"}),
                      0);
        } else {
            // The INF names Navi.bin but the archive holds just notes.txt. The unpacking itself
            // works, and the missing file then shows up as a size error.
            build({"notes.txt"}, "Navi.bin", -1, -1, 2);
        }
        Recorder recorder;
        const DownloadErrorInfo result = unzip(recorder);
        EXPECT_EQ(result.getState(), c.state);
        EXPECT_EQ(result.getDetail(), c.detail);
        EXPECT_EQ(testsupport::fileExists(folder + "pkg.zip"), !c.volumesRemoved);
        // That case is built as a single volume, so there is no pkg.z01 whose removal could be
        // checked.
        if (name != "damaged stored data") {
            EXPECT_EQ(testsupport::fileExists(folder + "pkg.z01"), !c.volumesRemoved);
        }
        const std::string named = folder + (name == "damaged deflate stream" ? "notes.txt" : "Navi.bin");
        if (name != "garbage file") {
            EXPECT_EQ(testsupport::fileExists(named), !c.namedFileRemoved);
        }
        // Started is reported even for an archive that cannot be opened, and a failed job ends
        // without a finish event.
        EXPECT_EQ(recorder.states().front(), ArchiveStateStarted);
        for (int s : recorder.states())
            EXPECT_NE(s, ArchiveStateFinish);
        if (name == "wrong size") {
            // Both values are decimal strings, the claimed one first: "1536004" from the INF
            // against "1536003" on disk.
            EXPECT_EQ(result.getInfInformation(), std::to_string(fileSize(src + "/Navi.bin") + 1));
            EXPECT_EQ(result.getLocalFileInformation(), std::to_string(fileSize(src + "/Navi.bin")));
            EXPECT_EQ(result.getFileName(), archive);
            // The other files of the package stay.
            EXPECT_TRUE(testsupport::fileExists(folder + "notes.txt"));
        }
        if (name == "wrong crc") {
            const std::uint32_t crc = crc32OfFile(src + "/Navi.bin");
            EXPECT_EQ(result.getInfInformation(), std::to_string(crc ^ 0x5a5a));
            EXPECT_EQ(result.getLocalFileInformation(), std::to_string(crc));
        }
    }
}

TEST_F(Package, AVolumeThatIsNoRegularFileIsRefusedAtOnce)
{
    // A FIFO where the first volume belongs: opening it for reading would
    // wait for a writer that never comes.
    build(kFiles, "Navi.bin", -1, -1, 2);
    ASSERT_EQ(std::remove((folder + "pkg.z01").c_str()), 0);
    ASSERT_EQ(::mkfifo((folder + "pkg.z01").c_str(), 0600), 0);
    Recorder recorder;
    // The job gets its own thread so that this one can stop waiting for it after 60 seconds.
    auto job = std::async(std::launch::async, [&] { return unzip(recorder); });
    // Noted before the loop below starts helping, because after that the job ends even if it had
    // been stuck on the FIFO.
    const bool returned = job.wait_for(std::chrono::seconds(60)) == std::future_status::ready;
    // Lets every waiting open go, so that a failure does not hang the run.
    while (job.wait_for(std::chrono::milliseconds(100)) != std::future_status::ready) {
        // With O_NONBLOCK, opening a FIFO for writing fails at once when nobody reads it. When a
        // reader is waiting it succeeds and releases that reader, and the close then gives it end
        // of file. The loop repeats this because a job may open the FIFO again on a later try.
        const int fd = ::open((folder + "pkg.z01").c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
        if (fd >= 0)
            ::close(fd);
    }
    const DownloadErrorInfo result = job.get();
    EXPECT_TRUE(returned) << "the unzip waited on the FIFO";
    EXPECT_EQ(result.getState(), ArchiveStateOpenError);
}

// An archive that fails to open is tried again as often as the timings say,
// with their pause between two tries and none after the last.
TEST_F(Package, AnArchiveThatFailsToOpenIsTriedAgainAfterThePauseOfItsTimings)
{
    using std::chrono::milliseconds;
    struct Case {
        const char* name;
        int attempts;
        std::size_t backAtPause; // the pause during which the archive comes back (0: never)
        int state;
        std::vector<milliseconds> pauses;
    };
    const milliseconds p{7};
    for (const Case& c : {Case{"back during the first pause", 3, 1, ArchiveStateSuccess, {p}},
                          Case{"back during the second pause", 3, 2, ArchiveStateSuccess, {p, p}},
                          Case{"never back", 3, 0, ArchiveStateOpenError, {p, p}},
                          Case{"a single try", 1, 0, ArchiveStateOpenError, {}}}) {
        SCOPED_TRACE(c.name);
        build(kFiles, "Navi.bin");
        // The rounds share one folder, so the file unpacked by a successful round would make the
        // last check of a failing round wrong.
        std::remove((folder + "Navi.bin").c_str());
        const std::string away = archive + ".away";
        // The archive is renamed rather than deleted, so that a pause can put it back unchanged.
        ASSERT_EQ(std::rename(archive.c_str(), away.c_str()), 0);
        std::vector<milliseconds> pauses;
        ArchiveTimings timings;
        timings.openAttempts = c.attempts;
        timings.openRetryPause = p;
        // Replaces the real sleep: the delay is recorded and the call returns at once. This also
        // gives the test a fixed point between two tries at which to bring the archive back.
        timings.pause = [&](milliseconds delay) {
            pauses.push_back(delay);
            // The size is at least 1 after the push, so a backAtPause of 0 never matches. With 2,
            // the first pause does nothing, the second restores the file, and the third try opens
            // it after pauses of 7 and 7 ms.
            if (pauses.size() == c.backAtPause) {
                EXPECT_EQ(std::rename(away.c_str(), archive.c_str()), 0);
            }
        };
        Recorder recorder;
        Zminizip wrapper(timings);
        EXPECT_EQ(wrapper.startUnZip(archive, folder, recorder.callback(), 0, inf).getState(), c.state);
        EXPECT_EQ(pauses, c.pauses);
        EXPECT_EQ(testsupport::fileExists(folder + "Navi.bin"), c.state == ArchiveStateSuccess);
        // Clears the renamed archive of a round in which it never came back. After a successful
        // round there is nothing to remove and the error is ignored.
        std::remove(away.c_str());
    }
}

// The state and detail are the same as for damaged archive data, but here the archive must stay,
// because the fault lies in the target folder.
TEST_F(Package, OutputThatCannotBeCreatedFailsTheJob)
{
    build(kFiles, "Navi.bin");
    makeDirs(folder + "Navi.bin"); // a folder where the file must go
    Recorder recorder;
    const DownloadErrorInfo result = unzip(recorder);
    EXPECT_EQ(result.getState(), ArchiveStateOpenError);
    EXPECT_EQ(result.getDetail(), "ZIP_MODULE");
    EXPECT_TRUE(testsupport::fileExists(archive)); // the download is fine
}

TEST_F(Package, FullDiskFailsTheJobAndLeavesNoPartialFile)
{
    build(kFiles, "Navi.bin");
    const std::string small = testsupport::makeTempDir("tmpfs");
    // One MiB holds neither notes.txt (2 MiB) nor Navi.bin (about 1.5 MiB), so the job must run
    // out of space whichever is written first. The archive itself lies outside this mount.
    const testsupport::SmallTmpfs tmpfs(small, "1m");
    if (!tmpfs.mounted())
        GTEST_SKIP() << "cannot mount a small tmpfs here";
    Zminizip wrapper;
    Recorder recorder;
    const DownloadErrorInfo result = wrapper.startUnZip(archive, small + "/", recorder.callback(), 0, inf);
    EXPECT_EQ(result.getState(), ArchiveStateOpenError);
    EXPECT_EQ(result.getDetail(), "ZIP_MODULE");
    EXPECT_FALSE(testsupport::fileExists(small + "/notes.txt"));
    EXPECT_FALSE(testsupport::fileExists(small + "/Navi.bin"));
}

TEST_F(Package, RefusesEntriesThatWouldLeaveTheTarget)
{
    // Each archive holds a harmless file, then the hostile entry.
    static const char* script = R"(
import sys, zipfile
out, kind = sys.argv[1], sys.argv[2]
with zipfile.ZipFile(out, 'w', zipfile.ZIP_DEFLATED) as z:
    z.writestr('Navi.bin', b'x' * 10)
    if kind == 'link':
        info = zipfile.ZipInfo('outside')
        info.create_system = 3
        info.external_attr = 0o120777 << 16
        z.writestr(info, sys.argv[3])
        z.writestr('outside/evil.txt', b'evil')
    elif kind == 'long':
        z.writestr('a' * 5000, b'evil')
    elif kind == 'planted':
        z.writestr('planted/evil.txt', b'evil')
    else:
        z.writestr(zipfile.ZipInfo(kind), b'evil')
)";
    const std::string outside = testsupport::makeTempDir("outside");
    // The first four climb out with parent steps, using slashes and backslashes; then come an
    // absolute path and a drive letter. "link" stores a symbolic link to the outside folder and
    // then a file below it. "long" has a name of 5000 characters. "planted" writes through a link
    // that is already in the target.
    const std::vector<std::string> kinds = {
        "../evil.txt", "sub/../../evil.txt", "..\\evil.txt", "sub\\..\\..\\evil.txt", outside + "/evil.txt",
        "C:/evil.txt", "link", "long", "planted",
    };
    for (const std::string& kind : kinds) {
        SCOPED_TRACE(kind);
        // Size 10 matches the harmless Navi.bin, so the failure cannot come from a size mismatch.
        InfEntry e {"Navi.bin", 10, 0, "pkg.zip", 1};
        inf = makeInf({e}, save);
        const std::string target = testsupport::makeTempDir("target") + "/";
        const std::string zip = target + "pkg.zip";
        ASSERT_EQ(python(script, {zip, kind, outside}), 0);
        if (kind == "planted") {
            // The link is made before unpacking and is not part of the archive, so looking at
            // entry names alone would not reveal where planted/evil.txt ends up.
            ASSERT_EQ(::symlink(outside.c_str(), (target + "planted").c_str()), 0);
        }
        Zminizip wrapper;
        Recorder recorder;
        const DownloadErrorInfo result = wrapper.startUnZip(zip, target, recorder.callback(), 0, inf);
        EXPECT_EQ(result.getState(), ArchiveStateOpenError);
        EXPECT_EQ(result.getDetail(), "ZIP_MODULE");
        // Covers the kinds that point at the outside folder, by absolute path or through a link.
        // The next check covers those that climb one level above the target.
        EXPECT_TRUE(listFiles(outside).empty());
        EXPECT_FALSE(testsupport::fileExists(target + "../evil.txt"));
        // What the refused archive wrote before the refusal is gone too.
        EXPECT_FALSE(testsupport::fileExists(target + "Navi.bin"));
    }
}

TEST_F(Package, EncryptedEntriesFailToOpenWithoutCrash)
{
    build(kFiles, "Navi.bin");
    // Traditional zip encryption, and an entry marked as WinZip AES (with
    // its AES block, or without it: a damaged archive).
    const std::string classic = folder + "classic.zip";
    // The command runs inside the source folder, so the entry is stored as plain Navi.bin, the
    // name the INF expects.
    ASSERT_EQ(run("/usr/bin/zip", {"-q", "-P", "secret", classic, "Navi.bin"}, src), 0);
    static const char* aes = R"(
import sys, zipfile, struct
out, with_block = sys.argv[1], sys.argv[2] == '1'
info = zipfile.ZipInfo('Navi.bin')
if with_block:
    info.extra = struct.pack('<HHH2sBH', 0x9901, 7, 2, b'AE', 3, 0)
with zipfile.ZipFile(out, 'w', zipfile.ZIP_STORED) as z:
    z.writestr(info, b'y' * 100)
data = bytearray(open(out, 'rb').read())
for sig, flag_at, method_at in ((b'PK\x03\x04', 6, 8), (b'PK\x01\x02', 8, 10)):
    i = data.find(sig)
    data[i + flag_at] |= 1
    struct.pack_into('<H', data, i + method_at, 99)
open(out, 'wb').write(data)
)";
    const std::string aesZip = folder + "aes.zip";
    const std::string noBlockZip = folder + "aes-noblock.zip";
    // The script writes a normal stored entry, then sets the encryption bit and method 99 in both
    // the local header and the directory, so that the two agree. The second argument decides
    // whether the AES extra block is written as well.
    ASSERT_EQ(python(aes, {aesZip, "1"}), 0);
    ASSERT_EQ(python(aes, {noBlockZip, "0"}), 0);
    struct Case {
        std::string zip;
        const char* detail; // "" when the archive itself is refused
    };
    // The first two archives open and fail at their entry, hence ZIP_MODULE. The one without its
    // AES block is already refused on opening, so its detail is empty.
    for (const Case& c : {Case {classic, "ZIP_MODULE"}, Case {aesZip, "ZIP_MODULE"}, Case {noBlockZip, ""}}) {
        SCOPED_TRACE(c.zip);
        Zminizip wrapper;
        Recorder recorder;
        const DownloadErrorInfo result = wrapper.startUnZip(c.zip, folder, recorder.callback(), 0, inf);
        EXPECT_EQ(result.getState(), ArchiveStateOpenError);
        EXPECT_EQ(result.getDetail(), c.detail);
    }
}

// The first run unpacks MAP.EXE and reports how much its contents will add; the second, with the
// same arguments, unpacks those contents into a folder called MAP.
TEST_F(Package, DoubleCompressedPackageInTwoPasses)
{
    // MAP.EXE is itself a zip; the package holds it.
    makeDirs(src + "/inner/roads");
    writeTextFile(src + "/inner/roads/a.dat", 400 * 1024);
    writeRandomFile(src + "/inner/b.bin", 200 * 1024, 9);
    ASSERT_TRUE(pyZip(src + "/MAP.EXE", src + "/inner", {"roads/a.dat", "b.bin"}));
    build({"MAP.EXE"}, "MAP.EXE");
    // 409600 + 204800 = 614400 bytes, the amount both the growth callback and the finish event of
    // the second pass must report.
    const std::int64_t innerSize = fileSize(src + "/inner/roads/a.dat") + fileSize(src + "/inner/b.bin");

    std::int64_t grown = 0;
    {
        Zminizip first;
        first.setTotalGrowth([&grown](std::int64_t n) { grown += n; });
        Recorder recorder;
        EXPECT_EQ(first.startUnZip(archive, folder, recorder.callback(), 0, inf).getState(), ArchiveStateSuccess);
        EXPECT_EQ(recorder.states(), (std::vector<int> {23, 27, 31}));
        // The first pass finishes with 0 of 0 although MAP.EXE was written. The inner files are
        // still to come, and their size goes to the growth callback instead.
        EXPECT_EQ(recorder.events.back().bytes, 0);
        EXPECT_EQ(recorder.events.back().total, 0);
        EXPECT_TRUE(testsupport::fileExists(folder + "MAP.EXE"));
        EXPECT_FALSE(testsupport::fileExists(folder + "MAP/b.bin"));
    }
    EXPECT_EQ(grown, innerSize);
    {
        // A new object, so the second pass cannot rely on members set during the first.
        Zminizip second;
        Recorder recorder;
        EXPECT_EQ(second.startUnZip(archive, folder, recorder.callback(), 0, inf).getState(), ArchiveStateSuccess);
        EXPECT_EQ(recorder.events.back().state, ArchiveStateFinish);
        EXPECT_EQ(recorder.events.back().bytes, innerSize);
        EXPECT_EQ(recorder.events.back().total, innerSize);
        EXPECT_EQ(crc32OfFile(folder + "MAP/roads/a.dat"), crc32OfFile(src + "/inner/roads/a.dat"));
        EXPECT_EQ(crc32OfFile(folder + "MAP/b.bin"), crc32OfFile(src + "/inner/b.bin"));
    }

    Zminizip lister;
    std::vector<DblDecomCopyFileInfo> list;
    // The records follow the order of the archive, not the alphabet: roads/a.dat was zipped before
    // b.bin. The given source and target roots are put before each entry name.
    ASSERT_TRUE(lister.makeDblDecomCopyFileInfo(folder + "MAP.EXE", "/from", "/to", list));
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[0].sourcePath, "/from/roads/a.dat");
    EXPECT_EQ(list[0].destPath, "/to/roads/a.dat");
    EXPECT_EQ(list[0].fileTotalBytes, fileSize(src + "/inner/roads/a.dat"));
    EXPECT_EQ(list[0].fileCrc, 0);
    EXPECT_EQ(list[0].fileIndex, 0);
    EXPECT_EQ(list[1].sourcePath, "/from/b.bin");
    EXPECT_EQ(lister.getUncompressedSize(folder + "MAP.EXE"), innerSize);
    EXPECT_EQ(lister.getUncompressedSize(folder + "missing.zip"), -1);
    EXPECT_FALSE(lister.makeDblDecomCopyFileInfo(folder + "missing.zip", "/from", "/to", list));
}

namespace {

// Appends the lowest `bytes` bytes of the value, least significant first, as zip records need:
// 0x02014b50 in 4 bytes becomes 50 4b 01 02. `bytes` must not exceed 8, since a shift by 64 or
// more is undefined.
void putLe(std::string& out, std::uint64_t value, int bytes)
{
    for (int i = 0; i < bytes; ++i)
        out.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
}

// A directory of `sizes.size()` zip64 entries claiming those uncompressed
// sizes (no data: only the directory is read for the sum).
std::string directoryClaiming(const std::vector<std::uint64_t>& sizes)
{
    std::string central;
    for (std::size_t i = 0; i < sizes.size(); ++i) {
        const std::string name = "f" + std::to_string(i);
        putLe(central, 0x02014b50, 4);
        putLe(central, 45, 2);
        putLe(central, 45, 2);
        putLe(central, 0, 2); // flags
        putLe(central, 0, 2); // stored
        putLe(central, 0, 4); // time, date
        putLe(central, 0, 4); // crc
        // All ones in both 32-bit size fields, compressed and uncompressed, tells a reader to take
        // the values from the zip64 block.
        putLe(central, 0xFFFFFFFF, 4);
        putLe(central, 0xFFFFFFFF, 4);
        putLe(central, name.size(), 2);
        // Block id and length take 2 + 2 bytes and the two sizes 8 + 8, so the extra field is 20
        // bytes long and the length inside the block is 16.
        putLe(central, 20, 2); // extra
        putLe(central, 0, 2);
        putLe(central, 0, 2);
        putLe(central, 0, 2);
        putLe(central, 0, 4);
        putLe(central, i * 64, 4); // local header offset: entries lie apart
        central += name;
        putLe(central, 0x0001, 2);
        putLe(central, 16, 2);
        // The block's order is fixed: uncompressed size first, then compressed size.
        putLe(central, sizes[i], 8);
        putLe(central, 0, 8);
    }
    // Room for the (empty) entries before the directory.
    std::string zip(sizes.size() * 64, '\0');
    // Taken before the directory is appended, because the end record must state where the
    // directory starts.
    const std::size_t centralOffset = zip.size();
    zip += central;
    // The ordinary end record suffices: the number of entries, the directory size and its offset
    // are small enough for its 16-bit and 32-bit fields.
    putLe(zip, 0x06054b50, 4);
    putLe(zip, 0, 2);
    putLe(zip, 0, 2);
    putLe(zip, sizes.size(), 2);
    putLe(zip, sizes.size(), 2);
    putLe(zip, central.size(), 4);
    putLe(zip, centralOffset, 4);
    putLe(zip, 0, 2);
    return zip;
}

} // namespace

TEST(Zip64, SizesFromTheZip64BlockAreReported)
{
    // The directory keeps 0xFFFFFFFF for these sizes; the real ones are in
    // the zip64 block, and read as 4 GiB - 1 they would cut the entries short.
    const std::string dir = testsupport::makeTempDir("zip64");
    // Neither size fits in 32 bits. Cut to 32 bits they would read as 1 GiB and 3 bytes, so a lost
    // upper half shows clearly.
    testsupport::writeFile(dir + "/big.zip", directoryClaiming({5ull << 30, (4ull << 30) + 3}));
    ZipReader reader;
    std::string error;
    ASSERT_TRUE(reader.open(dir + "/big.zip", error)) << error;
    ASSERT_EQ(reader.goToFirstEntry(), 0);
    ZipEntryInfo info;
    ASSERT_EQ(reader.entryInfo(info), 0);
    EXPECT_EQ(info.uncompressedSize, 5ull << 30);
    Zminizip z;
    EXPECT_EQ(z.getUncompressedSize(dir + "/big.zip"), static_cast<std::int64_t>((9ull << 30) + 3));
    std::vector<DblDecomCopyFileInfo> list;
    ASSERT_TRUE(z.makeDblDecomCopyFileInfo(dir + "/big.zip", "/from", "/to", list));
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[0].fileTotalBytes, static_cast<std::int64_t>(5ull << 30));
    EXPECT_EQ(list[1].fileTotalBytes, static_cast<std::int64_t>((4ull << 30) + 3));

    // Sizes an archive claims whose sum (or one of them) leaves 64 signed
    // bits: no total and no copy records, never a wrapped number.
    for (const auto& sizes : {std::vector<std::uint64_t> {1ull << 62, 1ull << 62, 1ull << 62},
                              std::vector<std::uint64_t> {1ull << 63}}) {
        testsupport::writeFile(dir + "/huge.zip", directoryClaiming(sizes));
        EXPECT_EQ(z.getUncompressedSize(dir + "/huge.zip"), -1);
        // Three sizes of 2^62 each fit a signed 64-bit number, so the copy list succeeds although
        // their sum does not fit. A single 2^63 does not fit by itself, so there the list fails
        // too.
        EXPECT_EQ(z.makeDblDecomCopyFileInfo(dir + "/huge.zip", "/from", "/to", list), sizes.size() > 1);
    }
}

TEST_F(Package, ManyFilesOfOneSplitArchiveAreAllWrittenWithTheirOwnContent)
{
    // More files than workers, in nested folders, some larger than one read
    // of the volumes; the set is split so reads cross volume ends.
    std::vector<std::string> files = kFiles;
    // The remainders by 6 and 4 spread the files over 12 folders. Every tenth file is over 1 MiB,
    // the others range from 3977 to 60643 bytes. Sizes and random seeds differ from file to file,
    // so content written to the wrong name changes the CRC.
    for (int i = 0; i < 60; ++i) {
        const std::string dir = "maps/r" + std::to_string(i % 6) + "/t" + std::to_string(i % 4);
        makeDirs(src + "/" + dir);
        const std::string name = dir + "/tile" + std::to_string(i) + (i % 2 ? ".bin" : ".txt");
        const std::int64_t size = i % 10 == 0 ? (1 << 20) + 4097 * i : 3000 + 977 * i;
        if (i % 2)
            writeRandomFile(src + "/" + name, size, 100 + i);
        else
            writeTextFile(src + "/" + name, size);
        files.push_back(name);
    }
    build(files, "Navi.bin", -1, -1, 4);
    Recorder recorder;
    const DownloadErrorInfo result = unzip(recorder);
    ASSERT_EQ(result.getState(), ArchiveStateSuccess) << result.getDetail();
    std::int64_t written = 0;
    for (const auto& f : files) {
        EXPECT_EQ(crc32OfFile(folder + f), crc32OfFile(src + "/" + f)) << f;
        written += fileSize(src + "/" + f);
    }
    EXPECT_EQ(recorder.progressBytes(), written);
}

// Unpacks the archive "pkg.zip" that `script` writes, checked against
// "Navi.bin" holding `named`.
DownloadErrorInfo unpackMadeBy(Package& p, const char* script, const std::string& named, Recorder& recorder)
{
    // The expected content exists just as a string, so its CRC is computed here with zlib instead
    // of being read from a source file.
    const auto crc = crc32(0L, reinterpret_cast<const Bytef*>(named.data()), static_cast<uInt>(named.size()));
    InfEntry e {"Navi.bin", static_cast<std::int64_t>(named.size()), static_cast<std::uint32_t>(crc), "pkg.zip", 1};
    p.inf = makeInf({e}, p.save);
    p.folder = packageFolder(p.inf, 0);
    makeDirs(p.folder);
    // EXPECT rather than ASSERT, because an ASSERT cannot be used in a function that returns a
    // value.
    EXPECT_EQ(python(script, {p.folder + "pkg.zip"}), 0);
    Zminizip wrapper;
    return wrapper.startUnZip(p.folder + "pkg.zip", p.folder, recorder.callback(), 0, p.inf);
}

// The first Navi.bin has 1500000 bytes, the last one 6. If both were written side by side the long
// one would tend to finish later and win, and a write over it without truncation would leave its
// tail.
TEST_F(Package, NameRepeatedInTheArchiveKeepsItsLastEntry)
{
    static const char* script = R"(
import sys, warnings, zipfile
warnings.simplefilter('ignore')
with zipfile.ZipFile(sys.argv[1], 'w', zipfile.ZIP_DEFLATED) as z:
    z.writestr('Navi.bin', b'first' * 300000)
    for i in range(20):
        z.writestr('other/f%d.txt' % i, (b'%d' % i) * 50000)
    z.writestr('Navi.bin', b'second')
)";
    Recorder recorder;
    const DownloadErrorInfo result = unpackMadeBy(*this, script, "second", recorder);
    EXPECT_EQ(result.getState(), ArchiveStateSuccess) << result.getDetail();
    EXPECT_EQ(testsupport::readFile(folder + "Navi.bin"), "second");
    EXPECT_EQ(testsupport::readFile(folder + "other/f7.txt"), std::string(50000, '7'));
}

// Entry 17 of 40 gets one flipped bit in the middle of its stored data, found by searching for its
// run of 200000 equal bytes. Navi.bin still matches the INF, so the job has to fail because of an
// entry the INF does not name.
TEST_F(Package, DamagedEntryAmongManyFailsTheJobAndLeavesNoPartOfIt)
{
    static const char* script = R"(
import sys, zipfile
with zipfile.ZipFile(sys.argv[1], 'w', zipfile.ZIP_STORED) as z:
    for i in range(40):
        z.writestr('part/f%02d.bin' % i, bytes([i]) * 200000)
    z.writestr('Navi.bin', b'n' * 10)
data = bytearray(open(sys.argv[1], 'rb').read())
at = data.find(bytes([17]) * 200000) + 100000
data[at] ^= 1
open(sys.argv[1], 'wb').write(data)
)";
    Recorder recorder;
    const DownloadErrorInfo result = unpackMadeBy(*this, script, std::string(10, 'n'), recorder);
    EXPECT_EQ(result.getState(), ArchiveStateOpenError);
    EXPECT_EQ(result.getDetail(), "ZIP_MODULE");
    EXPECT_FALSE(testsupport::fileExists(folder + "part/f17.bin"));
    EXPECT_FALSE(testsupport::fileExists(folder + "pkg.zip")); // a damaged download is fetched again
    for (int s : recorder.states())
        EXPECT_NE(s, ArchiveStateFinish);
}
