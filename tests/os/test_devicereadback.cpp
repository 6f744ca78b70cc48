// Writing to and reading back from the device, on real exFAT and ext4 loop
// drives: every length (block-aligned or not) and piece size reads the
// bytes written, and they come from the device, not from the pages the
// write left in the cache; a started writeback reaches the device without
// a flush.
#include <gtest/gtest.h>

#include <zlib.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <string>
#include <thread>

#include "os/FileSync.h"
#include "testsupport/LoopDrive.h"
#include "testsupport/TestFiles.h"

namespace {

using testsupport::DriveFormat;

std::uint64_t deviceReadBytes(const std::string& device)
{
    std::ifstream stat("/sys/block/" + std::filesystem::path(device).filename().string() + "/stat");
    std::uint64_t ios = 0, merges = 0, sectors = 0;
    stat >> ios >> merges >> sectors;
    return sectors * 512;
}

// Bytes the kernel has written to the block device.
std::uint64_t deviceWrittenBytes(const std::string& device)
{
    std::ifstream stat("/sys/block/" + std::filesystem::path(device).filename().string() + "/stat");
    std::uint64_t field[7] = {};
    for (auto& f : field)
        stat >> f;
    return field[6] * 512;
}

std::uint32_t crcOf(const std::string& bytes)
{
    return static_cast<std::uint32_t>(
        crc32_z(crc32(0L, Z_NULL, 0), reinterpret_cast<const Bytef*>(bytes.data()), bytes.size()));
}

// The drives of every test here: a FUSE one and a kernel one.
const struct {
    DriveFormat format;
    const char* name;
} kDrives[] = {{DriveFormat::Exfat, "exfat"}, {DriveFormat::Ext4, "ext4"}};

std::unique_ptr<testsupport::LoopDrive> mountedDrive(DriveFormat format)
{
    return testsupport::LoopDrive::forTest(64, format, "DEVICE", testsupport::DriveMount::WhereDriverPresent);
}

} // namespace

TEST(DeviceReadBack, EveryLengthAndPieceSizeReadsTheDevicesBytes)
{
    // Lengths around the 4 KiB block and the 1 MiB piece; a piece of
    // 1000 bytes cannot be read past the cache and is read through it.
    const std::size_t lengths[] = {1, 4095, 4097, (1u << 20) + 123, 3u << 20};
    const std::size_t pieces[] = {1u << 20, 64u << 10, 1000};
    for (const auto& d : kDrives) {
        SCOPED_TRACE(d.name);
        auto drive = mountedDrive(d.format);
        if (!drive)
            return;
        std::mt19937 random(5);
        for (const std::size_t length : lengths) {
            for (const std::size_t piece : pieces) {
                SCOPED_TRACE("length " + std::to_string(length) + ", piece " + std::to_string(piece));
                std::string bytes(length, '\0');
                for (auto& b : bytes)
                    b = static_cast<char>(random());
                const std::string path = drive->mountPoint() + "/map" + std::to_string(length) + "-"
                                         + std::to_string(piece) + ".dat";
                // Written through the file system: its pages are cached.
                testsupport::writeFile(path, bytes);
                const std::uint64_t before = deviceReadBytes(drive->device());
                std::string read;
                std::size_t largestPiece = 0;
                ASSERT_EQ(os::readFromDevice(
                              path,
                              [&](const void* data, std::size_t size) {
                                  read.append(static_cast<const char*>(data), size);
                                  largestPiece = std::max(largestPiece, size);
                                  return true;
                              },
                              piece),
                          0);
                EXPECT_EQ(read.size(), bytes.size());
                EXPECT_EQ(crcOf(read), crcOf(bytes));
                EXPECT_LE(largestPiece, piece);
                EXPECT_GE(deviceReadBytes(drive->device()) - before, static_cast<std::uint64_t>(length));
            }
        }
    }
}

TEST(DeviceWriteback, AStartedWritebackReachesTheDeviceWithoutAFlush)
{
    for (const auto& d : kDrives) {
        SCOPED_TRACE(d.name);
        auto drive = mountedDrive(d.format);
        if (!drive)
            return;
        const std::string path = drive->mountPoint() + "/map.dat";
        const std::size_t length = 8u << 20;
        ASSERT_EQ(os::syncFileSystem(drive->mountPoint()), 0);
        const std::uint64_t before = deviceWrittenBytes(drive->device());
        // Far below what makes the kernel write it out on its own soon.
        testsupport::writeFile(path, std::string(length, 'm'));
        ASSERT_EQ(os::startDriveWriteback(path), 0);
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (deviceWrittenBytes(drive->device()) - before < length && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        EXPECT_GE(deviceWrittenBytes(drive->device()) - before, length);
        EXPECT_EQ(os::startDriveWriteback(drive->mountPoint() + "/missing.dat"), ENOENT);
    }
}
