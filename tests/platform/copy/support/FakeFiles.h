#pragma once
// File operations over an in-memory tree, with faults a test can put in:
// failing or short copies, a missing source, a pulled drive.
#include <atomic>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <vector>

#include "platform/copy/CopyFileOps.h"

class FakeFiles {
public:
    void put(const std::string& path, const std::string& bytes);
    bool has(const std::string& path) const;
    std::string get(const std::string& path) const;
    void erase(const std::string& path);

    // The next `times` copies of src fail (or write only half the bytes).
    void failCopies(const std::string& src, int times);
    void truncateCopies(const std::string& src, int times);
    // The destinations in the order their copies began.
    std::vector<std::string> copies() const;
    int copiesOf(const std::string& dst) const;

    std::atomic<bool> driveThere{true};
    std::atomic<int> copyDelayMs{0};

    CopyFileOps ops();

private:
    bool copy(const std::string& src, const std::string& dst, const CopyFileOps::Progress& progress);

    mutable std::mutex mMutex;
    std::map<std::string, std::string> mFiles;
    std::set<std::string> mFolders;
    std::map<std::string, int> mFailures;
    std::map<std::string, int> mTruncations;
    std::vector<std::string> mCopies;
};

std::uint32_t crcOfText(const std::string& bytes);
