#include "platform/archive/ZipReader.h"

#include <zip.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "foundation/TextConv.h"

struct ZipReader::Cursor {
    const ZipVolumeSet* set = nullptr;
    std::int64_t position = 0;
    zip_error_t error {};
    // The library asks for small pieces (8 KiB); the volumes are read ahead
    // in large ones.
    std::vector<char> ahead;
    std::int64_t aheadStart = 0;
    std::size_t aheadSize = 0;
};

namespace {

constexpr int kReadError = -1;
constexpr int kDataError = -3; // zlib's Z_DATA_ERROR
constexpr int kParamError = -102;
constexpr int kBadArchive = -103;
constexpr int kInternalError = -104;
constexpr std::size_t kReadAhead = 1u << 20;

// Up to `length` bytes at the cursor's position, through the read-ahead
// buffer: the count (0 at the end), or the negative errno of a failed read.
std::int64_t readAhead(ZipReader::Cursor& cursor, char* data, std::size_t length)
{
    if (length >= kReadAhead)
        return cursor.set->readAt(cursor.position, data, length);
    std::size_t done = 0;
    while (done < length) {
        const std::int64_t at = cursor.position + static_cast<std::int64_t>(done);
        if (at < cursor.aheadStart || at >= cursor.aheadStart + static_cast<std::int64_t>(cursor.aheadSize)) {
            cursor.ahead.resize(kReadAhead);
            const std::int64_t n = cursor.set->readAt(at, cursor.ahead.data(), kReadAhead);
            if (n < 0)
                return done > 0 ? static_cast<std::int64_t>(done) : n;
            cursor.aheadStart = at;
            cursor.aheadSize = static_cast<std::size_t>(n);
            if (n == 0)
                break;
        }
        const auto offset = static_cast<std::size_t>(at - cursor.aheadStart);
        const std::size_t count = std::min(length - done, cursor.aheadSize - offset);
        std::memcpy(data + done, cursor.ahead.data() + offset, count);
        done += count;
    }
    return static_cast<std::int64_t>(done);
}

// The library reads the single archive a volume set presents through this
// read-only, seekable source.
zip_int64_t readSource(void* userdata, void* data, zip_uint64_t length, zip_source_cmd_t command)
{
    auto* cursor = static_cast<ZipReader::Cursor*>(userdata);
    switch (command) {
    case ZIP_SOURCE_OPEN:
        cursor->position = 0;
        return 0;
    case ZIP_SOURCE_READ: {
        const std::int64_t n = readAhead(*cursor, static_cast<char*>(data), static_cast<std::size_t>(length));
        if (n < 0) {
            zip_error_set(&cursor->error, ZIP_ER_READ, static_cast<int>(-n));
            return -1;
        }
        cursor->position += n;
        return n;
    }
    case ZIP_SOURCE_CLOSE:
    case ZIP_SOURCE_FREE:
        return 0;
    case ZIP_SOURCE_STAT: {
        auto* st = ZIP_SOURCE_GET_ARGS(zip_stat_t, data, length, &cursor->error);
        if (st == nullptr)
            return -1;
        zip_stat_init(st);
        st->size = static_cast<zip_uint64_t>(cursor->set->size());
        st->valid |= ZIP_STAT_SIZE;
        return sizeof(*st);
    }
    case ZIP_SOURCE_ERROR:
        return zip_error_to_data(&cursor->error, data, length);
    case ZIP_SOURCE_SEEK: {
        const zip_int64_t target = zip_source_seek_compute_offset(
            static_cast<zip_uint64_t>(cursor->position), static_cast<zip_uint64_t>(cursor->set->size()), data,
            length, &cursor->error);
        if (target < 0)
            return -1;
        cursor->position = target;
        return 0;
    }
    case ZIP_SOURCE_TELL:
        return cursor->position;
    case ZIP_SOURCE_SUPPORTS:
        return ZIP_SOURCE_SUPPORTS_SEEKABLE;
    default:
        zip_error_set(&cursor->error, ZIP_ER_OPNOTSUPP, 0);
        return -1;
    }
}

// The library's error as one of this reader's results.
int resultOf(zip_error_t* error)
{
    switch (zip_error_code_zip(error)) {
    case ZIP_ER_CRC:
        return ZipReader::kCrcError;
    case ZIP_ER_ZLIB:
    case ZIP_ER_COMPRESSED_DATA:
    case ZIP_ER_INCONS:
    case ZIP_ER_EOF:
        return kDataError;
    case ZIP_ER_READ:
    case ZIP_ER_SEEK:
    case ZIP_ER_TELL:
    case ZIP_ER_OPEN:
        return kReadError;
    case ZIP_ER_MEMORY:
    case ZIP_ER_INTERNAL:
        return kInternalError;
    default:
        return kBadArchive;
    }
}

// Unix file type bits in the upper half of the external attributes, for
// archives made on a Unix host.
constexpr zip_uint32_t kTypeMask = 0170000;
constexpr zip_uint32_t kTypeLink = 0120000;
// The method number of WinZip AES entries; the library reports the method
// inside instead.
constexpr int kMethodAes = 99;

} // namespace

ZipReader::ZipReader() : mCursor(new Cursor) {}

ZipReader::~ZipReader()
{
    close();
}

bool ZipReader::open(const std::string& path, std::string& error, int volumeCount)
{
    close();
    if (!mVolumes.open(path, error, volumeCount))
        return false;
    *mCursor = Cursor {};
    mCursor->set = &mVolumes;
    zip_error_init(&mCursor->error);
    zip_error_t openError;
    zip_error_init(&openError);
    zip_source_t* source = zip_source_function_create(readSource, mCursor.get(), &openError);
    zip_t* archive = source ? zip_open_from_source(source, ZIP_RDONLY, &openError) : nullptr;
    if (archive == nullptr) {
        error = "not a readable zip archive: " + path + " (" + zip_error_strerror(&openError) + ")";
        zip_error_fini(&openError);
        if (source)
            zip_source_free(source);
        mVolumes.close();
        return false;
    }
    zip_error_fini(&openError);
    mArchive = archive;
    const zip_int64_t count = zip_get_num_entries(mArchive, 0);
    mEntryCount = count > 0 ? static_cast<std::uint64_t>(count) : 0;
    mIndex = 0;
    return true;
}

bool ZipReader::close()
{
    if (mArchive == nullptr)
        return false;
    closeOpenEntry();
    // Nothing was changed: the archive is let go without writing.
    zip_discard(mArchive);
    mArchive = nullptr;
    mEntryCount = 0;
    mIndex = 0;
    mVolumes.close();
    zip_error_fini(&mCursor->error);
    return true;
}

void ZipReader::closeOpenEntry()
{
    if (mEntry != nullptr) {
        zip_fclose(mEntry);
        mEntry = nullptr;
    }
    mEntryCrcFailed = false;
}

int ZipReader::goToFirstEntry()
{
    if (mArchive == nullptr)
        return kParamError;
    closeOpenEntry();
    mIndex = 0;
    return mEntryCount > 0 ? 0 : kEndOfList;
}

int ZipReader::goToNextEntry()
{
    if (mArchive == nullptr)
        return kParamError;
    closeOpenEntry();
    if (mIndex + 1 >= mEntryCount)
        return kEndOfList;
    ++mIndex;
    return 0;
}

int ZipReader::goToEntry(std::uint64_t index)
{
    if (mArchive == nullptr)
        return kParamError;
    closeOpenEntry();
    if (index >= mEntryCount)
        return kEndOfList;
    mIndex = index;
    return 0;
}

int ZipReader::entryInfo(ZipEntryInfo& info)
{
    if (mArchive == nullptr || mIndex >= mEntryCount)
        return kParamError;
    zip_stat_t st;
    zip_stat_init(&st);
    // The name as stored: its encoding is decided below.
    if (zip_stat_index(mArchive, mIndex, ZIP_FL_ENC_RAW, &st) != 0)
        return resultOf(zip_get_error(mArchive));
    const zip_uint64_t needed = ZIP_STAT_NAME | ZIP_STAT_SIZE | ZIP_STAT_COMP_SIZE | ZIP_STAT_CRC |
                                ZIP_STAT_COMP_METHOD | ZIP_STAT_ENCRYPTION_METHOD;
    if ((st.valid & needed) != needed || st.name == nullptr)
        return kBadArchive;
    const std::size_t length = std::strlen(st.name);
    if (length > kMaxNameLength)
        return kNameTooLong;
    zip_uint8_t system = 0;
    zip_uint32_t attributes = 0;
    if (zip_file_get_external_attributes(mArchive, mIndex, 0, &system, &attributes) != 0)
        return resultOf(zip_get_error(mArchive));

    const std::string stored(st.name, length);
    // The library refuses names marked UTF-8 that are not; other names are
    // UTF-8 when they read as such, else in the local code page.
    info.name = textconv::isValidUtf8(stored) ? stored : textconv::ansiToUtf8(stored);
    info.compressedSize = st.comp_size;
    info.uncompressedSize = st.size;
    info.crc = st.crc;
    const bool aes = st.encryption_method == ZIP_EM_AES_128 || st.encryption_method == ZIP_EM_AES_192 ||
                     st.encryption_method == ZIP_EM_AES_256;
    info.method = aes ? kMethodAes : static_cast<int>(st.comp_method);
    info.encrypted = st.encryption_method != ZIP_EM_NONE;
    info.symlink = system == ZIP_OPSYS_UNIX && ((attributes >> 16) & kTypeMask) == kTypeLink;
    info.executable = system == ZIP_OPSYS_UNIX && ((attributes >> 16) & 0111) != 0;
    info.directory = !info.name.empty() && (info.name.back() == '/' || info.name.back() == '\\');
    return 0;
}

int ZipReader::openEntry()
{
    if (mArchive == nullptr || mIndex >= mEntryCount)
        return kParamError;
    closeOpenEntry();
    zip_stat_t st;
    zip_stat_init(&st);
    if (zip_stat_index(mArchive, mIndex, 0, &st) != 0)
        return resultOf(zip_get_error(mArchive));
    if ((st.valid & ZIP_STAT_SIZE) == 0)
        return kBadArchive;
    mEntry = zip_fopen_index(mArchive, mIndex, 0);
    if (!mEntry)
        return resultOf(zip_get_error(mArchive));
    mEntrySize = st.size;
    mEntryRead = 0;
    return 0;
}

int ZipReader::readEntry(void* buffer, unsigned int length)
{
    if (mEntry == nullptr)
        return kParamError;
    if (mEntryCrcFailed)
        return 0;
    const zip_int64_t n = zip_fread(mEntry, buffer, length);
    if (n >= 0) {
        // The data must end exactly at the size the archive records: a
        // stream that ends early or runs on is damaged, even when the
        // library saw nothing wrong.
        mEntryRead += static_cast<std::uint64_t>(n);
        if (mEntryRead > mEntrySize || (n == 0 && mEntryRead != mEntrySize))
            return kDataError;
        return static_cast<int>(n);
    }
    const int rc = resultOf(zip_file_get_error(mEntry));
    // The library checks the CRC when it reaches the end of the data: all
    // of it was read, and closing the entry tells the mismatch.
    if (rc == kCrcError) {
        mEntryCrcFailed = true;
        return 0;
    }
    return rc;
}

int ZipReader::closeEntry()
{
    if (mEntry == nullptr)
        return kParamError;
    const bool crcFailed = mEntryCrcFailed;
    closeOpenEntry();
    return crcFailed ? kCrcError : 0;
}
