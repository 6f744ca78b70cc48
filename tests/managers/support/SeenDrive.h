#pragma once
// A drive for the tests of the whole update: a fresh exFAT image on a loop
// device, mounted, and listed by the facade's storage service (which must
// count the test's own loop drives as removable, as
// testsupport::storageOptions does).
// Header-only: only the tests that build the loop drive support include it.
#include "ManagerRig.h"

#include "foundation/StorageDeviceInfo.h"
#include "testsupport/LoopDrive.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>

namespace managertest {

// As LoopDrive::forTest: skips the test where loop devices or the exFAT
// driver cannot be had, fails it where the drive cannot be made or the
// storage service never lists it; null in those cases.
inline std::unique_ptr<testsupport::LoopDrive> attachSeenDrive(HPlatformInterface& facade,
                                                              std::uint64_t sizeMiB = 64)
{
    auto drive = testsupport::LoopDrive::forTest(sizeMiB, testsupport::DriveFormat::Exfat, "ORVTEST",
                                                 testsupport::DriveMount::WhereDriverPresent);
    if (!drive)
        return nullptr;
    const bool listed = waitFor([&] {
        StorageDeviceInfo info;
        return facade.getRemovableDriveInfo(drive->mountPoint(), &info);
    });
    if (!listed) {
        ADD_FAILURE() << "the storage service never listed " << drive->mountPoint();
        return nullptr;
    }
    return drive;
}

// The drive's mount point as the storage service lists it now (a format
// may mount it elsewhere); "" when it is not listed.
inline std::string listedPathOf(HPlatformInterface& facade, const testsupport::LoopDrive& drive)
{
    StorageDeviceList drives;
    facade.getRemovableDriveInfo(drives);
    for (const auto& d : drives) {
        if (d.second.deviceNumber == drive.deviceNumber())
            return d.first;
    }
    return std::string();
}

} // namespace managertest
