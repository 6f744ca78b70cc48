// The files that say which version a package is: "swversion.info" on a
// drive and the header of a download journal. The first byte picks the
// kind to read; the rest is the file. Whatever it holds, the reading finds
// one of the kinds or none, and its version is the version's parts.
#include "fuzz/FuzzTarget.h"

#include <string>
#include <vector>

#include "server/inf/VersionFileControl.h"

ORVANDO_FUZZ_TARGET(version_file)
{
    const int kind = static_cast<int>(fuzz::takeNumber(data, size, 1) % 4);
    const std::string path = fuzz::freshDir("version") + "/swversion.info";
    fuzz::writeFile(path, data, size);

    VersionFileControl reader;
    const int found = reader.readVersionFile(kind, path);
    fuzz::require(found == reader.getVersionKind(), "the kind found is the kind reported");
    fuzz::require(found >= VersionFileControl::KindNone && found <= VersionFileControl::KindStarJournal,
                  "the kind found is a kind");
    if (kind == VersionFileControl::KindNone)
        fuzz::require(found == VersionFileControl::KindNone, "kind 0 reads nothing");
    if (found == VersionFileControl::KindSoftwareVersion) {
        const std::string version = reader.getSoftwareVersion();
        fuzz::require(version.find(':') == std::string::npos, "the one-binary suffix is cut off");
        std::string joined;
        const std::vector<std::string> parts = reader.getVersionParts();
        for (size_t i = 0; i < parts.size(); ++i)
            joined += (i ? "." : "") + parts[i];
        fuzz::require(!parts.empty(), "a software version has parts");
        fuzz::require(joined == version || joined + "." == version, "the parts make the version");
    }
    // Reading again gives the same.
    VersionFileControl again;
    fuzz::require(again.readVersionFile(kind, path) == found, "a second reading finds the same kind");
    fuzz::require(again.getSoftwareVersion() == reader.getSoftwareVersion(), "a second reading finds the same version");
    return 0;
}
