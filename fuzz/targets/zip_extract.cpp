// Vantrel's unpacking of a program package, into a folder where a link to
// a folder outside has been planted. Whatever the archive holds, nothing is
// written outside the target folder or through the link. The first byte
// picks the folder the entries must lie in ("" or "Orvando").
#include "fuzz/FuzzTarget.h"

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/selfupdate/ZipExtractor.h"

namespace fs = std::filesystem;

namespace {

// Every entry below `dir` (links not followed), as paths.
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

} // namespace

ORVANDO_FUZZ_TARGET(zip_extract)
{
    const std::string top = fuzz::takeNumber(data, size, 1) & 1 ? "Orvando" : "";
    const std::string root = fuzz::freshDir("extract");
    const std::string zipPath = root + "/package.zip";
    fuzz::writeFile(zipPath, data, size);
    const std::string outside = root + "/outside";
    const std::string target = root + "/target";
    fs::create_directories(outside);
    fs::create_directories(target + "/Orvando");
    fuzz::writeFile(outside + "/kept", "kept", 4);
    std::error_code ec;
    fs::create_directory_symlink("../outside", target + "/link", ec);
    fs::create_directory_symlink("../../outside", target + "/Orvando/link", ec);
    fs::create_symlink("../outside/kept", target + "/Orvando/file", ec);
    const std::vector<std::string> before = entriesOf(root);

    std::string error;
    const bool ok = vantrel::ZipExtractor::getInstance().unzipBelow(zipPath, target, top, error);
    fuzz::require(ok || !error.empty(), "a failed unpacking says why");

    // Outside the target folder nothing changed, and the link's folder and
    // the file a link points to are as they were.
    std::vector<std::string> after;
    for (const std::string& p : entriesOf(root)) {
        if (p.compare(0, target.size() + 1, target + "/") != 0)
            after.push_back(p);
    }
    std::vector<std::string> expected;
    for (const std::string& p : before) {
        if (p.compare(0, target.size() + 1, target + "/") != 0)
            expected.push_back(p);
    }
    fuzz::require(after == expected, "unpacking writes nothing outside its folder");
    fuzz::require(fuzz::readFile(outside + "/kept") == "kept", "unpacking writes through no link");
    return 0;
}
