/*
 * Takes the difference of two drive lists in both directions, matching entries by device number
 * together with volume name and by nothing else, not even the first half of the list entry. A
 * device whose name changed therefore appears in both results, which keep the order of their
 * source lists.
 */
#include "platform/storage/DriveChanges.h"

namespace storage {

namespace {

bool sameDrive(const StorageDeviceInfo& a, const StorageDeviceInfo& b)
{
    return a.deviceNumber == b.deviceNumber && a.volumeName == b.volumeName;
}

bool contains(const StorageDeviceList& list, const StorageDeviceInfo& info)
{
    for (const auto& entry : list) {
        if (sameDrive(entry.second, info))
            return true;
    }
    return false;
}

} // namespace

DriveChanges diffDrives(const StorageDeviceList& before, const StorageDeviceList& after)
{
    DriveChanges changes;
    for (const auto& entry : before) {
        if (!contains(after, entry.second))
            changes.removed.push_back(entry);
    }
    for (const auto& entry : after) {
        if (!contains(before, entry.second))
            changes.inserted.push_back(entry);
    }
    return changes;
}

} // namespace storage
