#pragma once
// The program's one contact with removable drives: listing, live detection
// of inserts and removals, sizes, access checks, the disk type of the
// download folder, and formatting.
//
// A drive is named by its mount point ("/media/user/STICK"); its record
// also keeps the device node and number, by which it is recognised again.
// The drive that holds a path is the longest mount point that is a
// whole-component prefix of the path (driveOfPath).
//
// Events reach the listener on the service's own threads: inserts and
// removals on the mount watcher's thread, format states on the thread that
// called doFormat. A receiver that touches Qt objects queues the work to
// the GUI thread itself.
#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>

#include "foundation/StorageDeviceInfo.h"
#include "os/drives/MountWatcher.h"
#include "os/drives/OpenedDevice.h"
#include "os/drives/VolumeScan.h"

class IHPlatformListener;

struct StorageOptions {
    os::drives::ScanOptions scan;    // sysfs root, mount table, loop devices
    bool detect = true;              // watch the mount table from construction on
    bool useUDisks = true;           // format through UDisks2 when the bus offers it
    bool useCommand = true;          // else, as root, run mkfs directly
    int formatTimeoutMs = 300000;    // limit of every format step
    int finishDelayMs = 1000;        // pause before reporting a finished format
    int removalRecheckMs = 30;       // between the looks at a drive reported gone
    std::string mkfsVfat = "/usr/sbin/mkfs.vfat";
    std::string mkfsExfat = "/usr/sbin/mkfs.exfat";
    // Where this process's open files are listed before a format ("": the
    // system's own listing).
    std::string openFilesFolder;
};

class StorageService {
public:
    explicit StorageService(IHPlatformListener* listener);
    StorageService(IHPlatformListener* listener, const StorageOptions& options);
    ~StorageService();
    StorageService(const StorageService&) = delete;
    StorageService& operator=(const StorageService&) = delete;

    // Detection ------------------------------------------------------------
    // Takes the current drives as known and starts watching the mount table.
    bool detectMediaStart();
    // Reports an insert at once; a removal only when three reads,
    // 30 ms apart, no longer find the drive.
    void notifyMediaChanged(const std::string& drive, int& event);

    // Drive information ------------------------------------------------------
    // Replaces the list with every removable drive, sorted by drive name.
    void getRemovableDriveInfo(StorageDeviceList& list);
    // The removable drive named exactly `drive`; false leaves *info as it was.
    bool getRemovableDriveInfo(std::string drive, StorageDeviceInfo* info);
    // Total and free GB of the drive holding the path; both 0 when unknown.
    void getFreeSpace(const std::string& path, double* total, double* free);
    // The mount point holding an absolute path ("" when none).
    std::string driveOfPath(const std::string& path) const;

    // Access checks ----------------------------------------------------------
    // desiredAccess: 0x80000000 read, 0x40000000 write, 0x20000000 execute,
    // 0x10000000 all; checked with the effective ids.
    bool CanAccessFolder(std::string folder, std::uint32_t desiredAccess);
    // True when the folder is NOT readable and writable.
    bool getSecurityStatus(const std::string& folder);
    // True when the drive (mount point) accepts writes: neither its device
    // nor its mount is read-only.
    bool getWriteAccess(std::string drive);
    // Not getWriteAccess of the drive that holds the path.
    bool checkReadOnly(const std::string& text);
    bool getWriteAccessAndEnoughDriverSpace(const std::string& drive, double requiredGB);
    bool isRemovableDisk(const std::string& drive);
    // 1 solid-state (does not rotate), 0 otherwise, 2 no block device.
    int deviceInfo(const std::string& drive);
    int checkSsd(const std::string& folder);
    int isSsd();
    // Logs this program's open files below the target; closes nothing (the
    // caller stops its own services first). False when they cannot be listed.
    bool unLockFiles(const std::string& target);

    // Formatting -------------------------------------------------------------
    // Formats the drive of the list's first entry in its record's
    // fileSystemName. False when it stopped before a format attempt; true
    // once one was made. The outcome travels as onFormatState: 18 after the
    // drive was read again into *info, 19 not removable, 21 failed.
    bool doFormat(StorageDeviceList& list, StorageDeviceInfo* info);
    int getDefaultClusterSize(std::string fileSystemName, double totalGB);
    // The command form: mkfs of the removable drive named `drive`, as root.
    bool doCmdFormat(const std::string& drive, const std::string& fileSystemName, const std::string& clusterSize);
    void notifyFormatState(int& state);
    int getFormatClusterSize();

private:
    bool scanRemovable(StorageDeviceList& list, bool logDrives);
    bool findRemovable(const std::string& drive, StorageDeviceInfo& info, bool logDrives);
    bool findByDevice(std::uint64_t deviceNumber, StorageDeviceInfo& info);
    void onMountTableChanged();
    void report(const StorageDeviceInfo& drive, int event);
    bool formatWithUDisks(const StorageDeviceInfo& drive, const std::string& fileSystemName);
    bool formatWithCommand(const StorageDeviceInfo& drive, const std::string& fileSystemName, int clusterBytes);
    // Opens the drive's device and checks, on that descriptor, that it
    // still holds the chosen medium (device, serial, label, size). False,
    // with the device closed, otherwise.
    bool openChosenMedium(const StorageDeviceInfo& drive, os::drives::OpenedDevice& device);
    void remountAfterFormat(const StorageDeviceInfo& drive, const std::string& mountPoint, bool formatted,
                            const std::string& type);

    IHPlatformListener* mListener;
    StorageOptions mOptions;
    std::atomic<int> mDiskType{0};
    std::atomic<int> mFormatClusterSize{0};
    std::mutex mKnownMutex;
    StorageDeviceList mKnown;  // removable drives at the last change
    os::drives::MountWatcher mWatcher;
};
