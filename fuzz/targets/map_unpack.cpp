// The unpacking of an update archive (the map package, and the inner
// archive of a double-compressed one), into a folder where links to a
// folder outside have been planted. Whatever the archive holds, nothing is
// written outside the target folder or through a link, and the copy
// records of an inner archive name files below their folders only.
#include "fuzz/FuzzTarget.h"

#include <filesystem>
#include <string>
#include <vector>

#include "platform/archive/Zminizip.h"

namespace fs = std::filesystem;

namespace {

bool below(const std::string& base, const std::string& path)
{
    const std::string normal = fs::path(path).lexically_normal().string();
    return normal.compare(0, base.size() + 1, base + "/") == 0;
}

Zminizip& unzipper()
{
    static Zminizip zip([] {
        ArchiveTimings timings;
        timings.openAttempts = 1;
        timings.pause = [](ArchiveTimings::ms) {};
        return timings;
    }());
    return zip;
}

} // namespace

ORVANDO_FUZZ_TARGET(map_unpack)
{
    const bool overwrite = fuzz::takeNumber(data, size, 1) & 1;
    const fuzz::UnpackScene scene("unpack", "map.zip", "a", data, size);
    const std::string& zipPath = scene.archive();

    Zminizip& zip = unzipper();
    if (zip.openUnzipFile(zipPath)) {
        zip.unzipFiles(scene.target(), overwrite);
        zip.closeUnZipFile();
    }
    fuzz::require(scene.outsideUntouched(), "unpacking writes nothing outside its folder");
    fuzz::require(scene.keptUntouched(), "unpacking writes through no link");

    const std::int64_t total = zip.getUncompressedSize(zipPath);
    fuzz::require(total >= -1, "the unpacked total is a size or -1");

    std::vector<DblDecomCopyFileInfo> records;
    const std::string source = scene.root() + "/source";
    const std::string drive = scene.root() + "/drive";
    if (zip.makeDblDecomCopyFileInfo(zipPath, source, drive, records)) {
        for (const DblDecomCopyFileInfo& r : records) {
            fuzz::require(below(source, r.sourcePath), "a copy record's file lies below its folder");
            fuzz::require(below(drive, r.destPath), "a copy record's file goes below the drive folder");
            fuzz::require(r.fileTotalBytes >= 0, "a copy record has a size");
        }
    }
    return 0;
}
