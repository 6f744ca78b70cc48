#pragma once
// Writes a package of plain files below a web root and the INF text that
// describes it, for tests and the download benchmark. Header-only.
#include <QDir>
#include <QString>

#include <zlib.h>

#include <cstdint>
#include <fstream>
#include <random>
#include <string>
#include <vector>

namespace packagemaker {

struct PlainFile {
    std::string name;
    std::int64_t size = 0;
    std::int64_t crc = 0; // as the INF writes it: signed 32-bit
};

// Random bytes in pieces of 1 MiB, written to root/DATA/name; the CRC is
// computed as they are written.
inline PlainFile writeRandomFile(const std::string& root, const std::string& name, std::int64_t size,
                                 unsigned seed)
{
    QDir().mkpath(QString::fromStdString(root + "/DATA"));
    std::ofstream out(root + "/DATA/" + name, std::ios::binary | std::ios::trunc);
    std::mt19937_64 random(seed);
    std::vector<std::uint64_t> piece(1 << 17);
    uLong crc = crc32(0L, Z_NULL, 0);
    std::int64_t left = size;
    while (left > 0) {
        for (auto& word : piece)
            word = random();
        const auto count = static_cast<std::size_t>(std::min<std::int64_t>(left, piece.size() * 8));
        const auto* bytes = reinterpret_cast<const Bytef*>(piece.data());
        out.write(reinterpret_cast<const char*>(bytes), static_cast<std::streamsize>(count));
        crc = crc32(crc, bytes, static_cast<uInt>(count));
        left -= static_cast<std::int64_t>(count);
    }
    const auto value = static_cast<std::uint32_t>(crc);
    const std::int64_t signedCrc = value >= 0x80000000u ? static_cast<std::int64_t>(value) - 0x100000000LL : value;
    return {name, size, signedCrc};
}

// The INF of plain files that lie below rootUrl + "/DATA/" and belong in
// the vehicle folder's "DATA".
inline std::string infText(const std::string& rootUrl, const std::vector<PlainFile>& files)
{
    std::string text = "[HEADER]\r\nROOT_URL=" + rootUrl + "\r\nUPDATE_VERSION=2024.03.01\r\nDESTDIR_MODEL=PKG\r\n";
    for (std::size_t i = 0; i < files.size(); ++i) {
        const PlainFile& f = files[i];
        text += "[FILE_" + std::to_string(i) + "]\r\nAG_VER=1\r\nAG_FILENAME=" + f.name + "\r\nAG_FILESIZE="
            + std::to_string(f.size) + "\r\nAG_FILECRC=" + std::to_string(f.crc)
            + "\r\nAG_NUMSPAN=0\r\nAG_ZIPNAME=\r\nAG_LASTNAME=\r\nAG_ZIPSIZE=0\r\n"
            + "DEST_PATH=\"$DESTDIR_MODEL$\\DATA\"\r\nFILEINFO_PATH=/DATA/\r\n";
    }
    return text;
}

} // namespace packagemaker
