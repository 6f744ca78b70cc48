#pragma once
// Formats a block device through UDisks2 on the system bus: the way an
// ordinary desktop user may format a stick (polkit decides, and may ask).
#include <QDBusConnection>
#include <QString>

#include <cstdint>
#include <string>

namespace storage {

class UDisksClient {
public:
    // The system bus by default; tests hand in a private bus.
    UDisksClient();
    explicit UDisksClient(const QDBusConnection& bus);

    // True when the bus has (or can start) the UDisks2 service.
    bool available() const;

    // Unmounts the block device's file system (if mounted), formats it with
    // `type` ("vfat", "exfat") and `label`, and mounts it again. The device
    // is named by its node and must still carry `kernelDeviceNumber` (dev_t)
    // at UDisks2, so that another device behind the same name is never
    // formatted. True once the format succeeded; `mountPoint` then holds the
    // new mount point, or is empty (with `error` set) when mounting failed. Each call
    // is bounded by `timeoutMs`. On failure `error` says why; a drive that
    // was unmounted for a format that then failed is mounted again, and
    // `mountPoint` says where (empty when that failed too).
    bool formatAndMount(const std::string& deviceNode, std::uint64_t kernelDeviceNumber, const std::string& type,
                        const std::string& label, int timeoutMs, std::string& mountPoint, std::string& error);

    // "/org/freedesktop/UDisks2/block_devices/" + the node's name, escaped
    // as UDisks2 does (every byte outside [A-Za-z0-9] becomes _xx).
    static QString objectPathForDevice(const std::string& deviceNode);

private:
    QDBusConnection mBus;
};

} // namespace storage
