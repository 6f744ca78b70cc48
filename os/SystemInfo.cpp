/*
 * Collects firmware strings, kernel names and the processor count for a description of the
 * machine. Firmware values are read one small file at a time, and a failed read leaves just that
 * value empty.
 */
#include "os/SystemInfo.h"

#include "os/Files.h"

#include <cerrno>
#include <algorithm>
#include <sys/utsname.h>
#include <unistd.h>

namespace os {

namespace {

std::string firstLine(const std::string& path)
{
    std::string line;
    if (readWholeFile(path, line) != 0)
        return {};
    // Without a line end, find gives npos, for which erase would throw; the size as position
    // erases nothing.
    line.erase(std::min(line.find('\n'), line.size()));
    while (!line.empty() && (line.back() == '\r' || line.back() == ' '))
        line.pop_back();
    return line;
}

} // namespace

FirmwareInfo readFirmwareInfo(const std::string& dmiRoot)
{
    FirmwareInfo info;
    info.boardVendor = firstLine(dmiRoot + "/board_vendor");
    info.boardName = firstLine(dmiRoot + "/board_name");
    info.biosVendor = firstLine(dmiRoot + "/bios_vendor");
    info.biosDate = firstLine(dmiRoot + "/bios_date");
    info.systemVendor = firstLine(dmiRoot + "/sys_vendor");
    info.productName = firstLine(dmiRoot + "/product_name");
    info.productSku = firstLine(dmiRoot + "/product_sku");
    return info;
}

int readKernelInfo(KernelInfo& info)
{
    struct utsname names;
    if (uname(&names) != 0)
        return errno;
    info.sysname = names.sysname;
    info.release = names.release;
    info.machine = names.machine;
    return 0;
}

unsigned processorCount()
{
    const long n = sysconf(_SC_NPROCESSORS_ONLN);
    // sysconf gives -1 when it cannot tell, so callers can still divide by the result.
    return n > 0 ? static_cast<unsigned>(n) : 1u;
}

} // namespace os
