// What the copy's read-back really reads, and the folders workers make side
// by side: a read-back counts in the device's own reads (one file on a FUSE
// drive, and a whole copy read back in one pass on exFAT and ext4), and a
// folder two workers make at once is no failure.
#include <gtest/gtest.h>

#include <zlib.h>

#include <QDir>
#include <QFile>

#include <filesystem>
#include <fstream>
#include <random>
#include <thread>

#include "events/HDownloadState.h"
#include "foundation/Log.h"
#include "os/FileSync.h"
#include "testsupport/LoopDrive.h"
#include "platform/copy/CopyFileOps.h"
#include "platform/copy/CopyService.h"
#include "support/CopyRecorder.h"
#include "support/DrivePackage.h"
#include "testsupport/TestFiles.h"

namespace {

namespace fs = std::filesystem;

// Bytes the kernel has read from the block device (/sys/block/<dev>/stat).
std::uint64_t deviceReadBytes(const std::string& device)
{
    // The statistics are found by the last path component, so /dev/loop3 is looked up as
    // /sys/block/loop3/stat.
    std::ifstream stat("/sys/block/" + fs::path(device).filename().string() + "/stat");
    std::uint64_t ios = 0, merges = 0, sectors = 0;
    stat >> ios >> merges >> sectors;
    // The third field counts sectors of 512 bytes whatever the device's own block size is, so 8
    // sectors mean 4096 bytes. The value is a running total, and callers compare two readings.
    return sectors * 512;
}

} // namespace

TEST(CopyDevice, ReadBackOnAFuseDriveComesFromTheDevice)
{
    auto drive = testsupport::LoopDrive::forTest(64, testsupport::DriveFormat::Exfat, "COPYTEST",
                                                 testsupport::DriveMount::WhereDriverPresent);
    if (!drive)
        return;

    // Written through the file system: the device's cache holds the bytes.
    std::string bytes(4 << 20, '\0');
    // A fixed seed gives the same bytes on each run, so a failure can be repeated.
    std::mt19937 random(7);
    for (auto& b : bytes)
        b = static_cast<char>(random());
    const std::string path = drive->mountPoint() + "/map.dat";
    {
        std::ofstream out(path, std::ios::binary);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    }
    // Must come before the first counter reading and the read-back: bytes still cached from the
    // write could be served without a device read, and the counter would not move.
    EXPECT_EQ(os::dropDeviceCache(drive->mountPoint()), 0);
    EXPECT_TRUE(CopyFileOps::real().readsReachDevice(drive->mountPoint()));

    const std::uint64_t before = deviceReadBytes(drive->device());
    uLong crc = crc32(0L, Z_NULL, 0);
    ASSERT_EQ(os::readFromDevice(path,
                                 [&](const void* data, std::size_t size) {
                                     // The CRC is carried from chunk to chunk, so the result does
                                     // not depend on how the reader splits the file. Returning
                                     // true asks for the next chunk.
                                     crc = crc32_z(crc, static_cast<const Bytef*>(data), size);
                                     return true;
                                 }),
              0);
    EXPECT_EQ(crc, crc32_z(crc32(0L, Z_NULL, 0), reinterpret_cast<const Bytef*>(bytes.data()), bytes.size()));
    // At least 4 MiB must have been read since the first reading. It is a lower bound because the
    // counter covers the whole device, including reads of metadata.
    EXPECT_GE(deviceReadBytes(drive->device()) - before, bytes.size());
}

namespace {

// Copies a few random files through the copy service onto the drive and
// checks that every byte copied was read again from the device itself.
void copyAndExpectReadBackFromTheDevice(testsupport::LoopDrive& drive)
{
    // A failed ASSERT leaves only this helper, not the test that called it.
    ASSERT_TRUE(CopyFileOps::real().readBackInOnePass(drive.mountPoint()));
    const std::string source = testsupport::makeTempDir("pkg");
    std::mt19937 random(11);
    std::vector<std::pair<std::string, std::string>> files;
    std::int64_t total = 0;
    for (int i = 0; i < 12; ++i) {
        // Sizes grow by 4093 bytes per file, from 1048576 for the first to 1093599 for the
        // twelfth, so most of them do not end on a block boundary.
        std::string bytes((1 << 20) + i * 4093, '\0');
        for (auto& b : bytes)
            b = static_cast<char>(random());
        const std::string name = "VELDRIX/map" + std::to_string(i) + ".dat";
        fs::create_directories(fs::path(source + "/" + name).parent_path());
        testsupport::writeFile(source + "/" + name, bytes);
        // The size has to be added before the next line moves the bytes into the list.
        total += static_cast<std::int64_t>(bytes.size());
        files.emplace_back(name, std::move(bytes));
    }
    copytest::writeVersionFile(source);

    const CopyService::Host host = copytest::drivePackageHost();
    // Declared before the service, which holds a pointer to it, so it is destroyed after the
    // service.
    CopyRecorder recorder;
    CopyService service(&recorder, host);
    // Read before the copy is set up, so the difference taken after the finish event covers the
    // whole run.
    const std::uint64_t before = deviceReadBytes(drive.device());
    service.initCopyService(source, drive.mountPoint(), total, false);
    CopyBlockInfo* block = service.newCopyBlockInfo();
    for (const auto& [name, bytes] : files) {
        // The expected CRC is computed from the bytes in memory, so it does not depend on reading
        // the source file.
        const auto crc = crc32_z(crc32(0L, Z_NULL, 0), reinterpret_cast<const Bytef*>(bytes.data()), bytes.size());
        ASSERT_TRUE(service.pushCopyFileInfo(block, source + "/" + name, drive.mountPoint() + "/" + name,
                                             static_cast<std::int64_t>(bytes.size()), crc, 0));
    }
    ASSERT_TRUE(service.requestCopyFiles(block, true));
    // The device counter is compared only after this event, since an earlier reading could miss
    // part of the read-back.
    ASSERT_TRUE(recorder.waitFor(FileCopyStateFinish, 1, std::chrono::seconds(120)));
    const auto events = recorder.events();
    EXPECT_EQ(events.back().name, std::string()) << "the copy was not verified on the device";
    // Every byte copied was read again from the device, not from a cache.
    EXPECT_GE(deviceReadBytes(drive.device()) - before, static_cast<std::uint64_t>(total));
    // The service is ended before the files are compared. That comparison uses ordinary reads and
    // checks content only; the counter above has already shown where the read-back came from.
    service.endCopyService();
    for (const auto& [name, bytes] : files)
        EXPECT_TRUE(testsupport::readFile(drive.mountPoint() + "/" + name) == bytes) << name;
}

} // namespace

TEST(CopyDevice, ACopyIsReadBackFromTheDeviceInOnePass)
{
    for (const std::string type : {"exfat", "ext4"}) {
        SCOPED_TRACE(type);
        auto drive = testsupport::LoopDrive::forTest(
            96, type == "exfat" ? testsupport::DriveFormat::Exfat : testsupport::DriveFormat::Ext4, "COPYTEST",
            testsupport::DriveMount::WhereDriverPresent);
        if (!drive)
            return;
        copyAndExpectReadBackFromTheDevice(*drive);
    }
}

TEST(CopyDevice, AKernelFileSystemNeedsNoDeviceDrop)
{
    const std::string dir = testsupport::makeTempDir("kernelfs");
    EXPECT_EQ(os::dropDeviceCache(dir), 0);
    EXPECT_TRUE(CopyFileOps::real().readsReachDevice(dir));
    EXPECT_TRUE(CopyFileOps::real().readBackInOnePass(dir));
    // A path that does not exist must give an error, which shows that the 0 for the existing
    // folder is not simply returned for any path.
    EXPECT_NE(os::dropDeviceCache(dir + "/missing"), 0);
}

TEST(CopyDevice, WorkersMakingTheSameFolderAtOnceAllSucceedWithoutAnError)
{
    const std::string logs = testsupport::makeTempDir("logs");
    // Logging is pointed at a fresh folder before the workers start, so the search at the end sees
    // what they logged.
    setLogDirPath(QString::fromStdString(logs));
    const std::string root = testsupport::makeTempDir("drive");
    const CopyFileOps ops = CopyFileOps::real();
    for (int round = 0; round < 20; ++round) {
        // The round number makes a new path each time, so four levels, such as r0, VELDRIX, region
        // and deep, are missing when the eight workers start and they can collide at each level.
        const std::string folder = root + "/r" + std::to_string(round) + "/VELDRIX/region/deep";
        std::vector<std::thread> workers;
        std::atomic<int> made{0};
        for (int i = 0; i < 8; ++i)
            workers.emplace_back([&] { int error = 0;
                // Each worker has its own error variable, while the success count is shared and
                // therefore atomic.
                made += ops.makeFolder(folder, error) ? 1 : 0; });
        // The threads hold references to this round's locals, so they must be joined before the
        // count is read and the locals go out of scope.
        for (auto& w : workers)
            w.join();
        EXPECT_EQ(made.load(), 8);
        EXPECT_TRUE(fs::is_directory(folder));
    }
    // Pending log lines have to reach the files first, or a logged error could be missed by the
    // search below.
    flushLog();
    for (const QString& name : QDir(QString::fromStdString(logs)).entryList(QDir::Files)) {
        QFile file(QDir(QString::fromStdString(logs)).filePath(name));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        // Losing the race must also be silent: makeFolder returning true is not enough if it
        // logged an error on the way.
        EXPECT_FALSE(file.readAll().contains("Unable to create directory")) << name.toStdString();
    }
}
