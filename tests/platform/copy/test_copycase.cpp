// Names that differ only in upper and lower case, copied onto drives that do
// not tell them apart (exFAT, FAT32) and onto one that does (ext4): on the
// first two the copy is refused before the names collide, with the copy
// error naming the file, and nothing of the refused files is written.
#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <map>
#include <mutex>
#include <thread>

#include "events/HDownloadState.h"
#include "testsupport/LoopDrive.h"
#include "platform/copy/CopyService.h"
#include "platform/copy/FoldedNames.h"
#include "support/CopyRecorder.h"
#include "support/DrivePackage.h"
#include "testsupport/TestFiles.h"

namespace {

using namespace std::chrono_literals;
namespace fs = std::filesystem;

// What is on the drive, less what `before` lists (a FAT driver may show the
// volume label as an entry of its own).
std::vector<std::string> listDrive(const std::string& root, const std::vector<std::string>& before = {})
{
    std::vector<std::string> found;
    for (const auto& entry : fs::recursive_directory_iterator(root)) {
        const std::string name = fs::relative(entry.path(), root).string();
        if (std::find(before.begin(), before.end(), name) == before.end())
            found.push_back(name);
    }
    std::sort(found.begin(), found.end());
    return found;
}

} // namespace

TEST(FoldedNames, NamesCollideWhenTheyFoldAlikeWithoutBeingTheSame)
{
    struct Case {
        std::vector<std::string> names;
        bool collide;
        std::string first, second;
    };
    const std::vector<Case> cases = {
        {{"MAP/Navi.bin", "MAP/NAVI.BIN"}, true, "MAP/Navi.bin", "MAP/NAVI.BIN"},
        {{"Map/a.bin", "MAP/b.bin"}, true, "Map", "MAP"},                 // folders fold too
        {{"data/MAP", "data/map/x.bin"}, true, "data/MAP", "data/map"},   // a file and a folder
        {{"KARTE/Ökonomie.bin", "KARTE/öKONOMIE.BIN"}, true, "KARTE/Ökonomie.bin", "KARTE/öKONOMIE.BIN"},
        {{"KARTE/Straße.bin", "KARTE/STRASSE.BIN"}, false, "", ""},     // one character stays one
        {{"MAP/Navi.bin", "MAP/Navi.bin"}, false, "", ""},              // the same file once more
        {{"a/x.bin", "b/x.bin", "a/y.bin"}, false, "", ""},
    };
    const auto exfat = os::drives::NameRule::exfat(os::drives::defaultUpcaseTable(), "the default table");
    for (const auto& c : cases) {
        copynames::FoldedNames names;
        names.setRule(exfat);
        copynames::Collision collision;
        EXPECT_EQ(!names.claim(c.names, collision), c.collide) << c.names[0] << " " << c.names[1];
        if (c.collide) {
            EXPECT_EQ(collision.first, c.first);
            EXPECT_EQ(collision.second, c.second);
            EXPECT_EQ(collision.index, 1u);
        }
    }

    // Across batches; a refused batch claims nothing.
    copynames::FoldedNames names;
    names.setRule(exfat);
    copynames::Collision collision;
    ASSERT_TRUE(names.claim({"MAP/Navi.bin"}, collision));
    EXPECT_FALSE(names.claim({"new/one.bin", "map/navi.bin"}, collision));
    EXPECT_EQ(collision.first, "MAP");
    EXPECT_EQ(collision.second, "map");
    EXPECT_EQ(collision.index, 1u);
    EXPECT_TRUE(names.claim({"NEW/one.bin", "MAP/Navi.bin"}, collision)) << "new/ was not claimed";

    // A name the drive cannot hold is refused with its rule, before any
    // name of the batch is claimed.
    EXPECT_FALSE(names.claim({"ok/x.bin", "MAP/a:b.bin"}, collision));
    EXPECT_EQ(collision.second, "MAP/a:b.bin");
    EXPECT_EQ(collision.index, 1u);
    EXPECT_NE(collision.reason.find("':', which exFAT does not allow"), std::string::npos) << collision.reason;
    EXPECT_TRUE(names.claim({"OK/x.bin"}, collision));

    // Byte for byte elsewhere: only the same bytes are one name.
    copynames::FoldedNames exact;
    EXPECT_TRUE(exact.claim({"MAP/Navi.bin", "MAP/NAVI.BIN", "MAP/a:b.bin"}, collision));
    EXPECT_FALSE(exact.claim({"MAP/Navi.bin/x"}, collision)) << "a file is no folder";
}

namespace {

class CaseOnDrive : public ::testing::TestWithParam<testsupport::DriveFormat> {
protected:
    void SetUp() override
    {
        mDrive = testsupport::LoopDrive::forTest(64, GetParam(), "ORVCASE",
                                                 testsupport::DriveMount::WhereDriverPresent);
        if (!mDrive)
            return;
        fs::remove_all(mDrive->mountPoint() + "/lost+found");
        mBefore = listDrive(mDrive->mountPoint());
        mSource = testsupport::makeTempDir("pkg");
        copytest::writeVersionFile(mSource);
        mTimings.poll = 2ms;
        mTimings.retryDelay = 2ms;
        mService = std::make_unique<CopyService>(&mRecorder, copytest::drivePackageHost(), CopyFileOps::real(),
                                                 mTimings);
    }

    // A source file of `size` bytes of `fill`.
    std::int64_t source(const std::string& relative, char fill, std::size_t size)
    {
        fs::create_directories(fs::path(mSource + "/" + relative).parent_path());
        testsupport::writeFile(mSource + "/" + relative, std::string(size, fill));
        return static_cast<std::int64_t>(size);
    }

    // Queues one block of the files (relative source and drive names).
    bool queue(const std::vector<std::string>& names)
    {
        CopyBlockInfo* block = mService->newCopyBlockInfo();
        for (std::size_t i = 0; i < names.size(); ++i) {
            const std::int64_t size = static_cast<std::int64_t>(fs::file_size(mSource + "/" + names[i]));
            EXPECT_TRUE(mService->pushCopyFileInfo(block, mSource + "/" + names[i],
                                                   mDrive->mountPoint() + "/" + names[i], size, 0,
                                                   static_cast<int>(i)));
        }
        return mService->requestCopyFiles(block, true);
    }

    bool foldsCase() const { return GetParam() != testsupport::DriveFormat::Ext4; }

    std::unique_ptr<testsupport::LoopDrive> mDrive;
    std::vector<std::string> mBefore;
    std::string mSource;
    CopyTimings mTimings;
    CopyRecorder mRecorder;
    std::unique_ptr<CopyService> mService;
};

} // namespace

// Five workers would write both at once: on exFAT that used to leave one
// file with the other's bytes (or take the FUSE daemon down) and still end
// as finished.
TEST_P(CaseOnDrive, NamesOfOneBlockThatDifferOnlyInCase)
{
    if (!mDrive)
        return;
    struct Case {
        std::vector<std::string> names;
        std::string named; // by the copy error
    };
    const std::vector<Case> cases = {
        {{"MAP/Navi.bin", "MAP/NAVI.BIN"}, "NAVI.BIN"},
        {{"Map/Road.bin", "ROADS/a.bin", "MAP/Town.bin"}, "Town.bin"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.names.back());
        std::int64_t total = 0;
        char fill = 'a';
        for (const auto& name : c.names)
            total += source(name, fill++, 300 * 1024);
        mRecorder.clear();
        mService->initCopyService(mSource, mDrive->mountPoint(), total, false);
        if (!foldsCase()) {
            ASSERT_TRUE(queue(c.names));
            ASSERT_TRUE(mRecorder.waitFor(FileCopyStateFinish, 1, 60s));
            fill = 'a';
            for (const auto& name : c.names)
                EXPECT_TRUE(testsupport::readFile(mDrive->mountPoint() + "/" + name) == std::string(300 * 1024, fill++))
                    << name;
            ASSERT_TRUE(mService->waitUntilIdle(60s));
        } else {
            EXPECT_FALSE(queue(c.names));
            ASSERT_TRUE(mRecorder.waitFor(FileCopyStateCopyError, 1, 60s));
            ASSERT_TRUE(mService->waitUntilIdle(60s));
            EXPECT_TRUE(mService->isPaused());
            const auto events = mRecorder.events();
            const auto error = std::find_if(events.begin(), events.end(),
                                            [](const CopyEvent& e) { return e.state == FileCopyStateCopyError; });
            EXPECT_EQ(error->name, c.named);
            EXPECT_EQ(error->index, static_cast<int>(c.names.size()) - 1);
            EXPECT_EQ(listDrive(mDrive->mountPoint(), mBefore), std::vector<std::string>()) << "nothing written";

            // A resume tells it again; only a stop ends it, never as finished.
            mService->resumeCopyService();
            ASSERT_TRUE(mRecorder.waitFor(FileCopyStateCopyError, 2, 60s));
            ASSERT_TRUE(mService->waitUntilIdle(60s));
            EXPECT_TRUE(mService->isPaused());
            mService->stopCopyService();
            ASSERT_TRUE(mService->waitUntilIdle(60s));
            EXPECT_EQ(mRecorder.count(FileCopyStateFinish), 0);
            EXPECT_EQ(listDrive(mDrive->mountPoint(), mBefore), std::vector<std::string>());
        }
        for (const auto& name : listDrive(mDrive->mountPoint(), mBefore))
            fs::remove_all(mDrive->mountPoint() + "/" + name);
    }
}

// The blocks of a copy come one by one as the package is unpacked: a name
// that collides with one copied before is refused before it is written, and
// the file copied before keeps its bytes.
TEST_P(CaseOnDrive, ANameThatCollidesWithOneOfAnEarlierBlock)
{
    if (!mDrive || !foldsCase())
        return;
    const std::int64_t first = source("MAP/Navi.bin", 'f', 1000);
    const std::int64_t second = source("map/navi.bin", 's', 200 * 1024);
    const std::int64_t more = source("ROADS/a.bin", 'r', 4096);
    mService->initCopyService(mSource, mDrive->mountPoint(), first + second + more, false);
    ASSERT_TRUE(queue({"MAP/Navi.bin"}));
    // The first file is on the drive before the next block comes.
    for (const auto deadline = std::chrono::steady_clock::now() + 60s; mService->copiedFiles() < 1;) {
        ASSERT_LT(std::chrono::steady_clock::now(), deadline);
        std::this_thread::sleep_for(2ms);
    }
    EXPECT_FALSE(queue({"ROADS/a.bin", "map/navi.bin"}));
    ASSERT_TRUE(mRecorder.waitFor(FileCopyStateCopyError, 1, 60s));
    EXPECT_FALSE(queue({"ROADS/a.bin"})) << "nothing more is queued for a refused copy";
    ASSERT_TRUE(mService->waitUntilIdle(60s));
    EXPECT_TRUE(mService->isPaused());
    EXPECT_EQ(listDrive(mDrive->mountPoint(), mBefore), (std::vector<std::string>{"MAP", "MAP/Navi.bin"}));
    EXPECT_EQ(testsupport::readFile(mDrive->mountPoint() + "/MAP/Navi.bin"), std::string(1000, 'f'));
    mService->stopCopyService();
    EXPECT_EQ(mRecorder.count(FileCopyStateFinish), 0);
}

// The one read-back pass after the copy reads again only the files that
// read back wrong (copied again); a file that never reads back right is
// removed before the user is told, so that nothing wrong on the drive looks
// complete.
TEST_P(CaseOnDrive, APassReadsAgainOnlyWhatFailed)
{
    if (!mDrive)
        return;
    const std::vector<std::string> names = {"MAP/a.bin", "MAP/b.bin", "ROADS/c.bin"};
    std::int64_t total = 0;
    char fill = 'a';
    for (const auto& name : names)
        total += source(name, fill++, 200 * 1024);
    const std::string drive = mDrive->mountPoint();
    CopyFileOps ops = CopyFileOps::real();
    if (!ops.readBackInOnePass(drive))
        GTEST_SKIP() << "the device below this driver cannot be read back";
    // fusefat on its block device spins in the copy-again passes this case
    // forces (seen with fusefat 1.0 here); its one-pass road is the card
    // journey's.
    if (GetParam() == testsupport::DriveFormat::Fat32)
        GTEST_SKIP() << "fusefat does not keep up with repeated copy-again passes";
    for (const int badReads : {1, 1000}) {
        SCOPED_TRACE(badReads);
        std::mutex mutex;
        std::map<std::string, int> reads, writes;
        // a.bin reads back wrong `badReads` times.
        ops.deviceCrcAfterDrop = [&, read = CopyFileOps::real().deviceCrcAfterDrop](
                                     const std::string& path, std::uint32_t& crc, const CopyFileOps::Progress& progress) {
            int n = 0;
            {
                std::lock_guard<std::mutex> lock(mutex);
                n = ++reads[fs::relative(path, drive).string()];
            }
            const bool ok = read(path, crc, progress);
            if (path == drive + "/MAP/a.bin" && n <= badReads)
                crc ^= 1;
            return ok;
        };
        ops.copy = [&, copy = CopyFileOps::real().copy](const std::string& s, const std::string& d,
                                                        const CopyFileOps::Progress& p, CopyFileOps::Flush f,
                                                        int& error) {
            {
                std::lock_guard<std::mutex> lock(mutex);
                ++writes[fs::relative(d, drive).string()];
            }
            return copy(s, d, p, f, error);
        };
        mRecorder.clear();
        mService = std::make_unique<CopyService>(&mRecorder, copytest::drivePackageHost(), ops, mTimings);
        mService->initCopyService(mSource, drive, total, false);
        ASSERT_TRUE(queue(names));
        if (badReads == 1) {
            ASSERT_TRUE(mRecorder.waitFor(FileCopyStateFinish, 1, 60s));
            fill = 'a';
            for (const auto& name : names)
                EXPECT_TRUE(testsupport::readFile(drive + "/" + name) == std::string(200 * 1024, fill++)) << name;
            std::lock_guard<std::mutex> lock(mutex);
            EXPECT_EQ(writes["MAP/a.bin"], 2);
            EXPECT_EQ(reads["MAP/a.bin"], 2);
            EXPECT_EQ(writes["MAP/b.bin"], 1);
            EXPECT_EQ(reads["MAP/b.bin"], 1) << "a file read back good is not read again";
            EXPECT_EQ(reads["ROADS/c.bin"], 1);
        } else {
            ASSERT_TRUE(mRecorder.waitFor(FileCopyStateCopyError, 1, 60s));
            ASSERT_TRUE(mService->waitUntilIdle(60s));
            EXPECT_TRUE(mService->isPaused());
            const auto events = mRecorder.events();
            const auto error = std::find_if(events.begin(), events.end(),
                                            [](const CopyEvent& e) { return e.state == FileCopyStateCopyError; });
            EXPECT_EQ(error->name, "a.bin");
            EXPECT_FALSE(fs::exists(drive + "/MAP/a.bin")) << "not left looking complete";
            EXPECT_TRUE(testsupport::readFile(drive + "/MAP/b.bin") == std::string(200 * 1024, 'b'));
            std::lock_guard<std::mutex> lock(mutex);
            EXPECT_EQ(reads["MAP/a.bin"], mTimings.maxAttempts + 1);
            EXPECT_EQ(reads["MAP/b.bin"], 1);
            EXPECT_EQ(reads["ROADS/c.bin"], 1);
            mService->stopCopyService();
            ASSERT_TRUE(mService->waitUntilIdle(60s));
            EXPECT_EQ(mRecorder.count(FileCopyStateFinish), 0);
        }
        mService.reset();
        for (const auto& name : listDrive(drive, mBefore))
            fs::remove_all(drive + "/" + name);
    }
}

// Whether two names are one, and whether a name can be held, is the drive's
// own rule (exFAT's up-case table, FAT's long names, ext4's bytes): a copy
// it refuses is refused before a byte is written, at once, with the copy
// error naming the file; one it takes is copied whole.
TEST_P(CaseOnDrive, TheDrivesOwnRuleDecidesBeforeAByteIsWritten)
{
    if (!mDrive)
        return;
    const bool exfat = GetParam() == testsupport::DriveFormat::Exfat;
    const bool fat = GetParam() == testsupport::DriveFormat::Fat32;
    struct Case {
        std::vector<std::string> names;
        bool refused;
        std::string named; // by the copy error
    };
    // 310 characters below the drive: more than a FAT path holds.
    const std::string deep = "MAP/" + std::string(100, 'p') + "/" + std::string(100, 'q') + "/" + std::string(100, 'r');
    const std::vector<Case> cases = {
        // Apart on exFAT (Unicode's upper case of "ı" is "I", the table's is not);
        // this FAT driver writes ASCII names only.
        {{"MAP/ı.bin", "MAP/I.BIN"}, fat, "ı.bin"},
        {{"MAP/é.bin", "MAP/É.BIN"}, exfat || fat, fat ? "é.bin" : "É.BIN"},
        {{"MAP/ａ.bin", "MAP/Ａ.BIN"}, exfat || fat, fat ? "ａ.bin" : "Ａ.BIN"},
        {{"MAP/ok.bin", "MAP/a:b.bin"}, exfat || fat, "a:b.bin"},
        {{"MAP/ok.bin", "MAP/a?b.bin"}, exfat || fat, "a?b.bin"},
        {{"MAP/ok.bin", deep + "/f.bin"}, fat, "f.bin"},
    };
    std::atomic<int> copies{0};
    CopyFileOps ops = CopyFileOps::real();
    ops.copy = [&, copy = ops.copy](const std::string& s, const std::string& d, const CopyFileOps::Progress& p,
                                    CopyFileOps::Flush f, int& error) {
        ++copies;
        return copy(s, d, p, f, error);
    };
    mService = std::make_unique<CopyService>(&mRecorder, copytest::drivePackageHost(), ops, mTimings);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.names.back());
        std::int64_t total = 0;
        char fill = 'a';
        for (const auto& name : c.names)
            total += source(name, fill++, 64 * 1024);
        mRecorder.clear();
        copies = 0;
        mService->initCopyService(mSource, mDrive->mountPoint(), total, false);
        if (!c.refused) {
            ASSERT_TRUE(queue(c.names));
            ASSERT_TRUE(mRecorder.waitFor(FileCopyStateFinish, 1, 60s));
            fill = 'a';
            for (const auto& name : c.names)
                EXPECT_TRUE(testsupport::readFile(mDrive->mountPoint() + "/" + name) == std::string(64 * 1024, fill++))
                    << name;
            ASSERT_TRUE(mService->waitUntilIdle(60s));
        } else {
            EXPECT_FALSE(queue(c.names));
            ASSERT_TRUE(mRecorder.waitFor(FileCopyStateCopyError, 1, 60s));
            ASSERT_TRUE(mService->waitUntilIdle(60s));
            const auto events = mRecorder.events();
            const auto error = std::find_if(events.begin(), events.end(),
                                            [](const CopyEvent& e) { return e.state == FileCopyStateCopyError; });
            EXPECT_EQ(error->name, c.named);
            EXPECT_EQ(copies.load(), 0) << "no attempt at all";
            EXPECT_EQ(listDrive(mDrive->mountPoint(), mBefore), std::vector<std::string>()) << "nothing written";
            mService->stopCopyService();
            ASSERT_TRUE(mService->waitUntilIdle(60s));
            EXPECT_EQ(mRecorder.count(FileCopyStateFinish), 0);
        }
        for (const auto& name : listDrive(mDrive->mountPoint(), mBefore))
            fs::remove_all(mDrive->mountPoint() + "/" + name);
        fs::remove_all(mSource + "/MAP");
    }
}

INSTANTIATE_TEST_SUITE_P(Drives, CaseOnDrive,
                         ::testing::Values(testsupport::DriveFormat::Exfat, testsupport::DriveFormat::Fat32,
                                           testsupport::DriveFormat::Ext4),
                         [](const auto& info) {
                             switch (info.param) {
                             case testsupport::DriveFormat::Exfat: return std::string("Exfat");
                             case testsupport::DriveFormat::Fat32: return std::string("Fat32");
                             default: return std::string("Ext4");
                             }
                         });
