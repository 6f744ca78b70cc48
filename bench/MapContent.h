#pragma once
// Generated package content for the benchmarks: map-like files of text
// (compressible) or random bytes (not), the same for the same seed.
#include <zlib.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <functional>
#include <fstream>
#include <random>
#include <string>
#include <vector>

namespace bench {

// Writes a file of `size` bytes, compressible text or random data; returns its CRC-32.
inline std::uint32_t writeContent(const std::string& path, std::int64_t size, bool random, unsigned seed)
{
    std::ofstream out(path, std::ios::binary);
    std::vector<unsigned char> block(1 << 20);
    std::mt19937_64 gen(seed);
    uLong crc = crc32(0L, Z_NULL, 0);
    std::int64_t line = 0;
    while (size > 0) {
        if (random) {
            for (std::size_t i = 0; i < block.size(); i += 8) {
                const std::uint64_t v = gen();
                std::memcpy(&block[i], &v, 8);
            }
        } else {
            std::size_t i = 0;
            while (i < block.size()) {
                const std::string text = "segment " + std::to_string(line++) + " lat 48." +
                                         std::to_string(gen() % 100000) + " lon 11." +
                                         std::to_string(gen() % 100000) + " speed 50\n";
                const std::size_t n = std::min(text.size(), block.size() - i);
                std::memcpy(&block[i], text.data(), n);
                i += n;
            }
        }
        const std::size_t n = static_cast<std::size_t>(std::min<std::int64_t>(size, block.size()));
        out.write(reinterpret_cast<const char*>(block.data()), static_cast<std::streamsize>(n));
        crc = crc32(crc, block.data(), static_cast<uInt>(n));
        size -= static_cast<std::int64_t>(n);
    }
    return static_cast<std::uint32_t>(crc);
}

// The files of a package's content below `root`, `mib` MiB in all: files
// of 64 KiB to 2.5 MiB with a few of up to 24 MiB, alternately text and
// random; `nameOf` names the i-th (a relative path).
struct Content {
    std::vector<std::string> names;
    std::vector<std::uint32_t> crcs; // CRC-32 of each, in the same order
    std::string biggest; // the largest file, its size and CRC-32
    std::int64_t biggestSize = 0;
    std::uint32_t biggestCrc = 0;
    std::int64_t bytes = 0;
};

inline Content writePackageContent(const std::string& root, std::int64_t mib,
                                   const std::function<std::string(unsigned i)>& nameOf)
{
    Content c;
    std::int64_t left = mib << 20;
    for (unsigned i = 0; left > 0; ++i) {
        const std::int64_t size =
            std::min<std::int64_t>(left, i % 40 == 0 ? ((i / 40) % 24 + 1) << 20 : ((i * 37) % 40 + 1) << 16);
        const std::string name = nameOf(i);
        std::filesystem::create_directories(std::filesystem::path(root + "/" + name).parent_path());
        const std::uint32_t crc = writeContent(root + "/" + name, size, i % 2 == 1, i);
        if (size > c.biggestSize) {
            c.biggestSize = size;
            c.biggest = name;
            c.biggestCrc = crc;
        }
        c.names.push_back(name);
        c.crcs.push_back(crc);
        left -= size;
        c.bytes += size;
    }
    return c;
}

} // namespace bench
