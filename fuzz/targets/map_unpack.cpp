// The unpacking of an update archive (the map package, and the inner
// archive of a double-compressed one), into a folder where links to a
// folder outside have been planted. Whatever the archive holds, nothing is
// written outside the target folder or through a link, and the copy
// records of an inner archive name files below their folders only.
#include "fuzz/FuzzTarget.h"

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/archive/Zminizip.h"

namespace fs = std::filesystem;

namespace {

std::vector<std::string> entriesOf(const std::string& dir)
{
    std::vector<std::string> entries;
    std::error_code ec;
    for (auto it = fs::recursive_directory_iterator(dir, fs::directory_options::skip_permission_denied, ec);
         !ec && it != fs::recursive_directory_iterator(); it.increment(ec))
        entries.push_back(it->path().string());
    std::sort(entries.begin(), entries.end());
    return entries;
}

std::vector<std::string> outsideOf(const std::vector<std::string>& entries, const std::string& folder)
{
    std::vector<std::string> outside;
    for (const std::string& p : entries) {
        if (p.compare(0, folder.size() + 1, folder + "/") != 0)
            outside.push_back(p);
    }
    return outside;
}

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
    const std::string root = fuzz::freshDir("unpack");
    const std::string zipPath = root + "/map.zip";
    fuzz::writeFile(zipPath, data, size);
    const std::string outside = root + "/outside";
    const std::string target = root + "/target";
    fs::create_directories(outside);
    fs::create_directories(target + "/a");
    fuzz::writeFile(outside + "/kept", "kept", 4);
    std::error_code ec;
    fs::create_directory_symlink("../outside", target + "/link", ec);
    fs::create_directory_symlink("../../outside", target + "/a/link", ec);
    fs::create_symlink("../../outside/kept", target + "/a/file", ec);
    const std::vector<std::string> before = outsideOf(entriesOf(root), target);

    Zminizip& zip = unzipper();
    if (zip.openUnzipFile(zipPath)) {
        zip.unzipFiles(target, overwrite);
        zip.closeUnZipFile();
    }
    fuzz::require(outsideOf(entriesOf(root), target) == before, "unpacking writes nothing outside its folder");
    fuzz::require(fuzz::readFile(outside + "/kept") == "kept", "unpacking writes through no link");

    const std::int64_t total = zip.getUncompressedSize(zipPath);
    fuzz::require(total >= -1, "the unpacked total is a size or -1");

    std::vector<DblDecomCopyFileInfo> records;
    const std::string source = root + "/source";
    const std::string drive = root + "/drive";
    if (zip.makeDblDecomCopyFileInfo(zipPath, source, drive, records)) {
        for (const DblDecomCopyFileInfo& r : records) {
            fuzz::require(below(source, r.sourcePath), "a copy record's file lies below its folder");
            fuzz::require(below(drive, r.destPath), "a copy record's file goes below the drive folder");
            fuzz::require(r.fileTotalBytes >= 0, "a copy record has a size");
        }
    }
    return 0;
}
