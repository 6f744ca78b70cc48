// Formatting of the storage service: UDisks2 for an ordinary user, mkfs run
// directly when the program is root.
#include <chrono>
#include <cstring>
#include <thread>
#include <vector>

#include "foundation/Log.h"
#include "os/Files.h"
#include "os/drives/BlockDevice.h"
#include "os/drives/DriveAccess.h"
#include "os/drives/MountTable.h"
#include "os/drives/OpenedDevice.h"
#include "os/drives/ProgramRun.h"
#include "os/drives/VolumeProbe.h"
#include "os/drives/VolumeScan.h"
#include "events/IHPlatformListener.h"
#include "platform/storage/ClusterSizes.h"
#include "platform/storage/StorageService.h"
#include "platform/storage/UDisksClient.h"
#include "platform/storage/VolumeLabels.h"

namespace {

// These values reach the listener through onFormatState(): 18 for a finished format, 19 for a
// drive that is not removable and 21 for the other failures.
constexpr int kFormatFinish = 18;
constexpr int kFormatNotRemovable = 19;
constexpr int kFormatError = 21;
constexpr int kMountTimeoutMs = 60000;

// The mkfs / UDisks2 type of a file system name; empty when unsupported.
std::string formatType(const std::string& fileSystemName)
{
    // Both FAT widths share one type, so the type alone does not tell them apart;
    // formatWithCommand() separates them with its -F argument.
    if (fileSystemName == "FAT32" || fileSystemName == "FAT16")
        return "vfat";
    if (fileSystemName == "exFAT")
        return "exfat";
    // NTFS is reachable through UDisks2 alone, as formatWithCommand() has no mkfs for it and
    // refuses the name.
    if (fileSystemName == "NTFS")
        return "ntfs";
    return std::string();
}

// Whether a medium of that serial, label and size (bytes) is the one the
// user chose. The device alone does not tell: a card swapped in the same
// reader slot keeps the node, the number and the mount point. Its file
// system's serial, its label and its size tell the media apart.
bool sameMedium(const StorageDeviceInfo& chosen, const std::string& serial, const std::string& label,
                std::uint64_t bytes)
{
    // All three values must agree, and a chosen size of 0 matches nothing, not even another 0: a
    // medium whose size was not known when it was chosen cannot be recognized again. Two blank
    // cards without serial and label are told apart by size alone.
    return serial == chosen.serialNumber && label == chosen.volumeLabel && chosen.deviceBytes != 0
           && bytes == chosen.deviceBytes;
}

std::string oneLine(std::string text)
{
    for (char& c : text) {
        if (c == '\n' || c == '\r')
            c = ' ';
    }
    return text;
}

} // namespace

int StorageService::getFormatClusterSize()
{
    return mFormatClusterSize;
}

int StorageService::getDefaultClusterSize(std::string fileSystemName, double totalGB)
{
    LOG_PRINT(LOG_INFO, "volumeFileSystem: %s, volumeTotalSize: %f GBytes (%f)",
             fileSystemName.c_str(), totalGB, totalGB * 1024.0 * 1024.0 * 1024.0);
    return storage::defaultClusterSize(fileSystemName, totalGB);
}

void StorageService::notifyFormatState(int& state)
{
    // The wait blocks the calling thread and applies to success only; failures are reported at
    // once.
    if (state == kFormatFinish && mOptions.finishDelayMs > 0)
        std::this_thread::sleep_for(std::chrono::milliseconds(mOptions.finishDelayMs));
    if (mListener)
        mListener->onFormatState(state);
}

// Runs its checks in order before the drive is touched: the list, the removable drive, the same
// device, the same medium, the open files, a usable route and a valid cluster size. Each early
// exit tells the listener its state and returns false. A new check belongs before the two format
// calls, since the medium may be changed from there on.
bool StorageService::doFormat(StorageDeviceList& list, StorageDeviceInfo* info)
{
    // Starts as the error code, so an exit that sets nothing reports 21. Only the removable check
    // changes it to 19, and only a drive found again after the format turns it into 18.
    int state = kFormatError;
    if (list.empty()) {
        LOG_PRINT(LOG_ERROR, "doFormat removal drive info vector size is zero");
        if (mListener)
            mListener->onFormatState(state);
        return false;
    }
    // Cleared so that getFormatClusterSize() does not go on giving the size of the previous format
    // when a check below ends this one.
    mFormatClusterSize = 0;
    // Only the first entry of the list is formatted; further ones are ignored. The entry is
    // copied, and name refers to the copy, so both stay valid whatever happens to the list.
    const StorageDeviceInfo chosen = list.front().second;
    const std::string& name = chosen.volumeName;
    LOG_PRINT(LOG_INFO, "volumeName: %s, volumePath: %s", chosen.volumeName.c_str(), chosen.volumePath.c_str());
    LOG_PRINT(LOG_INFO, "volumeLabel: %s, fileSystemName: %s", chosen.volumeLabel.c_str(),
             chosen.fileSystemName.c_str());
    LOG_PRINT(LOG_INFO, "totalSize: %f, freeSize: %f, readOnly: %d", chosen.totalSize, chosen.freeSize,
             chosen.readOnly ? 1 : 0);

    StorageDeviceInfo current;
    if (!isRemovableDisk(name) || !findRemovable(name, current, false)) {
        LOG_PRINT(LOG_ERROR, "%s isn't removale disk", name.c_str());
        state = kFormatNotRemovable;
        if (mListener)
            mListener->onFormatState(state);
        return false;
    }
    // Only the device the user chose: the same device must still be there.
    if (chosen.deviceNumber == 0 || current.deviceNumber != chosen.deviceNumber
        || (!chosen.deviceNode.empty() && current.deviceNode != chosen.deviceNode)) {
        LOG_PRINT(LOG_ERROR, "%s is no longer the chosen device (%s)", name.c_str(), current.deviceNode.c_str());
        if (mListener)
            mListener->onFormatState(state);
        return false;
    }
    // This compares the fresh reading of the drive with the user's choice. openChosenMedium()
    // repeats the comparison on the opened device, because the medium can still be changed after
    // this point.
    if (!sameMedium(chosen, current.serialNumber, current.volumeLabel, current.deviceBytes)) {
        LOG_PRINT(LOG_ERROR,
                  "%s holds another medium than the chosen one: serial %s, label \"%s\", %llu bytes where %s, "
                  "\"%s\", %llu bytes were chosen; nothing is formatted",
                  name.c_str(), current.serialNumber.c_str(), current.volumeLabel.c_str(),
                  static_cast<unsigned long long>(current.deviceBytes), chosen.serialNumber.c_str(),
                  chosen.volumeLabel.c_str(), static_cast<unsigned long long>(chosen.deviceBytes));
        if (mListener)
            mListener->onFormatState(state);
        return false;
    }
    if (!unLockFiles(name)) {
        LOG_PRINT(LOG_ERROR, "%s unlock is failed.", name.c_str());
        if (mListener)
            mListener->onFormatState(state);
        return false;
    }
    storage::UDisksClient udisks;
    // Both routes can be open at once, for root with UDisks2 on the bus. UDisks2 then goes first
    // and mkfs is tried only if it fails.
    const bool viaUDisks = mOptions.useUDisks && udisks.available();
    const bool viaCommand = mOptions.useCommand && os::drives::isEffectiveRoot();
    if (!viaUDisks && !viaCommand) {
        LOG_PRINT(LOG_ERROR, "%s cannot be formatted: UDisks2 is not on the system bus and the program is not root",
                 name.c_str());
        if (mListener)
            mListener->onFormatState(state);
        return false;
    }

    // The file system is the one the user saw, the size the one read just now. FAT32 at 14.9 GB
    // reaches the 8 GiB row and gets 8192. FAT32 at 58 GB is above its 32 GiB limit and gets 0,
    // which is no key of the table, so the format ends below.
    mFormatClusterSize = getDefaultClusterSize(chosen.fileSystemName, current.totalSize);
    LOG_PRINT(LOG_INFO, "mFormatClusterSize: %d", mFormatClusterSize.load());
    const auto& table = storage::clusterSizeTable();
    if (table.find(mFormatClusterSize) == table.end()) {
        LOG_PRINT(LOG_ERROR, "%s mFormatClusterSize is invalid: %d", name.c_str(), mFormatClusterSize.load());
        notifyFormatState(state);
        return false;
    }

    bool formatted = false;
    if (viaUDisks) {
        // The cluster size is not handed to this route, yet it had to pass the table check to get
        // here. It takes effect only with mkfs.
        formatted = formatWithUDisks(current, chosen.fileSystemName);
        if (!formatted)
            LOG_PRINT(LOG_ERROR, "%s UDisks2 format failed", name.c_str());
    }
    if (!formatted && viaCommand) {
        formatted = formatWithCommand(current, chosen.fileSystemName, mFormatClusterSize);
        if (!formatted)
            LOG_PRINT(LOG_ERROR, "%s doCmdFormat() fail", name.c_str());
    }

    if (formatted) {
        // The mount point may have changed: find the drive by its device.
        // A drive that cannot be found again is no finished format: there
        // is no drive record to report.
        StorageDeviceInfo fresh;
        if (findByDevice(current.deviceNumber, fresh)) {
            if (info)
                *info = fresh;
            LOG_PRINT(LOG_INFO, "Update Volume Information Drive: %s", fresh.volumeName.c_str());
            state = kFormatFinish;
        } else {
            LOG_PRINT(LOG_ERROR, "Can not find Drive: %s", name.c_str());
        }
    }
    notifyFormatState(state);
    // True says that a format was tried, not that it worked. The outcome is in the state given to
    // the listener, and info is filled only together with state 18.
    return true;
}

bool StorageService::formatWithUDisks(const StorageDeviceInfo& drive, const std::string& fileSystemName)
{
    const std::string type = formatType(fileSystemName);
    if (type.empty()) {
        LOG_PRINT(LOG_ERROR, "file system %s is not supported", fileSystemName.c_str());
        return false;
    }
    // Held open through the format: the device number cannot pass to
    // another medium meanwhile.
    os::drives::OpenedDevice device;
    if (!openChosenMedium(drive, device)) {
        LOG_PRINT(LOG_ERROR, "%s is not the chosen medium in %s any more: not formatted", drive.volumeName.c_str(),
                  drive.deviceNode.c_str());
        return false;
    }
    // The old label is carried over in the form the new file system can hold, so the drive keeps
    // its name.
    const std::string label = storage::labelForFormat(fileSystemName, drive.volumeLabel);
    storage::UDisksClient udisks;
    std::string mountPoint, error;
    const bool ok = udisks.formatAndMount(
        drive.deviceNode, os::drives::kernelDeviceNumber(drive.deviceMajor(), drive.deviceMinor()), type, label,
        mOptions.formatTimeoutMs, mountPoint, error);
    if (!ok) {
        LOG_PRINT(LOG_ERROR, "UDisks2 could not format %s: %s", drive.deviceNode.c_str(), error.c_str());
        if (!mountPoint.empty())
            LOG_PRINT(LOG_INFO, "%s mounted again at %s", drive.deviceNode.c_str(), mountPoint.c_str());
        return false;
    }
    // A volume that was formatted but not mounted still counts as a success here, which keeps
    // doFormat() from formatting it a second time with mkfs. Whether it is reported as finished
    // then depends on findByDevice().
    if (mountPoint.empty())
        LOG_PRINT(LOG_WARN, "%s formatted, not mounted: %s", drive.deviceNode.c_str(), error.c_str());
    else
        LOG_PRINT(LOG_INFO, "%s formatted as %s \"%s\", mounted at %s", drive.deviceNode.c_str(), type.c_str(),
                 label.c_str(), mountPoint.c_str());
    return true;
}

// On true the device is left open and belongs to the caller, who writes through the same
// descriptor that was checked. A failed check closes it before returning false. The checks run
// from the device number through the removable and system-disk tests to the content of the medium.
bool StorageService::openChosenMedium(const StorageDeviceInfo& drive, os::drives::OpenedDevice& device)
{
    int error = 0;
    if (drive.deviceNode.empty() || !device.open(drive.deviceNode, error)) {
        LOG_PRINT(LOG_ERROR, "%s cannot be opened: %s", drive.deviceNode.c_str(), strerror(error));
        return false;
    }
    os::drives::BlockAttributes block;
    // The node name alone proves little, since a name can pass to another device. The number of
    // the opened device must therefore match the chosen one, and its attributes must lead back to
    // the same node. A device that the system itself uses is refused even if it is removable.
    if (StorageDeviceInfo::makeDeviceNumber(device.major(), device.minor()) != drive.deviceNumber
        || !os::drives::readBlockAttributes(mOptions.scan.sysfs, device.major(), device.minor(), block)
        || !block.removable || block.deviceNode != drive.deviceNode
        || os::drives::isSystemDevice(mOptions.scan, device.major(), device.minor())) {
        LOG_PRINT(LOG_ERROR, "%s is no longer the chosen removable device", drive.deviceNode.c_str());
        device.close();
        return false;
    }
    // The medium, read through the descriptor that the format then writes
    // (it may be unmounted by now): a card swapped meanwhile has another
    // serial, label or size.
    os::drives::VolumeIdentity identity;
    if (!device.probe(identity)) {
        LOG_PRINT(LOG_ERROR, "the volume on %s cannot be read", drive.deviceNode.c_str());
        device.close();
        return false;
    }
    // The serial in the drive record has the form that serialFromUuid() gives, so the raw
    // identifier must be converted before the two can be compared.
    const std::string serial = os::drives::serialFromUuid(identity.uuid);
    if (!sameMedium(drive, serial, identity.label, device.sizeBytes())) {
        LOG_PRINT(LOG_ERROR,
                  "%s holds another medium now: serial %s, label \"%s\", %llu bytes where %s, \"%s\", %llu bytes "
                  "were chosen",
                  drive.deviceNode.c_str(), serial.c_str(), identity.label.c_str(),
                  static_cast<unsigned long long>(device.sizeBytes()), drive.serialNumber.c_str(),
                  drive.volumeLabel.c_str(), static_cast<unsigned long long>(drive.deviceBytes));
        device.close();
        return false;
    }
    return true;
}

bool StorageService::doCmdFormat(const std::string& drive, const std::string& fileSystemName,
                                 const std::string& clusterSize)
{
    LOG_PRINT(LOG_INFO, "driveName: %s, fileSystemName: %s, clusterSize: %s", drive.c_str(),
             fileSystemName.c_str(), clusterSize.c_str());
    if (drive.empty() || fileSystemName.empty() || clusterSize.empty()) {
        LOG_PRINT(LOG_INFO, "invalid arguments");
        return false;
    }
    // Looks the table up backwards, from text to bytes: "16K" gives 16384, while "16384" is not a
    // text in the table. 0 is no key, so it can stand for no match.
    int clusterBytes = 0;
    for (const auto& row : storage::clusterSizeTable()) {
        if (row.second == clusterSize)
            clusterBytes = row.first;
    }
    StorageDeviceInfo current;
    // The drive as read here takes the place of the user's choice. The medium checks that follow
    // can notice a change only from this moment on.
    if (clusterBytes == 0 || !findRemovable(drive, current, false)) {
        LOG_PRINT(LOG_ERROR, "%s: no such removable drive, or cluster size %s unknown", drive.c_str(),
                 clusterSize.c_str());
        return false;
    }
    return formatWithCommand(current, fileSystemName, clusterBytes);
}

// Works in a fixed order: build the arguments, check the medium, unmount everything, check again
// on the descriptor, run mkfs, mount again. A failure before the unmounting leaves the mounts as
// they are; from the first unmount on, each way out passes through remountAfterFormat().
bool StorageService::formatWithCommand(const StorageDeviceInfo& drive, const std::string& fileSystemName,
                                       int clusterBytes)
{
    // doFormat() has tested this already, but doCmdFormat() comes here without a test of its own.
    if (!os::drives::isEffectiveRoot()) {
        LOG_PRINT(LOG_ERROR, "formatting with mkfs needs root");
        return false;
    }
    const auto& table = storage::clusterSizeTable();
    const auto row = table.find(clusterBytes);
    if (row == table.end()) {
        LOG_PRINT(LOG_ERROR, "cluster size %d is invalid", clusterBytes);
        return false;
    }
    os::drives::BlockAttributes block;
    os::drives::readBlockAttributes(mOptions.scan.sysfs, drive.deviceMajor(), drive.deviceMinor(), block);

    // The drive keeps its name: the label it had, as the new file system
    // can hold it. The device itself comes last (the opened one, below).
    const std::string label = storage::labelForFormat(fileSystemName, drive.volumeLabel);
    std::string program;
    std::vector<std::string> args;
    const std::string type = formatType(fileSystemName);
    if (fileSystemName == "exFAT") {
        program = mOptions.mkfsExfat;
        // The exFAT program is given the size as the table's text, such as "32K", whereas the FAT
        // program below wants a number of sectors.
        args = {"-c", row->second};
        if (!label.empty())
            args.insert(args.end(), {"-L", label});
    } else if (fileSystemName == "FAT32" || fileSystemName == "FAT16") {
        // The FAT format stores the cluster size as a count of sectors in one byte, a power of two
        // up to 128. 8192 bytes on 512-byte sectors give 16, and 65536 give 128, the last that
        // fits. 131072 give 256 and are refused, as are 512 bytes on 4096-byte sectors, where the
        // division gives 0.
        const unsigned sectors = static_cast<unsigned>(clusterBytes) / block.logicalBlockSize;
        if (sectors == 0 || sectors > 128 || (sectors & (sectors - 1)) != 0) {
            LOG_PRINT(LOG_ERROR, "cluster size %d does not fit sectors of %u bytes", clusterBytes,
                     block.logicalBlockSize);
            return false;
        }
        program = mOptions.mkfsVfat;
        args = {"-F", fileSystemName == "FAT32" ? "32" : "16", "-s", std::to_string(sectors)};
        if (!label.empty())
            args.insert(args.end(), {"-n", label});
    } else {
        LOG_PRINT(LOG_ERROR, "file system %s is not supported by mkfs", fileSystemName.c_str());
        return false;
    }
    {
        // A first look before anything is unmounted.
        os::drives::OpenedDevice device;
        // A mismatch found here costs the user nothing: no mount has gone yet, so there is none to
        // restore.
        if (!openChosenMedium(drive, device)) {
            LOG_PRINT(LOG_ERROR, "%s is not the removable device %s any more", drive.volumeName.c_str(),
                     drive.deviceNode.c_str());
            return false;
        }
    }

    // Every mount of the device goes first; a busy one stops the format.
    std::vector<os::drives::MountEntry> mounts;
    int error = 0;
    if (!os::drives::readMountTable(mounts, error, mOptions.scan.mountInfoPath)) {
        LOG_PRINT(LOG_ERROR, "mount table unreadable: %s", strerror(error));
        return false;
    }
    std::string remountAt;
    // Walked from the end because later mounts may lie on top of earlier ones, and the upper one
    // has to go first. The device number is compared, not the mount point, so that each place
    // where the device is mounted is found.
    for (auto it = mounts.rbegin(); it != mounts.rend(); ++it) {
        if (StorageDeviceInfo::makeDeviceNumber(it->major, it->minor) != drive.deviceNumber)
            continue;
        if (!os::drives::unmountAt(it->mountPoint, error)) {
            LOG_PRINT(LOG_ERROR, "unmount of %s failed: %s", it->mountPoint.c_str(), strerror(error));
            // Mounts before this one may be gone already. remountAt then brings the volume back,
            // and if it is still empty the call does nothing. The false tells that no format took
            // place.
            remountAfterFormat(drive, remountAt, false, type);
            return false;
        }
        // The root of a mount is the folder of the file system that it shows: "/" for the whole
        // volume, a subfolder for a bind mount. Only the former is a place to mount the new
        // volume. As the loop runs backwards, the earliest of several whole mounts in the table is
        // the one kept.
        if (it->root == "/")
            remountAt = it->mountPoint;
    }

    // The identity is checked on the descriptor that mkfs is handed, and
    // mkfs writes through it: no other medium can come between the check
    // and the format.
    bool ok = false;
    os::drives::OpenedDevice device;
    // The first look is not enough, since the medium could be changed while the mounts were going.
    // After a mismatch mkfs is not run and ok stays false, but the mount is still put back below.
    if (!openChosenMedium(drive, device)) {
        LOG_PRINT(LOG_ERROR, "%s changed while it was unmounted", drive.deviceNode.c_str());
    } else {
        args.push_back(device.inheritedPath());
        std::string commandLine = program;
        for (const auto& a : args)
            commandLine += " " + a;
        const os::drives::ProgramResult run =
            os::drives::runProgram(program, args, mOptions.formatTimeoutMs, {device.descriptor()});
        device.close();
        // The order of the tests matters: the exit status means something only for a program that
        // started, ended in time and was not killed by a signal. Success takes all three and a
        // status of 0.
        if (!run.started)
            LOG_PRINT(LOG_ERROR, "Failed to start child process: %s, Last error: %s", commandLine.c_str(),
                     os::errorWithText(run.error).c_str());
        else if (run.timedOut)
            LOG_PRINT(LOG_ERROR, "%s did not finish within %d ms", commandLine.c_str(), mOptions.formatTimeoutMs);
        else if (!run.exited || run.exitStatus != 0)
            LOG_PRINT(LOG_ERROR, "%s failed (exit %d, signal %d): %s", commandLine.c_str(), run.exitStatus,
                     run.signal, oneLine(run.output).c_str());
        else
            ok = true;
        if (ok)
            LOG_PRINT(LOG_INFO, "doCmdFormat success: %s (%s)", commandLine.c_str(), drive.deviceNode.c_str());
    }
    remountAfterFormat(drive, remountAt, ok, type);
    // A failed remount does not change the result, because the volume is formatted either way; it
    // is only logged.
    return ok;
}

void StorageService::remountAfterFormat(const StorageDeviceInfo& drive, const std::string& mountPoint,
                                        bool formatted, const std::string& type)
{
    // Mounted again where it was (formatted or, after a failure, as it
    // was), so that the drive reappears under its name; where the kernel
    // has no driver for the file system, through FUSE.
    if (mountPoint.empty() || !os::drives::isDirectory(mountPoint))
        return;
    std::string output;
    // The type is passed only when mkfs has just made that file system. After a failure the volume
    // may still hold its former one, and naming the requested type could keep it from being
    // mounted.
    if (!os::drives::mountVolume(drive.deviceNode, mountPoint, formatted ? type : std::string(), kMountTimeoutMs,
                                 output))
        LOG_PRINT(LOG_WARN, "mounting %s at %s failed: %s", drive.deviceNode.c_str(), mountPoint.c_str(),
                 oneLine(output).c_str());
}
