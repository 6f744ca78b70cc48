// Vantrel's unpacking of a program package, into a folder where links to
// a folder outside have been planted. Whatever the archive holds, nothing is
// written outside the target folder or through a link. The first byte
// picks the folder the entries must lie in ("" or "Orvando").
#include "fuzz/FuzzTarget.h"

#include <string>

#include "platform/selfupdate/ZipExtractor.h"

ORVANDO_FUZZ_TARGET(zip_extract)
{
    const std::string top = fuzz::takeNumber(data, size, 1) & 1 ? "Orvando" : "";
    const fuzz::UnpackScene scene("extract", "package.zip", "Orvando", data, size);

    std::string error;
    const bool ok = vantrel::ZipExtractor::getInstance().unzipBelow(scene.archive(), scene.target(), top, error);
    fuzz::require(ok || !error.empty(), "a failed unpacking says why");
    fuzz::require(scene.outsideUntouched(), "unpacking writes nothing outside its folder");
    fuzz::require(scene.keptUntouched(), "unpacking writes through no link");
    return 0;
}
