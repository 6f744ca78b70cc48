#pragma once
// The process's own memory: which of its ranges a file backs read-only, and
// handing such pages back to the system, which refills them from the file
// when they are next read; and how the allocator keeps what is freed.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace os {

struct MemoryMapping {
    std::uintptr_t begin = 0, end = 0;
    bool readOnlyPrivateFile = false; // mapped from a file, private, never writable
};

// The mappings of this process (/proc/self/maps); empty when unreadable.
std::vector<MemoryMapping> ownMappings();

// Whether [data, data + size) lies inside one read-only private mapping of
// a file: there a handed-back page loses no byte.
bool inReadOnlyFile(const std::vector<MemoryMapping>& mappings, const void* data, std::size_t size);

// Hands back the whole pages inside [data, data + size); the bytes handed
// back (0 when none or the system refused).
std::size_t releaseFilePages(const void* data, std::size_t size);

// Fresh zeroed pages of their own for `size` bytes, handed back whole by
// unmapPages; nullptr when the system gives none.
void* mapPrivatePages(std::size_t size);
void unmapPages(void* pages, std::size_t size);

// Makes every large block (the unpacking's, the copy's and the read-back's
// buffers) a mapping of its own that goes back to the system when freed,
// and has the heaps trimmed of what they free above that size. Left to
// itself the allocator raises its threshold to the largest block freed so
// far and then serves such blocks from the heaps of the threads that
// asked, which keep them: the more files a run handles on more threads,
// the more stays resident.
// Called once, at the program's start, before its threads.
void keepLargeBlocksOutOfTheHeaps();

} // namespace os
