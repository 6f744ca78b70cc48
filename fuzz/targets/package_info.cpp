// The program package's description "packageInfo.xml", as Orvando and
// Vantrel read it. Reading a file again appends the same packages and
// files and keeps the release; Vantrel's check of a package against the
// description refuses a hash that is not a SHA-1 before it reads anything.
#include "fuzz/FuzzTarget.h"

#include <string>

#include "selfupdater/PackageCheck.h"
#include "server/selfupdate/LiveUpdateScript.h"

ORVANDO_FUZZ_TARGET(package_info)
{
    const std::string path = fuzz::freshDir("package") + "/packageInfo.xml";
    fuzz::writeFile(path, data, size);

    LiveUpdateScript script;
    if (!script.parseInfoXml(path)) {
        fuzz::require(script.packages().empty() && script.files().empty(), "a refused description holds nothing");
        return 0;
    }
    const size_t packages = script.packages().size();
    const size_t files = script.files().size();
    const ScriptRelease release = script.getRelease();
    fuzz::require(script.parseInfoXml(path), "an accepted description reads again");
    fuzz::require(script.packages().size() == 2 * packages && script.files().size() == 2 * files,
                  "a second reading appends the same packages and files");
    fuzz::require(script.getRelease().version == release.version && script.getRelease().date == release.date,
                  "a second reading keeps the release");
    for (size_t i = 0; i < packages; ++i) {
        const ScriptPackage& a = script.packages()[i];
        const ScriptPackage& b = script.packages()[packages + i];
        fuzz::require(a.name == b.name && a.sha1 == b.sha1 && a.source == b.source && a.size == b.size,
                      "a second reading gives the same package");
        // Vantrel's check, with the description itself as the package.
        const vantrel::PackageVerdict verdict = vantrel::checkPackage(path, a.size, a.sha1);
        fuzz::require((verdict == vantrel::PackageVerdict::BadHash) == !vantrel::isSha1Text(a.sha1),
                      "only a hash that is no SHA-1 is refused as such");
        fuzz::require(verdict != vantrel::PackageVerdict::Good || a.size == static_cast<int>(size),
                      "a package of another size is never good");
    }
    return 0;
}
