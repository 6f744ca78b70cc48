/*
 * Gives tests a block device of their own, backed by an image file. An object goes through
 * attaching, formatting and mounting in that order, since mounting picks its command by the file
 * system type that formatting noted. The destructor goes the way back: unmount, detach, delete the
 * image. The two readers at the end decode little-endian numbers from bytes such as readImage
 * returns.
 */
#include "LoopDrive.h"

#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>
#include <unistd.h>

#include "testsupport/TestFiles.h"

#include <gtest/gtest.h>
#include "os/drives/BlockDevice.h"
#include "os/drives/DriveAccess.h"
#include "os/drives/ProgramRun.h"

namespace testsupport {

namespace {

// True only for a program that started, exited and returned 0. The output is handed over on
// failure as well, which lets create put losetup's message into the skip reason.
bool run(const std::string& program, const std::vector<std::string>& args, std::string* output = nullptr)
{
    const os::drives::ProgramResult r = os::drives::runProgram(program, args, 30000);
    if (output)
        *output = r.output;
    return r.started && r.exited && r.exitStatus == 0;
}

} // namespace

std::unique_ptr<LoopDrive> LoopDrive::create(std::uint64_t sizeMiB, std::string& skipReason,
                                             const std::string& folder)
{
    if (!os::drives::isEffectiveRoot()) {
        skipReason = "loop devices need root";
        return nullptr;
    }
    std::unique_ptr<LoopDrive> d(new LoopDrive());
    const std::string dir = folder.empty() ? makeTempDir("loop") : folder;
    d->mImage = dir + "/drive.img";
    d->mMountPoint = dir + "/mnt";
    std::ofstream(d->mImage).close();
    // Extends the empty file to its full size without writing data: 64 MiB gives a length of
    // 67108864 bytes.
    if (truncate(d->mImage.c_str(), static_cast<off_t>(sizeMiB * 1024 * 1024)) != 0) {
        skipReason = "cannot create the image file";
        return nullptr;
    }
    std::string out;
    if (!run("/usr/sbin/losetup", {"-f", "--show", d->mImage}, &out)) {
        skipReason = "losetup failed: " + out;
        return nullptr;
    }
    // losetup ends its answer with a newline; "/dev/loop3\n" has to become "/dev/loop3" before it
    // serves as a path.
    while (!out.empty() && (out.back() == '\n' || out.back() == ' '))
        out.pop_back();
    d->mDevice = out;
    if (!os::drives::deviceNumberOfNode(d->mDevice, d->mMajor, d->mMinor)) {
        skipReason = "no block device " + d->mDevice;
        return nullptr;  // the destructor detaches it
    }
    return d;
}

// A null result comes with a skip or a failure already recorded, so the caller only has to return.
// A missing loop device skips and a failed format fails the test; a failed mount does either,
// depending on `mount`.
std::unique_ptr<LoopDrive> LoopDrive::forTest(std::uint64_t sizeMiB, DriveFormat format, const std::string& label,
                                              DriveMount mount)
{
    // GoogleTest's skip and fatal failure return from the function they
    // stand in; these return to here.
    const auto skip = [](const std::string& why) { GTEST_SKIP() << why; };
    const auto fail = [](const std::string& why) { FAIL() << why; };
    std::string reason;
    std::unique_ptr<LoopDrive> drive = create(sizeMiB, reason);
    if (!drive) {
        skip("no loop device: " + reason);
        return nullptr;
    }
    const char* name = format == DriveFormat::Exfat ? "exFAT" : format == DriveFormat::Ext4 ? "ext4" : "FAT32";
    // The label is not used for ext4.
    const bool made = format == DriveFormat::Exfat ? drive->makeExfat(label)
        : format == DriveFormat::Ext4              ? drive->makeExt4()
                                                   : drive->makeFat32(label);
    if (!made) {
        fail("cannot format " + drive->device() + " as " + name);
        return nullptr;
    }
    if (mount == DriveMount::No || drive->mount())
        return drive;
    if (mount == DriveMount::Required) {
        fail(std::string("cannot mount the ") + name + " drive " + drive->device());
        return nullptr;
    }
    skip(std::string(name) + " cannot be mounted here (its driver is missing)");
    return nullptr;
}

LoopDrive::~LoopDrive()
{
    // Comes before the detach, as a mounted file system keeps the loop device in use.
    unmount();
    // Only while the device still holds an image of this test's: a device
    // detached meanwhile may be another program's by now.
    if (!mDevice.empty()) {
        // "/dev/loop3" gives "loop3", whose sysfs entry names the file behind the device. With
        // nothing attached that entry is missing and `backing` stays empty.
        const std::string name = std::filesystem::path(mDevice).filename().string();
        std::string backing;
        std::getline(std::ifstream("/sys/block/" + name + "/loop/backing_file"), backing);
        std::error_code ec;
        // Both paths are resolved first, since a symbolic link in the temporary path would spoil
        // the comparison with the kernel's. The slash at the end keeps a sandbox "/tmp/a" from
        // matching "/tmp/ab/drive.img".
        const std::string image = std::filesystem::weakly_canonical(mImage, ec).string();
        const std::string sandbox = std::filesystem::weakly_canonical(sandboxRoot(), ec).string() + "/";
        if (backing == image || (!backing.empty() && backing.rfind(sandbox, 0) == 0))
            run("/usr/sbin/losetup", {"-d", mDevice});
    }
    if (!mImage.empty())
        unlink(mImage.c_str());
}

// A `clusterBytes` of 0 leaves the cluster size to mkfs.exfat.
bool LoopDrive::makeExfat(const std::string& label, unsigned clusterBytes)
{
    mFsType = "exfat";
    std::vector<std::string> args = {"-L", label};
    if (clusterBytes > 0)
        args.insert(args.end(), {"-c", std::to_string(clusterBytes)});
    args.push_back(mDevice);
    return run("/usr/sbin/mkfs.exfat", args);
}

bool LoopDrive::makeExt4()
{
    mFsType = "ext4";
    return run("/usr/sbin/mkfs.ext4", {"-q", "-F", mDevice});
}

// Without "-F 32" mkfs.vfat would choose the FAT width by the size of the drive.
bool LoopDrive::makeFat32(const std::string& label)
{
    mFsType = "vfat";
    return run("/usr/sbin/mkfs.vfat", {"-F", "32", "-n", label, mDevice});
}

bool LoopDrive::mount()
{
    if (mMounted)
        return true;
    // An error here is not reported by itself; it shows as a failed mount.
    std::error_code ec;
    std::filesystem::create_directories(mMountPoint, ec);
    // exFAT and FAT through FUSE, as the program mounts them where the
    // kernel has no driver (this kernel may have none of its own).
    std::string program;
    std::vector<std::string> args;
    if (os::drives::fuseMountCommand(mFsType, mDevice, mMountPoint, program, args))
        mMounted = run(program, args);
    else if (mFsType == "exfat" || mFsType == "vfat")
        mMounted = false;
    else
        mMounted = run("/usr/bin/mount", {"-t", mFsType, mDevice, mMountPoint});
    return mMounted;
}

// Does nothing when not mounted, so a test may unmount early and leave the rest to the destructor.
bool LoopDrive::unmount()
{
    if (!mMounted)
        return true;
    // A lazy detach as the last resort, so teardown never leaves a mount.
    if (!run("/usr/bin/umount", {mMountPoint}))
        run("/usr/bin/umount", {"-l", mMountPoint});
    mMounted = false;
    return true;
}

// Reads the start of the image file, not the device: what the file system has not written out yet
// is missing. A file shorter than `size` gives a shorter string, an unreadable one an empty
// string.
std::string LoopDrive::readImage(std::size_t size) const
{
    std::ifstream in(mImage, std::ios::binary);
    std::string bytes(size, '\0');
    in.read(&bytes[0], static_cast<std::streamsize>(size));
    bytes.resize(static_cast<std::size_t>(in.gcount()));
    return bytes;
}

// The bytes 78 56 34 12 (hex) give 0x12345678. The casts to unsigned char keep a byte from 0x80 up
// from being sign-extended over the higher ones. The caller makes sure that o + 3 lies within `b`.
std::uint32_t le32(const std::string& b, std::size_t o)
{
    return static_cast<std::uint32_t>(static_cast<unsigned char>(b[o]))
           | static_cast<std::uint32_t>(static_cast<unsigned char>(b[o + 1])) << 8
           | static_cast<std::uint32_t>(static_cast<unsigned char>(b[o + 2])) << 16
           | static_cast<std::uint32_t>(static_cast<unsigned char>(b[o + 3])) << 24;
}

// The bytes 55 AA (hex) give 0xAA55; o + 1 must lie within `b`.
std::uint16_t le16(const std::string& b, std::size_t o)
{
    return static_cast<std::uint16_t>(static_cast<unsigned char>(b[o])
                                      | static_cast<unsigned char>(b[o + 1]) << 8);
}

} // namespace testsupport
