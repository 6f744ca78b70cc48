#pragma once
// One INF entry as the download jobs carry it.
#include <cstdint>
#include <string>

struct INFFileInfo {
    int index = 0;
    std::string agFileName;
    std::int64_t agFileCrc = 0; // as written: signed or unsigned decimal
    int agNumSpan = 0;
    std::string agZipName;
    std::string agLastName;
    std::int64_t agZipSize = 0;
    std::int64_t agFileSize = 0;
};

// The CRC-32 an AG_FILECRC value stands for: its low 32 bits, so that a
// negative decimal and its unsigned form name the same CRC.
inline std::uint32_t crc32OfInfValue(std::int64_t value)
{
    return static_cast<std::uint32_t>(static_cast<std::uint64_t>(value) & 0xFFFFFFFFu);
}
