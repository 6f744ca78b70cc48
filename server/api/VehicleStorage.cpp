/*
 * Stateless lookups that turn a vehicle record's storage type and platform texts into a drive kind
 * and a file system; unknown or empty text gets a default.
 */
#include "server/api/VehicleStorage.h"

namespace vehicle {

DriveKind driveKindOf(const VehicleInfo& vehicle)
{
    const std::string& type = vehicle.type;
    // Only the start counts, and case matters: "SDHC" gives SdCard, "sd" falls through to None.
    if (type.rfind("SD", 0) == 0)
        return DriveKind::SdCard;
    if (type.rfind("USB", 0) == 0)
        return DriveKind::Usb;
    if (type.rfind("DVD", 0) == 0)
        return DriveKind::Dvd;
    return DriveKind::None;
}

std::string driveKindCode(DriveKind kind)
{
    switch (kind) {
    case DriveKind::SdCard:
        return "SD";
    case DriveKind::Usb:
        return "USB";
    case DriveKind::Dvd:
        return "DVD";
    case DriveKind::None:
        break;
    }
    return std::string();
}

std::string fileSystemOf(const VehicleInfo& vehicle)
{
    // The whole text must match, unlike the prefixes above: "130" gets FAT32.
    for (const char* platform : {"10", "13", "14", "15", "16", "19", "20"}) {
        if (vehicle.platform == platform)
            return "exFAT";
    }
    return "FAT32";
}

} // namespace vehicle
