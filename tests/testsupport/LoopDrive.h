#pragma once
// A real block device for tests: an image file attached as a loop device,
// formatted and mounted with the system's own tools, and always unmounted,
// detached and deleted again when the object goes.
#include <cstdint>
#include <memory>
#include <string>

namespace testsupport {

enum class DriveFormat { Exfat, Ext4, Fat32 };

// Whether a test's drive is mounted: not at all, or it must be (a failed
// mount is a fault), or where the system has the driver (FUSE drivers may
// be missing; the test is skipped without).
enum class DriveMount { No, Required, WhereDriverPresent };

class LoopDrive {
public:
    // A drive of `sizeMiB` formatted as `format` (with `label` where the
    // file system has one) and mounted as `mount` asks, for a GoogleTest
    // test. Where loop devices cannot be had (or the optional driver is
    // missing) it skips the test; where the format or a required mount
    // fails it fails the test. Null in both cases: the caller returns.
    static std::unique_ptr<LoopDrive> forTest(std::uint64_t sizeMiB, DriveFormat format, const std::string& label,
                                              DriveMount mount);

    // Creates a sparse image of `sizeMiB` and attaches it. Null, with the
    // reason in `skipReason`, where loop devices cannot be had. The image
    // and the mount point are in a fresh folder of the test's sandbox, or
    // in `folder` (a drive that stands for another program's).
    static std::unique_ptr<LoopDrive> create(std::uint64_t sizeMiB, std::string& skipReason,
                                             const std::string& folder = std::string());
    ~LoopDrive();

    // `clusterBytes` 0: mkfs.exfat's choice for the size.
    bool makeExfat(const std::string& label, unsigned clusterBytes = 0);
    bool makeExt4();
    bool makeFat32(const std::string& label);
    // Mounts at a fresh folder (exFAT and FAT through FUSE, ext4 in the
    // kernel). False where the driver is missing.
    bool mount();
    bool unmount();

    const std::string& device() const { return mDevice; }
    const std::string& image() const { return mImage; }
    const std::string& mountPoint() const { return mMountPoint; }
    std::uint32_t major() const { return mMajor; }
    std::uint32_t minor() const { return mMinor; }
    std::uint64_t deviceNumber() const { return (static_cast<std::uint64_t>(mMajor) << 32) | mMinor; }

    // The first `size` bytes of the image (the boot sector).
    std::string readImage(std::size_t size = 512) const;

private:
    LoopDrive() = default;
    std::string mImage;
    std::string mDevice;
    std::string mMountPoint;
    std::string mFsType;
    bool mMounted = false;
    std::uint32_t mMajor = 0;
    std::uint32_t mMinor = 0;
};

// Little-endian reads from a boot sector.
std::uint32_t le32(const std::string& bytes, std::size_t offset);
std::uint16_t le16(const std::string& bytes, std::size_t offset);

} // namespace testsupport
