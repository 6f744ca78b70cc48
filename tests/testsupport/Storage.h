#pragma once
// The storage service as the tests run it: without UDisks (the tests run as
// root and format with the system's programs) and without the pause after
// a format; a loop device, a test's own drive image, may count as a
// removable drive. Header-only: for the tests that link the platform.
#include "platform/HPlatformInterface.h"
#include "platform/storage/StorageService.h"

#include <memory>

namespace testsupport {

inline StorageOptions storageOptions(bool loopsRemovable = true)
{
    StorageOptions options;
    options.scan.sysfs.loopIsRemovable = loopsRemovable;
    options.useUDisks = false;
    options.finishDelayMs = 0;
    return options;
}

// A facade with the storage service only, on which loop devices stand in
// for removable drives.
inline std::unique_ptr<HPlatformInterface> storageOnlyFacade()
{
    HPlatformInterface::Services services;
    services.storage = [](HPlatformInterface* facade) {
        return std::make_unique<StorageService>(facade, storageOptions());
    };
    return std::make_unique<HPlatformInterface>(services);
}

} // namespace testsupport
