#include "os/Memory.h"

#include <cstdio>
#include <fstream>
#include <string>

#include <malloc.h>
#include <sys/mman.h>
#include <unistd.h>

namespace os {

std::vector<MemoryMapping> ownMappings()
{
    std::vector<MemoryMapping> mappings;
    std::ifstream maps("/proc/self/maps");
    std::string line;
    while (std::getline(maps, line)) {
        unsigned long long begin = 0, end = 0, offset = 0, inode = 0;
        char perms[5] = {};
        unsigned major = 0, minor = 0;
        // Lines without all seven fields are skipped. The trailing file name is not needed.
        if (std::sscanf(line.c_str(), "%llx-%llx %4s %llx %x:%x %llu", &begin, &end, perms, &offset, &major,
                        &minor, &inode)
            != 7)
            continue;
        MemoryMapping m;
        m.begin = begin;
        m.end = end;
        // "r--p" or "r-xp" with a nonzero inode qualifies; "rw-p" does not.
        m.readOnlyPrivateFile = perms[0] == 'r' && perms[1] == '-' && perms[3] == 'p' && inode != 0;
        mappings.push_back(m);
    }
    return mappings;
}

bool inReadOnlyFile(const std::vector<MemoryMapping>& mappings, const void* data, std::size_t size)
{
    const auto begin = reinterpret_cast<std::uintptr_t>(data);
    for (const MemoryMapping& m : mappings)
        if (m.begin <= begin && begin < m.end)
            return m.readOnlyPrivateFile && begin + size <= m.end;
    return false;
}

std::size_t releaseFilePages(const void* data, std::size_t size)
{
    const auto page = static_cast<std::uintptr_t>(::sysconf(_SC_PAGESIZE));
    const auto begin = reinterpret_cast<std::uintptr_t>(data);
    // Rounds inward to spare neighbouring bytes: with 4,096-byte pages, 0x3000 bytes at 0x1100
    // release 0x2000 to 0x4000, so 8,192 is returned.
    const std::uintptr_t first = (begin + page - 1) / page * page;
    const std::uintptr_t last = (begin + size) / page * page;
    if (last <= first)
        return 0;
    return ::madvise(reinterpret_cast<void*>(first), last - first, MADV_DONTNEED) == 0 ? last - first : 0;
}

void* mapPrivatePages(std::size_t size)
{
    void* pages = ::mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    return pages != MAP_FAILED ? pages : nullptr;
}

void unmapPages(void* pages, std::size_t size)
{
    if (pages != nullptr)
        ::munmap(pages, size);
}

void keepLargeBlocksOutOfTheHeaps()
{
    // The allocator's own starting threshold, held there: blocks from
    // 128 KiB are mapped, and the heaps are trimmed above the same size.
    // The heaps stay one per thread as before: a GUI thread that shared its
    // heap with the workers would wait for them.
    constexpr int kLargeBlockBytes = 128 * 1024;
    ::mallopt(M_MMAP_THRESHOLD, kLargeBlockBytes);
    ::mallopt(M_TRIM_THRESHOLD, kLargeBlockBytes);
}

} // namespace os
