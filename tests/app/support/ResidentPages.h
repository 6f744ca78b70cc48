#pragma once
// How much of a range of this process's memory is mapped in now.
#include <cstddef>

// The pages of [begin, begin + size) present in this process's page table
// (/proc/self/pagemap: bit 63 of a page's entry).
std::size_t residentPages(const void* begin, std::size_t size);
