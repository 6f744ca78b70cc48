/*
 * Counts present pages by reading one 64-bit pagemap entry for each page the range touches; a
 * failed open gives 0.
 */
#include "app/support/ResidentPages.h"

#include <cstdint>

#include <fcntl.h>
#include <unistd.h>

std::size_t residentPages(const void* begin, std::size_t size)
{
    const auto page = static_cast<std::uintptr_t>(::sysconf(_SC_PAGESIZE));
    const auto from = reinterpret_cast<std::uintptr_t>(begin);
    const int pagemap = ::open("/proc/self/pagemap", O_RDONLY | O_CLOEXEC);
    if (pagemap < 0)
        return 0;
    std::size_t present = 0;
    // The end rounds up: with 4096-byte pages, 200 bytes from 4000 cover pages 0 and 1.
    for (std::uintptr_t at = from / page; at < (from + size + page - 1) / page; ++at) {
        std::uint64_t entry = 0;
        if (::pread(pagemap, &entry, sizeof entry, static_cast<off_t>(at * sizeof entry)) == sizeof entry)
            present += (entry >> 63) & 1;
    }
    ::close(pagemap);
    return present;
}
