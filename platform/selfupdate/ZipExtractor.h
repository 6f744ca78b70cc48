#pragma once
// Unpacks a program package (a zip archive) below a folder, entry by entry,
// through the project's zip reader. Every entry is outside input: its name
// must stay below the folder (no absolute name, no ".."), links and
// encrypted entries are refused, and nothing is written through a link.
// Unlike a plain unpack, any entry that cannot be written fails the whole
// call: the caller unpacks into a staging folder and must never install an
// incomplete package.
#include <set>
#include <string>

namespace vantrel {

class ZipExtractor {
public:
    static ZipExtractor& getInstance();

    // Unpacks `zipPath` below `destFolder`. `password` must be empty: the
    // packages are not encrypted, and an encrypted entry is refused.
    bool startUnZip(const std::string& zipPath, const std::string& destFolder, const std::string& password);

    // The same, for entries whose first folder is `top`, which is dropped
    // from their paths; an entry outside `top` is refused. With an empty
    // `top` every entry goes below the folder as it is named. `error` says
    // why it failed.
    bool unzipBelow(const std::string& zipPath, const std::string& destFolder, const std::string& top,
                    std::string& error);

    // The paths (below `top`, "/" between folders) of the file entries that
    // unzipBelow would write; entries it would refuse are left out (it
    // refuses them itself). False, with `error`, when the archive cannot be
    // read.
    bool filesBelow(const std::string& zipPath, const std::string& top, std::set<std::string>& files,
                    std::string& error);
};

} // namespace vantrel
