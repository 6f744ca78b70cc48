/*
 * Keeps a drive's files as path-to-bytes entries in memory and hands them out as a CopyFileOps
 * table, so a copy can run without a disk. A test seeds sources with put, arms faults, then passes
 * the result of ops to the code that copies. The table's copy lambda goes through FakeFiles::copy,
 * where the attempt is logged and the armed faults are used up. One mutex guards the containers,
 * while the drive flag and the delay are atomics that a test can flip during a copy.
 */
#include "FakeFiles.h"

#include <cerrno>

#include <zlib.h>

#include <algorithm>
#include <thread>

// Starts from zlib's initial CRC value, so the result can be compared with a CRC computed over the
// same bytes elsewhere.
std::uint32_t crcOfText(const std::string& bytes)
{
    return static_cast<std::uint32_t>(
        crc32_z(crc32(0L, Z_NULL, 0), reinterpret_cast<const Bytef*>(bytes.data()), bytes.size()));
}

void FakeFiles::put(const std::string& path, const std::string& bytes)
{
    std::lock_guard<std::mutex> lock(mMutex);
    mFiles[path] = bytes;
}

bool FakeFiles::has(const std::string& path) const
{
    std::lock_guard<std::mutex> lock(mMutex);
    return mFiles.count(path) > 0;
}

std::string FakeFiles::get(const std::string& path) const
{
    std::lock_guard<std::mutex> lock(mMutex);
    auto it = mFiles.find(path);
    return it == mFiles.end() ? std::string() : it->second;
}

void FakeFiles::erase(const std::string& path)
{
    std::lock_guard<std::mutex> lock(mMutex);
    mFiles.erase(path);
}

void FakeFiles::failCopies(const std::string& src, int times)
{
    std::lock_guard<std::mutex> lock(mMutex);
    // Replaces the count still left for this source rather than adding to it, so 0 disarms the
    // fault.
    mFailures[src] = times;
}

void FakeFiles::truncateCopies(const std::string& src, int times)
{
    std::lock_guard<std::mutex> lock(mMutex);
    mTruncations[src] = times;
}

std::vector<std::string> FakeFiles::copies() const
{
    std::lock_guard<std::mutex> lock(mMutex);
    return mCopies;
}

int FakeFiles::copiesOf(const std::string& dst) const
{
    std::lock_guard<std::mutex> lock(mMutex);
    return static_cast<int>(std::count(mCopies.begin(), mCopies.end(), dst));
}

bool FakeFiles::copy(const std::string& src, const std::string& dst, const CopyFileOps::Progress& progress)
{
    // Sleeps before the mutex is taken, so delayed copies on several threads overlap and other
    // calls are not held up.
    if (copyDelayMs.load() > 0)
        std::this_thread::sleep_for(std::chrono::milliseconds(copyDelayMs.load()));
    std::string data;
    {
        std::lock_guard<std::mutex> lock(mMutex);
        // Logged before the checks below, so failed attempts count too: one failure followed by a
        // success makes copiesOf return 2.
        mCopies.push_back(dst);
        auto it = mFiles.find(src);
        if (it == mFiles.end() || !driveThere.load())
            return false;
        data = it->second;
        // With both faults armed, failures are used up first, and the truncation count stays
        // untouched until an attempt gets past them.
        if (mFailures[src] > 0) {
            --mFailures[src];
            return false;
        }
        if (mTruncations[src] > 0) {
            --mTruncations[src];
            // A 5-byte source is stored as 2 bytes and the copy still goes on as a success, so
            // only a size or CRC comparison can show the loss.
            data.resize(data.size() / 2);
        }
        mFiles[dst] = data;
    }
    // Runs after the lock is released, because the mutex is not recursive and a callback that
    // queried this object would deadlock. If it returns false the copy counts as failed, yet the
    // destination is already stored.
    if (progress)
        return progress(static_cast<std::int64_t>(data.size()));
    return true;
}

CopyFileOps FakeFiles::ops()
{
    // The lambdas capture this object by pointer, so it must outlive the returned table and its
    // copies.
    CopyFileOps o;
    o.exists = [this](const std::string& p) {
        std::lock_guard<std::mutex> lock(mMutex);
        return mFiles.count(p) > 0 || mFolders.count(p) > 0;
    };
    o.fileSize = [this](const std::string& p) -> std::int64_t {
        std::lock_guard<std::mutex> lock(mMutex);
        auto it = mFiles.find(p);
        // A missing file gives -1, which keeps it apart from an empty one with size 0.
        return it == mFiles.end() ? -1 : static_cast<std::int64_t>(it->second.size());
    };
    o.makeFolder = [this](const std::string& p, int& error) {
        if (!driveThere.load()) {
            error = ENOENT;
            return false;
        }
        std::lock_guard<std::mutex> lock(mMutex);
        mFolders.insert(p);
        return true;
    };
    o.copy = [this](const std::string& s, const std::string& d, const CopyFileOps::Progress& pr, CopyFileOps::Flush,
                    int& error) {
        const bool copied = copy(s, d, pr);
        error = copied ? 0 : EIO;
        return copied;
    };
    o.remove = [this](const std::string& p) { erase(p); };
    o.removeEmptyFolder = [this](const std::string& p) {
        std::lock_guard<std::mutex> lock(mMutex);
        mFolders.erase(p);
    };
    const auto crc = [this](const std::string& p, std::uint32_t& out) {
        std::lock_guard<std::mutex> lock(mMutex);
        auto it = mFiles.find(p);
        if (it == mFiles.end())
            return false;
        out = crcOfText(it->second);
        return true;
    };
    o.deviceCrc = [crc](const std::string& p, std::uint32_t& out, const CopyFileOps::Progress&) { return crc(p, out); };
    o.fileCrc = crc;
    o.syncDrive = [this](const std::string&) { return driveThere.load(); };
    o.identifyDrive = [](const std::string& folder, CopyDriveId& id) {
        id.mountPoint = folder;
        id.deviceNumber = 7;
        return true;
    };
    o.driveMounted = [this](const CopyDriveId&) { return driveThere.load(); };
    return o;
}
