#pragma once
// The machine's identity for the hardware profile in the log: the firmware
// (DMI) values the kernel publishes under /sys/class/dmi/id and the kernel's
// own name, release and machine type.
#include <string>

namespace os {

struct FirmwareInfo {
    std::string boardVendor;
    std::string boardName;
    std::string biosVendor;
    std::string biosDate;
    std::string systemVendor;
    std::string productName;
    std::string productSku;
};

// Each value is the first line of its file; a missing or unreadable file
// leaves it empty. `dmiRoot` is the folder of the files.
FirmwareInfo readFirmwareInfo(const std::string& dmiRoot = "/sys/class/dmi/id");

struct KernelInfo {
    std::string sysname;
    std::string release;
    std::string machine;
};

// 0 and the values, or the errno.
int readKernelInfo(KernelInfo& info);

// The number of processors online; at least 1.
unsigned processorCount();

} // namespace os
