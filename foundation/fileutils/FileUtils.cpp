/*
 * Wraps the os:: file calls for callers that do not handle exceptions. Most operations turn a
 * non-zero error number into an IOException, catch it in the same function and print it, some also
 * log it, so the caller sees only a return value or nothing. Building the exception also records
 * the number for lastError() on the same thread. The getters for the program's own folders create
 * them on the way, through withFolder and mkpath.
 */
#include "foundation/fileutils/FileUtils.h"

#include "foundation/Log.h"
#include "os/Files.h"
#include "os/Paths.h"

#include <QStandardPaths>

#include <zlib.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>

namespace {

// The text of a caught failure goes to standard output as well as (where
// the operation says so) to the log.
void printError(const std::exception& e)
{
    std::fprintf(stdout, "%s\n", e.what());
    std::fflush(stdout);
}

// A folder that cannot be created is only reported by mkdir; the path is returned all the same, so
// a caller cannot take it as proof that the folder exists.
std::string withFolder(const std::string& base, const char* sub)
{
    std::string path = base + sub;
    FileUtils::mkpath(path.c_str());
    return FileUtils::normalizePath(path);
}

} // namespace

namespace {
// One value per thread, so a failure elsewhere does not overwrite it. Success does not reset it,
// so it means something only right after a failure.
thread_local int tLastError = 0;
}

// Reads errno at construction, so no call that may change it should come between the failure and
// this.
FileUtils::IOException::IOException(const std::string& text) : IOException(text, errno) {}

FileUtils::IOException::IOException(const std::string& text, int error)
    : mMessage(text + " GetLastError returned: " + os::errorWithText(error)), mErrno(error)
{
    tLastError = error;
}

int FileUtils::lastError()
{
    return tLastError;
}

// ---- folders ----

std::string FileUtils::tempPath()
{
    int err = 0;
    const std::string dir = os::privateTempDirectory(&err);
    if (dir.empty()) {
        LOG_PRINT(LOG_ERROR, "no private temporary folder: %s", os::errorText(err).c_str());
        return std::string();
    }
    // Unlike appDataPath, the result ends in a slash; on failure it is empty.
    return normalizePath(dir + "/");
}

std::string FileUtils::appDataPath()
{
    std::string base = os::configDirectory();
    if (base.empty())
        base = tempPath();
    return withFolder(base, "/Orvando");
}

std::string FileUtils::infsPath()
{
    return withFolder(appDataPath(), "/infs/");
}

std::string FileUtils::vehicleImagesPath()
{
    return withFolder(appDataPath(), "/VehicleImages/");
}

std::string FileUtils::defaultStorageFolder()
{
    std::string downloads = QStandardPaths::writableLocation(QStandardPaths::DownloadLocation).toStdString();
    // Qt gives an empty string when it cannot determine the location.
    if (downloads.empty())
        downloads = os::homeDirectory() + "/Downloads";
    return withFolder(downloads, "/QeB");
}

std::string FileUtils::currentDirectory()
{
    std::string dir;
    try {
        if (const int err = os::currentDirectory(dir))
            throw IOException("Failed to get current directory", err);
    } catch (const IOException& e) {
        printError(e);
        return std::string();
    }
    return normalizePath(dir);
}

// ---- path text ----

std::string FileUtils::normalizePath(const std::string& path)
{
    std::string out = path;
    std::replace(out.begin(), out.end(), '\\', '/');
    return out;
}

// Takes off one slash at most: "a//" becomes "a/", and "/" becomes the empty string.
void FileUtils::removeTrailingSlash(std::string& path)
{
    if (!path.empty() && (path.back() == '/' || path.back() == '\\'))
        path.pop_back();
}

// Shortens the text in the caller's own buffer, which must therefore be writable.
void FileUtils::removeTrailingSlash(char* path)
{
    if (!path)
        return;
    const size_t n = std::strlen(path);
    if (n > 0 && (path[n - 1] == '/' || path[n - 1] == '\\'))
        path[n - 1] = '\0';
}

// Keeps the slash, so getDirPath and getFileName together give back the path: "a/b.txt" splits
// into "a/" and "b.txt". Without a slash this part is empty; with a slash at the end the file name
// is.
std::string FileUtils::getDirPath(const char* path)
{
    if (!path)
        return std::string();
    const std::string p(path);
    const size_t slash = p.find_last_of("/\\");
    return slash == std::string::npos ? std::string() : p.substr(0, slash + 1);
}

std::string FileUtils::getFileName(const char* path)
{
    if (!path)
        return std::string();
    const std::string p(path);
    const size_t slash = p.find_last_of("/\\");
    return slash == std::string::npos ? p : p.substr(slash + 1);
}

// Compares byte by byte after toupper, on copies, so the caller's strings keep their case.
bool FileUtils::isEqualIgnoreCase(std::string a, std::string b)
{
    auto upper = [](std::string& s) {
        for (char& c : s)
            c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    };
    upper(a);
    upper(b);
    return a == b;
}

// The folder name must have a slash on both sides and match in case: "/media/VELDRIX/map" counts,
// a path ending in "/VELDRIX" does not.
bool FileUtils::isNaviDataPath(const std::string& path)
{
    const std::string p = normalizePath(path);
    return p.find("/VELDRIX/") != std::string::npos || p.find("/VELDRIX_M/") != std::string::npos;
}

// ---- single files and folders ----

bool FileUtils::exists(const char* path)
{
    return path && os::pathExists(path);
}

// Gives 0 for a null path and a failed query as well as for an empty file; exists() helps to tell
// them apart.
uint64_t FileUtils::getFileSize(const char* path)
{
    uint64_t size = 0;
    if (!path || os::fileSize(path, size) != 0)
        return 0;
    return size;
}

void FileUtils::mkdir(const char* path)
{
    try {
        if (!path)
            throw IOException("Unable to create directory (null)", EINVAL);
        if (const int err = os::makeDirectory(path))
            throw IOException(std::string("Unable to create directory ") + path, err);
    } catch (const IOException& e) {
        printError(e);
    }
}

// Builds the path up level by level: "/a/b" checks "/a", then "/a/b", the empty piece before the
// first slash being skipped. Only "/" separates levels. A level that fails does not end the loop,
// so each deeper one may report an error as well.
void FileUtils::mkpath(const char* path)
{
    if (!path)
        return;
    const std::string p(path);
    std::string acc;
    size_t pos = 0;
    for (;;) {
        const size_t slash = p.find('/', pos);
        acc += p.substr(pos, slash == std::string::npos ? std::string::npos : slash - pos);
        if (!acc.empty() && !exists(acc.c_str()))
            mkdir(acc.c_str());
        if (slash == std::string::npos)
            break;
        acc += '/';
        pos = slash + 1;
    }
}

// Returns true on failure and false on success, as copyFileEx does; callers must not read it the
// other way round. An existing target is not refused, because the last argument of os::copyFile is
// false.
bool FileUtils::copyFile(const char* src, const char* dst)
{
    try {
        if (!src || !dst)
            throw IOException("Failed to copyFile (null)", EINVAL);
        if (const int err = os::copyFile(src, dst, false))
            throw IOException(std::string("Failed to copyFile ") + src + " to " + dst, err);
    } catch (const IOException& e) {
        printError(e);
        LOG_PRINT(LOG_ERROR, "ex.what: %s", e.what());
        return true;
    }
    return false;
}

// Returns true when the copy failed or was cancelled. The flags decide whether an existing target
// is an error and whether flushing may wait until after success is reported.
bool FileUtils::copyFileEx(const char* src, const char* dst, CopyProgressRoutine progress, void* data,
                           const std::atomic<bool>* cancel, uint32_t flags)
{
    bool quiet = false;
    const os::CopyProgress step = [&](uint64_t copied, uint64_t total) {
        // Checked before the callback and the quiet flag, so the cancel flag still works without a
        // callback or after PROGRESS_QUIET.
        if (cancel && cancel->load())
            return os::CopyStep::Cancel;
        if (!progress || quiet)
            return os::CopyStep::Continue;
        // The total is raised to the copied count if that is larger, so progress never passes 100
        // percent: 120 copied of 100 is reported as 120 of 120. File and stream get the same
        // figures, as the copy is shown as a single stream.
        const auto all = static_cast<int64_t>(std::max(total, copied));
        const auto done = static_cast<int64_t>(copied);
        switch (progress(all, done, all, done, 1, CALLBACK_CHUNK_FINISHED, nullptr, nullptr, data)) {
        case PROGRESS_CANCEL:
            return os::CopyStep::Cancel;
        case PROGRESS_STOP:
            return os::CopyStep::Stop;
        case PROGRESS_QUIET:
            quiet = true;
            return os::CopyStep::Continue;
        default:
            return os::CopyStep::Continue;
        }
    };
    try {
        if (!src || !dst)
            throw IOException("Failed to copyFileEX (null)", EINVAL);
        const int err = os::copyFile(src, dst, (flags & COPY_FILE_FAIL_IF_EXISTS) != 0, step,
                                     (flags & COPY_FILE_FLUSH_LATER) ? os::CopyFlush::FlushLater
                                                                     : os::CopyFlush::BeforeSuccess);
        if (err == ECANCELED) {
            // Cancelling is no error, so no IOException is built, and the code for lastError() has
            // to be set by hand.
            tLastError = err;
            LOG_PRINT(LOG_INFO, "Cancle by ProgressCallback");
            return true;
        }
        if (err)
            throw IOException(std::string("Failed to copyFileEX ") + src + " to " + dst, err);
    } catch (const IOException& e) {
        printError(e);
        LOG_PRINT(LOG_ERROR, "ex.what: %s", e.what());
        return true;
    }
    return false;
}

// Returns nothing; a failure shows only on standard output, in the log and in lastError().
void FileUtils::moveFile(const char* src, const char* dst)
{
    try {
        if (!src || !dst)
            throw IOException("Unable to rename (null)", EINVAL);
        if (const int err = os::moveNoReplace(src, dst))
            throw IOException(std::string("Unable to rename ") + src + " to " + dst, err);
    } catch (const IOException& e) {
        printError(e);
        LOG_PRINT(LOG_ERROR, "%s", e.what());
    }
}

// Files in use by another process are no obstacle here: the name goes at
// once and the data when the last user closes it.
void FileUtils::removeFile(const char* path)
{
    if (!path) {
        LOG_PRINT(LOG_ERROR, "src is nullptr");
        return;
    }
    if (!exists(path)) {
        LOG_PRINT(LOG_ERROR, "%s is not exist", path);
        return;
    }
    try {
        const int err = os::removeFile(path);
        // The file may vanish between the check above and this call; the aim is then reached, so
        // ENOENT is not reported.
        if (err && err != ENOENT)
            throw IOException(std::string("Unable to remove file ") + path, err);
    } catch (const IOException& e) {
        printError(e);
        LOG_PRINT(LOG_ERROR, "%s", e.what());
    }
}

// A null or missing path is logged without touching lastError(); a failed removal is printed and
// recorded there, but not logged.
void FileUtils::rmdir(const char* path)
{
    if (!path) {
        LOG_PRINT(LOG_ERROR, "dir is nullptr");
        return;
    }
    if (!exists(path)) {
        LOG_PRINT(LOG_ERROR, "%s is not exist", path);
        return;
    }
    try {
        if (const int err = os::removeEmptyDirectory(path))
            throw IOException(std::string("Unable to remove directory ") + path, err);
    } catch (const IOException& e) {
        printError(e);
    }
}

std::string FileUtils::readFile(const char* path)
{
    std::string data;
    if (!path)
        return data;
    // No IOException is built here, so a read failure is logged but leaves lastError() as it was.
    if (const int err = os::readWholeFile(path, data))
        LOG_PRINT(LOG_ERROR, "%s: %s", path, os::errorText(err).c_str());
    return data;
}

// Gives 1 for a match, 0 for a mismatch and -1 when the file is missing or unreadable. Compare the
// result with 1, since -1 also counts as true in a condition.
int FileUtils::CheckCRC(std::string path, const unsigned long& expectedCrc)
{
    if (!exists(path.c_str())) {
        LOG_PRINT(LOG_ERROR, "%s not exist", path.c_str());
        return -1;
    }
    os::FileReader file;
    if (file.open(path) != 0) {
        LOG_PRINT(LOG_ERROR, "fileStream not opened: %s", path.c_str());
        return -1;
    }
    // With a null buffer zlib returns the starting value, 0, so an empty file matches an expected
    // sum of 0.
    uLong crc = crc32(0L, Z_NULL, 0);
    unsigned char buffer[4096];
    for (;;) {
        // The sum is carried from block to block, so files of any length need only this buffer. A
        // negative count is the error number with its sign changed.
        const long n = file.read(buffer, sizeof buffer);
        if (n < 0) {
            LOG_PRINT(LOG_ERROR, "read error %s: %s", path.c_str(),
                     os::errorText(static_cast<int>(-n)).c_str());
            return -1;
        }
        if (n == 0)
            break;
        crc = crc32(crc, buffer, static_cast<uInt>(n));
    }
    return crc == expectedCrc ? 1 : 0;
}
