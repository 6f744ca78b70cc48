#pragma once
// What changed between two readings of the removable drives.
#include "foundation/StorageDeviceInfo.h"

namespace storage {

struct DriveChanges {
    StorageDeviceList removed;   // in the old reading, gone or moved to another mount point
    StorageDeviceList inserted;  // new in the new reading, or moved here
};

// Compares by device identity (device number): a device that stays mounted
// at the same place is no change; one that moved is a removal of the old
// name and an insert of the new one.
DriveChanges diffDrives(const StorageDeviceList& before, const StorageDeviceList& after);

} // namespace storage
