#include "platform/archive/ZipReader.h"

#include <minizip/unzip.h>

#include <cstring>
#include <vector>

#include "foundation/TextConv.h"

namespace {

// The cursor minizip moves over the single archive a volume set presents.
struct Stream {
    const ZipVolumeSet* set = nullptr;
    std::int64_t position = 0;
    int error = 0;
};

voidpf ZCALLBACK openStream(voidpf opaque, const void*, int mode)
{
    if ((mode & ZLIB_FILEFUNC_MODE_READWRITEFILTER) != ZLIB_FILEFUNC_MODE_READ)
        return nullptr;
    auto* stream = new Stream;
    stream->set = static_cast<const ZipVolumeSet*>(opaque);
    return stream;
}

uLong ZCALLBACK readStream(voidpf, voidpf handle, void* buffer, uLong size)
{
    auto* stream = static_cast<Stream*>(handle);
    const std::int64_t n = stream->set->readAt(stream->position, buffer, size);
    if (n < 0) {
        stream->error = static_cast<int>(-n);
        return 0;
    }
    stream->position += n;
    return static_cast<uLong>(n);
}

uLong ZCALLBACK writeStream(voidpf, voidpf, const void*, uLong)
{
    return 0;
}

ZPOS64_T ZCALLBACK tellStream(voidpf, voidpf handle)
{
    return static_cast<ZPOS64_T>(static_cast<Stream*>(handle)->position);
}

long ZCALLBACK seekStream(voidpf, voidpf handle, ZPOS64_T offset, int origin)
{
    auto* stream = static_cast<Stream*>(handle);
    std::int64_t base = 0;
    switch (origin) {
    case ZLIB_FILEFUNC_SEEK_SET: base = 0; break;
    case ZLIB_FILEFUNC_SEEK_CUR: base = stream->position; break;
    case ZLIB_FILEFUNC_SEEK_END: base = stream->set->size(); break;
    default: return -1;
    }
    const std::int64_t target = base + static_cast<std::int64_t>(offset);
    if (target < 0 || target > stream->set->size())
        return -1;
    stream->position = target;
    return 0;
}

int ZCALLBACK closeStream(voidpf, voidpf handle)
{
    delete static_cast<Stream*>(handle);
    return 0;
}

int ZCALLBACK errorStream(voidpf, voidpf handle)
{
    return static_cast<Stream*>(handle)->error;
}

// Unix file type bits in the upper half of the external attributes, for
// archives made on a Unix host.
constexpr unsigned kHostUnix = 3;
constexpr unsigned long kTypeMask = 0170000;
constexpr unsigned long kTypeLink = 0120000;

// True when the entry's directory record leaves a size or its offset to
// the zip64 extra block and the library kept the 32-bit placeholder: the
// zip library of this system does not apply zip64 values on 64-bit hosts.
bool needsZip64Values(const unz_file_info64& raw, const std::vector<char>& extra)
{
    const auto* x = reinterpret_cast<const unsigned char*>(extra.data());
    std::size_t pos = 0;
    while (pos + 4 <= extra.size()) {
        const unsigned id = x[pos] | (x[pos + 1] << 8);
        const std::size_t size = x[pos + 2] | (x[pos + 3] << 8);
        if (id == 0x0001) {
            const std::size_t sizeValues =
                8 * ((raw.uncompressed_size == 0xFFFFFFFFu) + (raw.compressed_size == 0xFFFFFFFFu));
            // Sizes still at the placeholder, or an offset (or disk) beyond them.
            return sizeValues > 0 || size >= 8;
        }
        pos += 4 + size;
    }
    return false;
}

} // namespace

ZipReader::ZipReader() : mNameBuffer(new char[kMaxNameLength + 1]) {}

ZipReader::~ZipReader()
{
    close();
}

bool ZipReader::open(const std::string& path, std::string& error)
{
    close();
    if (!mVolumes.open(path, error))
        return false;
    zlib_filefunc64_def functions {};
    functions.zopen64_file = openStream;
    functions.zread_file = readStream;
    functions.zwrite_file = writeStream;
    functions.ztell64_file = tellStream;
    functions.zseek64_file = seekStream;
    functions.zclose_file = closeStream;
    functions.zerror_file = errorStream;
    functions.opaque = &mVolumes;
    mHandle = unzOpen2_64(path.c_str(), &functions);
    if (mHandle == nullptr) {
        error = "not a readable zip archive: " + path;
        mVolumes.close();
        return false;
    }
    return true;
}

bool ZipReader::close()
{
    if (mHandle == nullptr)
        return false;
    const int rc = unzClose(mHandle);
    mHandle = nullptr;
    mVolumes.close();
    return rc == UNZ_OK;
}

int ZipReader::goToFirstEntry()
{
    return mHandle ? unzGoToFirstFile(mHandle) : UNZ_PARAMERROR;
}

int ZipReader::goToNextEntry()
{
    return mHandle ? unzGoToNextFile(mHandle) : UNZ_PARAMERROR;
}

int ZipReader::entryInfo(ZipEntryInfo& info)
{
    if (mHandle == nullptr)
        return UNZ_PARAMERROR;
    unz_file_info64 raw {};
    int rc = unzGetCurrentFileInfo64(mHandle, &raw, nullptr, 0, nullptr, 0, nullptr, 0);
    if (rc != UNZ_OK)
        return rc;
    if (raw.size_filename > kMaxNameLength)
        return kNameTooLong;
    std::vector<char> extra(raw.size_file_extra);
    rc = unzGetCurrentFileInfo64(mHandle, &raw, mNameBuffer.get(), kMaxNameLength + 1, extra.data(),
                                 static_cast<uLong>(extra.size()), nullptr, 0);
    if (rc != UNZ_OK)
        return rc;
    if (needsZip64Values(raw, extra))
        return kZip64Unsupported;
    const std::size_t length = raw.size_filename;
    mNameBuffer[length] = '\0';
    // A NUL inside the name would cut it short.
    if (std::strlen(mNameBuffer.get()) != length)
        return kBadName;
    const std::string stored(mNameBuffer.get(), length);
    // Bit 11 marks UTF-8 names; others are in the local code page.
    info.name = (raw.flag & 0x800) || textconv::isValidUtf8(stored) ? stored : textconv::ansiToUtf8(stored);
    info.compressedSize = raw.compressed_size;
    info.uncompressedSize = raw.uncompressed_size;
    info.crc = static_cast<std::uint32_t>(raw.crc);
    info.method = static_cast<int>(raw.compression_method);
    info.encrypted = (raw.flag & 0x1) != 0 || raw.compression_method == 99;
    info.symlink = (raw.version >> 8) == kHostUnix && ((raw.external_fa >> 16) & kTypeMask) == kTypeLink;
    info.directory = !info.name.empty() && (info.name.back() == '/' || info.name.back() == '\\');
    return UNZ_OK;
}

int ZipReader::openEntry()
{
    return mHandle ? unzOpenCurrentFile(mHandle) : UNZ_PARAMERROR;
}

int ZipReader::readEntry(void* buffer, unsigned int length)
{
    return mHandle ? unzReadCurrentFile(mHandle, buffer, length) : UNZ_PARAMERROR;
}

int ZipReader::closeEntry()
{
    return mHandle ? unzCloseCurrentFile(mHandle) : UNZ_PARAMERROR;
}
