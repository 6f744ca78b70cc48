#pragma once
// A block device held open while it is checked and written, so that what is
// checked is what is written: while the descriptor is open, the device
// number cannot pass to another medium (a removed card's disk stays held, a
// new one gets another number; a loop device cannot be bound to another
// image). A program that is to write the device is handed the descriptor
// itself (inheritedPath), never the node's name again.
#include <cstdint>
#include <string>

#include "os/drives/VolumeProbe.h"

namespace os::drives {

class OpenedDevice {
public:
    OpenedDevice() = default;
    ~OpenedDevice();
    OpenedDevice(const OpenedDevice&) = delete;
    OpenedDevice& operator=(const OpenedDevice&) = delete;

    // Opens the node for reading and writing, not exclusively (a format
    // program takes the device exclusively itself, which an exclusive
    // holder here would refuse). False with errno (ENOTBLK: no block
    // device) otherwise.
    bool open(const std::string& deviceNode, int& error);
    void close();

    bool isOpen() const { return mFd >= 0; }
    int descriptor() const { return mFd; }
    std::uint32_t major() const { return mMajor; }
    std::uint32_t minor() const { return mMinor; }
    // The size of the medium now in the device, in bytes.
    std::uint64_t sizeBytes() const { return mSize; }
    // The file system's type, label and UUID, read through this descriptor.
    bool probe(VolumeIdentity& out) const;
    // The name by which a child that inherited the descriptor opens this
    // same device: "/proc/self/fd/N".
    std::string inheritedPath() const;

private:
    int mFd = -1;
    std::uint32_t mMajor = 0;
    std::uint32_t mMinor = 0;
    std::uint64_t mSize = 0;
};

} // namespace os::drives
