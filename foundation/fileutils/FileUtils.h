#pragma once
// The program's file and path functions: the well-known folders, path text,
// single-file operations, whole-file reading, the CRC-32 check, and (in
// FileUtilsFolders.cpp) the folder-tree deletion and the folder scans.
// Paths are UTF-8 with "/" as separator; the functions that take a path also
// accept "\" where they split it. No function throws to its caller: failures
// are logged (tags "FileUtils::<operation>") and told by the results below.
#include <QString>

#include <atomic>
#include <cstdint>
#include <exception>
#include <string>
#include <vector>

class FileUtils {
public:
    // The error of a file operation, thrown and caught inside this class.
    class IOException : public std::exception {
    public:
        // The message becomes text + " GetLastError returned: " + the error
        // number (errno, read now unless given) + its text in brackets. It
        // becomes the thread's lastError().
        explicit IOException(const std::string& text);
        IOException(const std::string& text, int error);
        const char* what() const noexcept override { return mMessage.c_str(); }
        int errorNumber() const { return mErrno; }

    private:
        std::string mMessage;
        int mErrno;
    };

    // Progress routine of copyFileEx, called after every piece the copy wrote
    // (the last one included): total file size, bytes copied so far, the same
    // two for the one data stream, the stream number (1), the callback reason,
    // no file handles, and the caller's data. It answers one of the
    // PROGRESS_ values.
    using CopyProgressRoutine = uint32_t (*)(int64_t totalFileSize, int64_t totalBytesTransferred, int64_t streamSize,
                                             int64_t streamBytesTransferred, uint32_t streamNumber,
                                             uint32_t callbackReason, void* sourceFile, void* destinationFile,
                                             void* data);
    enum : uint32_t {
        PROGRESS_CONTINUE = 0,
        PROGRESS_CANCEL = 1, // stop, delete the partial destination
        PROGRESS_STOP = 2,   // stop, keep the partial destination
        PROGRESS_QUIET = 3,  // go on without further calls
    };
    enum : uint32_t { CALLBACK_CHUNK_FINISHED = 0, CALLBACK_STREAM_SWITCH = 1 };
    // COPY_FILE_FLUSH_LATER: the copy is not flushed before success; the
    // caller flushes the whole file system before it relies on the data.
    enum : uint32_t { COPY_FILE_FAIL_IF_EXISTS = 0x1, COPY_FILE_FLUSH_LATER = 0x2 };

    // Folders. tempPath: the user's private temporary folder + "/" (empty when
    // there is none). appDataPath: the user's configuration folder +
    // "/Orvando". infsPath, vehicleImagesPath: appDataPath + "/infs/",
    // "/VehicleImages/". defaultStorageFolder: the user's Downloads folder +
    // "/QeB". All but tempPath and currentDirectory create their folder.
    static std::string tempPath();
    static std::string appDataPath();
    static std::string infsPath();
    static std::string vehicleImagesPath();
    static std::string defaultStorageFolder();
    static std::string currentDirectory();

    // Path text.
    static std::string normalizePath(const std::string& path);
    static void removeTrailingSlash(std::string& path);
    static void removeTrailingSlash(char* path);
    static std::string getDirPath(const char* path);  // folder part with its final separator
    static std::string getFileName(const char* path); // after the last separator
    static bool isEqualIgnoreCase(std::string a, std::string b);
    static bool isNaviDataPath(const std::string& path);

    // Single files and folders.
    static bool exists(const char* path);
    static uint64_t getFileSize(const char* path);
    static void mkdir(const char* path);
    static void mkpath(const char* path);
    // The errno of the calling thread's last failed operation of this
    // class (ECANCELED for a copy cancelled by its progress routine).
    static int lastError();
    // Both copies answer false on success and true on failure.
    static bool copyFile(const char* src, const char* dst);
    static bool copyFileEx(const char* src, const char* dst, CopyProgressRoutine progress, void* data,
                           const std::atomic<bool>* cancel, uint32_t flags);
    static void moveFile(const char* src, const char* dst); // fails when dst exists
    static void removeFile(const char* path);
    static void rmdir(const char* path);
    static std::string readFile(const char* path); // empty when it cannot be read
    // 1: the file's CRC-32 equals expectedCrc; 0: it differs; -1: missing,
    // unreadable or a read error.
    static int CheckCRC(std::string path, const unsigned long& expectedCrc);

    // Folder trees (FileUtilsFolders.cpp). Neither follows a link out of the tree.
    static void removeDirectory(std::string folder);
    static bool removeDirRecursive(const QString& folder);

    // Folder scans (FileUtilsFolders.cpp).
    static bool requestFindMapDataDir(std::string folder);
    static void requestFindMapDataDirList(const char* folder, std::vector<std::string>& list);
    static void requestGetAAAVersionFileList(std::string folder, std::vector<std::string>& names);
    static bool requestBTDataDir(std::string folder, std::string& btId);
};
