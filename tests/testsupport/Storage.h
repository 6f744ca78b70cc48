#pragma once
// The storage service as the tests run it: without UDisks (the tests run as
// root and format with the system's programs) and without the pause after
// a format; the test's own drive images on loop devices may count as
// removable drives. Header-only: for the tests that link the platform.
#include "platform/HPlatformInterface.h"
#include "platform/storage/StorageService.h"
#include "testsupport/TestFiles.h"

#include <memory>

namespace testsupport {

// With `ownLoopsRemovable`, a loop device whose image lies in this test
// program's sandbox (every LoopDrive's does) counts as removable; the loop
// drives of other programs on the machine never do.
inline StorageOptions storageOptions(bool ownLoopsRemovable = true)
{
    StorageOptions options;
    if (ownLoopsRemovable)
        options.scan.sysfs.removableLoopImagesBelow = sandboxRoot();
    options.useUDisks = false;
    options.finishDelayMs = 0;
    return options;
}

// A facade with the storage service only, on which the test's own loop
// drives stand in for removable drives.
inline std::unique_ptr<HPlatformInterface> storageOnlyFacade()
{
    HPlatformInterface::Services services;
    services.storage = [](HPlatformInterface* facade) {
        return std::make_unique<StorageService>(facade, storageOptions());
    };
    return std::make_unique<HPlatformInterface>(services);
}

} // namespace testsupport
