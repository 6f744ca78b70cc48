// Drive knowledge of the storage service: listing, sizes and live detection.
#include "platform/storage/StorageService.h"

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstring>
#include <thread>
#include <vector>

#include "foundation/Log.h"
#include "events/IHPlatformListener.h"
#include "platform/storage/DriveChanges.h"

namespace {

// 1 GB here is 1,073,741,824 bytes, held as a double so that sizes keep their fraction: a stick of
// 8,000,000,000 bytes shows as about 7.45.
constexpr double kBytesPerGB = 1024.0 * 1024.0 * 1024.0;

// The mount point serves as both name and path, so lookups compare against it. Major and minor are
// packed into one deviceNumber, which tells this drive from another one mounted later at the same
// place.
StorageDeviceInfo recordOf(const os::drives::MountedVolume& v)
{
    StorageDeviceInfo info;
    info.volumeName = v.mountPoint;
    info.volumePath = v.mountPoint;
    info.volumeLabel = v.identity.label;
    info.fileSystemName = os::drives::fileSystemDisplayName(v.identity.type, v.identity.version);
    info.totalSize = static_cast<double>(v.totalBytes) / kBytesPerGB;
    info.freeSize = static_cast<double>(v.freeBytes) / kBytesPerGB;
    info.readOnly = v.block.readOnly || v.mountReadOnly;
    info.serialNumber = os::drives::serialFromUuid(v.identity.uuid);
    info.deviceNode = v.block.deviceNode;
    info.deviceNumber = StorageDeviceInfo::makeDeviceNumber(v.major, v.minor);
    info.deviceBytes = v.block.sizeBytes;
    return info;
}

void logDrive(const StorageDeviceInfo& info, const os::drives::MountedVolume& v)
{
    LOG_PRINT(LOG_INFO, "find removable drive %s", info.volumeName.c_str());
    LOG_PRINT(LOG_INFO, "  drive name: %s", info.volumeName.c_str());
    LOG_PRINT(LOG_INFO, "  device: %s (%u:%u)", info.deviceNode.c_str(), v.major, v.minor);
    LOG_PRINT(LOG_INFO, "  volume name: %s", info.volumeLabel.c_str());
    LOG_PRINT(LOG_INFO, "  volume serial number: %s", info.serialNumber.c_str());
    LOG_PRINT(LOG_INFO, "  file system name: %s", info.fileSystemName.c_str());
    LOG_PRINT(LOG_INFO, "  total size: %f GBytes (%llu)", info.totalSize,
             static_cast<unsigned long long>(v.totalBytes));
    LOG_PRINT(LOG_INFO, "  free size: %f GBytes (%llu)", info.freeSize,
             static_cast<unsigned long long>(v.freeBytes));
    LOG_PRINT(LOG_INFO, "  read only: %s", info.readOnly ? "true" : "false");
    LOG_PRINT(LOG_INFO, "diskserialNumber : [%s]", info.serialNumber.c_str());
}

} // namespace

StorageService::StorageService(IHPlatformListener* listener) : StorageService(listener, StorageOptions())
{
}

StorageService::StorageService(IHPlatformListener* listener, const StorageOptions& options)
    : mListener(listener), mOptions(options)
{
    LOG_PRINT(LOG_DEBUG, "StorageService Constructor");
    // The result is not checked, so a service whose watcher did not start can still list drives.
    // The start-up compare may call the listener before this constructor returns, so the listener
    // must be ready by then.
    if (mOptions.detect)
        detectMediaStart();
}

StorageService::~StorageService()
{
    // The watcher's callback uses this object's lock, list and listener, so it is stopped before
    // they are destroyed.
    mWatcher.stop();
}

bool StorageService::detectMediaStart()
{
    {
        // The baseline is taken before the watcher starts, so that drives already present are not
        // announced as inserts.
        StorageDeviceList now;
        scanRemovable(now, false);
        std::lock_guard<std::mutex> lock(mKnownMutex);
        mKnown = now;
    }
    int error = 0;
    if (!mWatcher.start([this] { onMountTableChanged(); }, error, mOptions.scan.mountInfoPath)) {
        LOG_PRINT(LOG_ERROR, "watching %s failed: %s", mOptions.scan.mountInfoPath.c_str(), strerror(error));
        return false;
    }
    LOG_PRINT(LOG_INFO, "watching %s", mOptions.scan.mountInfoPath.c_str());
    // A drive mounted between the first scan and the start of the watcher
    // raised no event: compare once more now that the watcher runs.
    onMountTableChanged();
    return true;
}

// Runs as the watcher's callback and once on the thread that called detectMediaStart. Because
// mKnown is compared and replaced under one lock, a change found by one run is not found again by
// the other.
void StorageService::onMountTableChanged()
{
    storage::DriveChanges changes;
    {
        // Scan and compare as one step, so an older scan never replaces a
        // newer one when the watcher and the start-up compare at once.
        std::lock_guard<std::mutex> lock(mKnownMutex);
        StorageDeviceList now;
        // A failed read must leave mKnown alone; the empty list would make every known drive look
        // removed.
        if (!scanRemovable(now, false))
            return;
        changes = storage::diffDrives(mKnown, now);
        mKnown = now;
    }
    // Only a tag for the log: the low 32 bits of this object's address, not used as a pointer
    // again.
    const unsigned watcher = static_cast<unsigned>(reinterpret_cast<std::uintptr_t>(this));
    // The lock is released by now, because report can sleep and calls the listener. Removals go
    // first, so if a mount point is in both lists, the old drive's removal is handled before the
    // new drive's insert.
    for (const auto& entry : changes.removed) {
        LOG_PRINT(LOG_INFO, "WM_APP_MEDIACHANGED driveName: %s, watcher: 0x%X, totalSize: %f",
                 entry.first.c_str(), watcher, 0.0);
        LOG_PRINT(LOG_INFO, "WM_APP_MEDIACHANGED USB REMOVE: %s", entry.first.c_str());
        report(entry.second, DriveRemoved);
    }
    for (const auto& entry : changes.inserted) {
        LOG_PRINT(LOG_INFO, "WM_APP_MEDIACHANGED driveName: %s, watcher: 0x%X, totalSize: %f",
                 entry.first.c_str(), watcher, entry.second.totalSize);
        if (entry.second.totalSize > 0) {
            LOG_PRINT(LOG_INFO, "WM_APP_MEDIACHANGED USB INSERT: %s", entry.first.c_str());
            report(entry.second, DriveInserted);
        }
    }
}

void StorageService::notifyMediaChanged(const std::string& drive, int& event)
{
    StorageDeviceInfo who;
    who.volumeName = drive;
    who.volumePath = drive;
    report(who, event);
}

void StorageService::report(const StorageDeviceInfo& drive, int event)
{
    if (drive.volumeName.empty() || !mListener)
        return;
    // The event carries only the drive's name and identity; receivers read
    // the full record with getRemovableDriveInfo.
    StorageDeviceInfo record;
    record.volumeName = drive.volumeName;
    record.volumePath = drive.volumeName;
    record.deviceNode = drive.deviceNode;
    record.deviceNumber = drive.deviceNumber;
    StorageDeviceList list{{drive.volumeName, record}};
    if (event == DriveInserted) {
        mListener->onDetectDriverInfo(list, event);
    } else if (event == DriveRemoved) {
        // A drive can drop out of the mount table briefly, for instance while it is remounted, so
        // it must be missing at every look. With the default of 30 ms the looks come at about 0,
        // 30 and 60 ms plus scan time, and the calling thread waits.
        for (int attempt = 0; attempt < 3; ++attempt) {
            if (attempt > 0)
                std::this_thread::sleep_for(std::chrono::milliseconds(mOptions.removalRecheckMs));
            StorageDeviceInfo current;
            const bool found = findRemovable(drive.volumeName, current, false);
            // The name alone is not enough: if device 8:17 has gone and 8:33 now sits at the same
            // mount point, the first was still removed. A number of 0 counts as unknown, and then
            // the name decides.
            if (found && (drive.deviceNumber == 0 || current.deviceNumber == drive.deviceNumber))
                return;  // still there
        }
        mListener->onDetectDriverInfo(list, event);
    }
}

// The drive lookups here all go through this scan. The list is cleared first, so it is empty after
// a failure. Detection passes logDrives as false, which keeps its repeated scans from logging
// every drive; a failed table read is logged either way.
bool StorageService::scanRemovable(StorageDeviceList& list, bool logDrives)
{
    list.clear();
    std::vector<os::drives::MountedVolume> volumes;
    int error = 0;
    if (!os::drives::scanMountedVolumes(mOptions.scan, volumes, error)) {
        LOG_PRINT(LOG_ERROR, "reading %s failed: %s", mOptions.scan.mountInfoPath.c_str(), strerror(error));
        return false;
    }
    for (const os::drives::MountedVolume& v : volumes) {
        if (!v.block.removable || v.systemDevice)
            continue;
        // A volume without known sizes is left out, while one that could not be probed stays
        // listed.
        if (!v.spaceKnown) {
            if (logDrives)
                LOG_PRINT(LOG_ERROR, "statvfs(%s) failed: %s", v.mountPoint.c_str(), strerror(v.spaceError));
            continue;
        }
        if (!v.probed && logDrives)
            LOG_PRINT(LOG_WARN, "volume of %s (%s) could not be probed", v.mountPoint.c_str(),
                     v.block.deviceNode.c_str());
        StorageDeviceInfo info = recordOf(v);
        if (logDrives)
            logDrive(info, v);
        list.emplace_back(info.volumeName, info);
    }
    std::sort(list.begin(), list.end(),
              [](const auto& a, const auto& b) { return a.first < b.first; });
    return true;
}

// The name must equal the mount point exactly: "/media/user/STICK/" with a trailing slash does not
// match "/media/user/STICK".
bool StorageService::findRemovable(const std::string& drive, StorageDeviceInfo& info, bool logDrives)
{
    StorageDeviceList list;
    scanRemovable(list, logDrives);
    for (const auto& entry : list) {
        if (entry.first == drive) {
            info = entry.second;
            return true;
        }
    }
    return false;
}

// Matching on the device number finds a drive even when it is mounted under another name. If it is
// mounted in several places, the first by name wins, as the list is sorted.
bool StorageService::findByDevice(std::uint64_t deviceNumber, StorageDeviceInfo& info)
{
    StorageDeviceList list;
    scanRemovable(list, true);
    for (const auto& entry : list) {
        if (entry.second.deviceNumber == deviceNumber) {
            info = entry.second;
            return true;
        }
    }
    return false;
}

void StorageService::getRemovableDriveInfo(StorageDeviceList& list)
{
    scanRemovable(list, true);
}

bool StorageService::getRemovableDriveInfo(std::string drive, StorageDeviceInfo* info)
{
    StorageDeviceInfo found;
    if (!info || !findRemovable(drive, found, true))
        return false;
    *info = found;
    return true;
}

// Reads the mount table afresh and considers all mounts, not just removable drives. With a stick
// at /media/user/STICK, the path /media/user/STICK/a.mp4 gives "/media/user/STICK".
std::string StorageService::driveOfPath(const std::string& path) const
{
    std::vector<os::drives::MountEntry> mounts;
    os::drives::MountEntry mount;
    int error = 0;
    if (!os::drives::readMountTable(mounts, error, mOptions.scan.mountInfoPath)
        || !os::drives::mountHoldingPath(mounts, path, mount))
        return std::string();
    return mount.mountPoint;
}

// Either pointer may be null when only one figure is wanted. Both results are zeroed first, so the
// early return leaves 0 and not an old value.
void StorageService::getFreeSpace(const std::string& path, double* total, double* free)
{
    if (total)
        *total = 0;
    if (free)
        *free = 0;
    const std::string drive = driveOfPath(path);
    std::uint64_t totalBytes = 0, freeBytes = 0;
    int error = 0;
    if (drive.empty() || !os::drives::volumeSpace(drive, totalBytes, freeBytes, error))
        return;
    if (total)
        *total = static_cast<double>(totalBytes) / kBytesPerGB;
    if (free)
        *free = static_cast<double>(freeBytes) / kBytesPerGB;
}
