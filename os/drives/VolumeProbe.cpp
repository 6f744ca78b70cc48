/*
 * Finds out what file system a device carries, asking udev's database first and reading
 * superblocks through libblkid only when udev has no answer. Each source sits in a helper that
 * succeeds only with a non-empty type, and the public probes choose between them and change the
 * caller's identity only on success. The text functions at the end turn raw values into display
 * names, decimal serials and plain labels.
 */
#include "os/drives/VolumeProbe.h"

#include <blkid/blkid.h>
#include <libudev.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <charconv>
#include <memory>
#include <string_view>

namespace os::drives {

namespace {

// Hex digits, all of `text` and nothing else (no sign, no "0x").
bool readHex(std::string_view text, std::uint32_t& value)
{
    // from_chars stops at the first foreign character without an error, so the end is compared
    // too; otherwise "2G" would pass as 2.
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value, 16);
    return error == std::errc() && end == text.data() + text.size();
}

bool probeWithUdev(std::uint32_t major, std::uint32_t minor, VolumeIdentity& out)
{
    // Without a running udevd the database is empty or stale.
    if (access("/run/udev/control", F_OK) != 0)
        return false;
    std::unique_ptr<udev, decltype(&udev_unref)> u(udev_new(), &udev_unref);
    if (!u)
        return false;
    std::unique_ptr<udev_device, decltype(&udev_device_unref)> dev(
        udev_device_new_from_devnum(u.get(), 'b', makedev(major, minor)), &udev_device_unref);
    if (!dev)
        return false;
    auto prop = [&](const char* key) {
        const char* v = udev_device_get_property_value(dev.get(), key);
        return v ? std::string(v) : std::string();
    };
    const std::string type = prop("ID_FS_TYPE");
    if (type.empty())
        return false;
    out.type = type;
    out.version = prop("ID_FS_VERSION");
    // In ID_FS_LABEL udev replaces characters it deems unsafe, so the encoded form, from which the
    // original bytes can be restored, is preferred.
    const std::string encoded = prop("ID_FS_LABEL_ENC");
    out.label = encoded.empty() ? prop("ID_FS_LABEL") : decodeUdevEncoded(encoded);
    out.uuid = prop("ID_FS_UUID");
    return true;
}

bool probeWithBlkid(const std::string& deviceNode, VolumeIdentity& out)
{
    std::unique_ptr<blkid_struct_probe, decltype(&blkid_free_probe)> probe(
        blkid_new_probe_from_filename(deviceNode.c_str()), &blkid_free_probe);
    if (!probe)
        return false;
    blkid_probe_enable_superblocks(probe.get(), 1);
    blkid_probe_set_superblocks_flags(probe.get(), BLKID_SUBLKS_LABEL | BLKID_SUBLKS_UUID
                                                       | BLKID_SUBLKS_TYPE | BLKID_SUBLKS_VERSION);
    // Zero means that one file system was recognised. Nothing found, conflicting signatures and
    // read errors come back as other values and all count as no answer.
    if (blkid_do_safeprobe(probe.get()) != 0)
        return false;
    auto value = [&](const char* key) {
        const char* v = nullptr;
        size_t len = 0;
        if (blkid_probe_lookup_value(probe.get(), key, &v, &len) == 0 && v)
            return std::string(v, len > 0 && v[len - 1] == '\0' ? len - 1 : len);
        return std::string();
    };
    out.type = value("TYPE");
    if (out.type.empty())
        return false;
    out.version = value("VERSION");
    out.label = value("LABEL");
    out.uuid = value("UUID");
    return true;
}

bool probeTypeWithBlkid(const std::string& deviceNode, const std::vector<std::string>& types, VolumeIdentity& out)
{
    std::unique_ptr<blkid_struct_probe, decltype(&blkid_free_probe)> probe(
        blkid_new_probe_from_filename(deviceNode.c_str()), &blkid_free_probe);
    if (!probe)
        return false;
    std::vector<char*> names;
    // The array borrows the strings of types, so types must outlive the probe's use of it. The
    // filter takes non-const pointers and finds the end of the list by the closing null.
    for (const auto& type : types)
        names.push_back(const_cast<char*>(type.c_str()));
    names.push_back(nullptr);
    blkid_probe_enable_superblocks(probe.get(), 1);
    blkid_probe_set_superblocks_flags(probe.get(), BLKID_SUBLKS_TYPE | BLKID_SUBLKS_VERSION);
    if (blkid_probe_filter_superblocks_type(probe.get(), BLKID_FLTR_ONLYIN, names.data()) != 0
        || blkid_do_safeprobe(probe.get()) != 0)
        return false;
    const char* v = nullptr;
    size_t len = 0;
    if (blkid_probe_lookup_value(probe.get(), "TYPE", &v, &len) != 0 || !v || len <= 1)
        return false;
    out.type.assign(v, v[len - 1] == '\0' ? len - 1 : len);
    // The version is optional. Clearing it first keeps a value the caller had in there from
    // passing for this file system's version.
    out.version.clear();
    if (blkid_probe_lookup_value(probe.get(), "VERSION", &v, &len) == 0 && v && len > 0)
        out.version.assign(v, v[len - 1] == '\0' ? len - 1 : len);
    return true;
}

} // namespace

bool probeFileSystemType(std::uint32_t major, std::uint32_t minor, const std::string& deviceNode,
                         const std::vector<std::string>& types, VolumeIdentity& out)
{
    VolumeIdentity id;
    if (probeWithUdev(major, minor, id)) {
        // A type that udev knows is final: with "ext4" in the database and "vfat" and "exfat"
        // asked for, the answer is false without the device being read.
        if (std::find(types.begin(), types.end(), id.type) == types.end())
            return false;
        out.type = id.type;
        out.version = id.version;
        return true;
    }
    return probeTypeWithBlkid(deviceNode, types, out);
}

bool probeVolume(std::uint32_t major, std::uint32_t minor, const std::string& deviceNode,
                 VolumeIdentity& out)
{
    // A local identity is filled because probeWithBlkid can empty the type before it fails; out
    // keeps its contents when both sources fail.
    VolumeIdentity id;
    if (probeWithUdev(major, minor, id) || probeWithBlkid(deviceNode, id)) {
        out = id;
        return true;
    }
    return false;
}

std::string fileSystemDisplayName(const std::string& type, const std::string& version)
{
    if (type == "vfat" || type == "msdos") {
        if (version == "FAT32" || version == "FAT16" || version == "FAT12")
            return version;
        return "FAT";
    }
    if (type == "exfat")
        return "exFAT";
    if (type == "ntfs" || type == "ntfs3")
        return "NTFS";
    return type;
}

std::string serialFromUuid(const std::string& uuid)
{
    // FAT and exFAT show their 32-bit serial as XXXX-XXXX.
    if (uuid.size() != 9 || uuid[4] != '-')
        return uuid;
    std::uint32_t high = 0;
    std::uint32_t low = 0;
    if (!readHex(std::string_view(uuid).substr(0, 4), high) || !readHex(std::string_view(uuid).substr(5), low))
        return uuid;
    // "FF30-FF81" gives 0xFF30 and 0xFF81, joined to 0xFF30FF81, which is 4281401217. Four digits
    // keep each half within 16 bits, so the two cannot overlap.
    return std::to_string(high << 16 | low);
}

std::string decodeUdevEncoded(const std::string& text)
{
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        std::uint32_t byte = 0;
        // In "A\x20B" the backslash is at index 1 and the last digit at index 4, which must exist;
        // the four characters become one space, giving "A B". A cut-off escape or one without two
        // hex digits is copied as it stands.
        if (text[i] == '\\' && i + 3 < text.size() && text[i + 1] == 'x'
            && readHex(std::string_view(text).substr(i + 2, 2), byte)) {
            out.push_back(static_cast<char>(byte));
            i += 3;
            continue;
        }
        out.push_back(text[i]);
    }
    return out;
}

} // namespace os::drives
