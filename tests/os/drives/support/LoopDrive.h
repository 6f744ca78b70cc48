#pragma once
// A real block device for tests: an image file attached as a loop device,
// formatted and mounted with the system's own tools, and always unmounted,
// detached and deleted again when the object goes.
#include <cstdint>
#include <memory>
#include <string>

namespace testsupport {

class LoopDrive {
public:
    // Creates a sparse image of `sizeMiB` and attaches it. Null, with the
    // reason in `skipReason`, where loop devices cannot be had.
    static std::unique_ptr<LoopDrive> create(std::uint64_t sizeMiB, std::string& skipReason);
    ~LoopDrive();

    bool makeExfat(const std::string& label);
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
