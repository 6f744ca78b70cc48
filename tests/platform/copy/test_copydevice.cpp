// What the copy's read-back really reads, and the folders workers make side
// by side: a read-back on a FUSE drive counts in the device's own reads, and
// a folder two workers make at once is no failure.
#include <gtest/gtest.h>

#include <zlib.h>

#include <QDir>
#include <QFile>

#include <filesystem>
#include <fstream>
#include <random>
#include <thread>

#include "foundation/Log.h"
#include "os/FileSync.h"
#include "os/drives/support/LoopDrive.h"
#include "platform/copy/CopyFileOps.h"
#include "testsupport/TestFiles.h"

namespace {

namespace fs = std::filesystem;

// Bytes the kernel has read from the block device (/sys/block/<dev>/stat).
std::uint64_t deviceReadBytes(const std::string& device)
{
    std::ifstream stat("/sys/block/" + fs::path(device).filename().string() + "/stat");
    std::uint64_t ios = 0, merges = 0, sectors = 0;
    stat >> ios >> merges >> sectors;
    return sectors * 512;
}

} // namespace

TEST(CopyDevice, ReadBackOnAFuseDriveComesFromTheDevice)
{
    std::string reason;
    auto drive = testsupport::LoopDrive::create(64, reason);
    if (!drive)
        GTEST_SKIP() << "no loop device: " << reason;
    ASSERT_TRUE(drive->makeExfat("COPYTEST"));
    if (!drive->mount())
        GTEST_SKIP() << "exFAT cannot be mounted through FUSE here";

    // Written through the file system: the device's cache holds the bytes.
    std::string bytes(4 << 20, '\0');
    std::mt19937 random(7);
    for (auto& b : bytes)
        b = static_cast<char>(random());
    const std::string path = drive->mountPoint() + "/map.dat";
    {
        std::ofstream out(path, std::ios::binary);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    }
    EXPECT_EQ(os::dropDeviceCache(drive->mountPoint()), 0);
    EXPECT_TRUE(CopyFileOps::real().readsReachDevice(drive->mountPoint()));

    const std::uint64_t before = deviceReadBytes(drive->device());
    uLong crc = crc32(0L, Z_NULL, 0);
    ASSERT_EQ(os::readFromDevice(path,
                                 [&](const void* data, std::size_t size) {
                                     crc = crc32_z(crc, static_cast<const Bytef*>(data), size);
                                     return true;
                                 }),
              0);
    EXPECT_EQ(crc, crc32_z(crc32(0L, Z_NULL, 0), reinterpret_cast<const Bytef*>(bytes.data()), bytes.size()));
    EXPECT_GE(deviceReadBytes(drive->device()) - before, bytes.size());
}

TEST(CopyDevice, AKernelFileSystemNeedsNoDeviceDrop)
{
    const std::string dir = testsupport::makeTempDir("kernelfs");
    EXPECT_EQ(os::dropDeviceCache(dir), 0);
    EXPECT_TRUE(CopyFileOps::real().readsReachDevice(dir));
    EXPECT_NE(os::dropDeviceCache(dir + "/missing"), 0);
}

TEST(CopyDevice, WorkersMakingTheSameFolderAtOnceAllSucceedWithoutAnError)
{
    const std::string logs = testsupport::makeTempDir("logs");
    setLogDirPath(QString::fromStdString(logs));
    const std::string root = testsupport::makeTempDir("drive");
    const CopyFileOps ops = CopyFileOps::real();
    for (int round = 0; round < 20; ++round) {
        const std::string folder = root + "/r" + std::to_string(round) + "/VELDRIX/region/deep";
        std::vector<std::thread> workers;
        std::atomic<int> made{0};
        for (int i = 0; i < 8; ++i)
            workers.emplace_back([&] { made += ops.makeFolder(folder) ? 1 : 0; });
        for (auto& w : workers)
            w.join();
        EXPECT_EQ(made.load(), 8);
        EXPECT_TRUE(fs::is_directory(folder));
    }
    for (const QString& name : QDir(QString::fromStdString(logs)).entryList(QDir::Files)) {
        QFile file(QDir(QString::fromStdString(logs)).filePath(name));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        EXPECT_FALSE(file.readAll().contains("Unable to create directory")) << name.toStdString();
    }
}
