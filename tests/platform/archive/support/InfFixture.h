#pragma once
// INF descriptions for the unzip tests.
#include <cstdint>
#include <string>
#include <vector>

#include "server/inf/INFFileData.h"

namespace archivetest {

struct InfEntry {
    std::string fileName;   // AG_FILENAME: the file the package must produce
    std::int64_t fileSize = 0;
    std::uint32_t fileCrc = 0;
    std::string zipName;    // AG_ZIPNAME
    int numSpan = 1;        // AG_NUMSPAN
};

// The INF of vehicle "CAR", its save path `savePath` (ending with "/").
INFFileData makeInf(const std::vector<InfEntry>& entries, const std::string& savePath);
// The folder entry `index` is downloaded into (save path + DEST_PATH).
std::string packageFolder(const INFFileData& inf, int index);

} // namespace archivetest
