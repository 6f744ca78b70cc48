#pragma once
// What a vehicle's head unit takes its update from: the kind of drive and
// the file system that drive must hold. The format, the checks before it
// and every text that names a drive kind or a file system ask here.
#include <string>

#include "server/api/VehicleInfo.h"

namespace vehicle {

enum class DriveKind { None, SdCard, Usb, Dvd };

// By the record's storage type: "SD…", "USB…", "DVD…"; None otherwise.
DriveKind driveKindOf(const VehicleInfo& vehicle);
// The kind's code as the server spells it ("SD", "USB", "DVD"; "" for None).
std::string driveKindCode(DriveKind kind);

// "exFAT" for the head units that read exFAT (platforms 10, 13, 14, 15, 16,
// 19 and 20), "FAT32" for every other.
std::string fileSystemOf(const VehicleInfo& vehicle);

} // namespace vehicle
