// The INF description of a vehicle's package, as the server delivers it.
// A description that parses must write back to text that parses to the
// same entries, and every path it names must stay below its folder; one
// that does not parse leaves no entries behind.
#include "fuzz/FuzzTarget.h"

#include <string>

#include "server/api/VehicleInfo.h"
#include "server/inf/INFFileData.h"
#include "server/inf/PackagePath.h"

namespace {

VehicleInfo vehicle()
{
    VehicleInfo v;
    v.commonInfoName = "CAR.inf";
    v.swVersion = "5.0";
    v.m_code = "MC";
    return v;
}

// An expanded DEST_PATH or FILEINFO_PATH: "/inside/the/base/" or empty.
bool staysInside(std::string path)
{
    if (path.empty())
        return true;
    if (path.front() != '/')
        return false;
    path.erase(0, 1);
    if (!path.empty() && path.back() == '/')
        path.pop_back();
    return packagepath::checkedRelativePath(path).has_value();
}

} // namespace

ORVANDO_FUZZ_TARGET(inf_description)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    INFFileData inf;
    if (!inf.parseINFText(text, vehicle())) {
        fuzz::require(inf.getEntryCount() == 0, "a refused description keeps no entries");
        return 0;
    }
    const int count = inf.getEntryCount();
    fuzz::require(count > 0, "an accepted description has entries");

    const std::string written = inf.toINFText();
    INFFileData again;
    fuzz::require(again.parseINFText(written, vehicle()), "an accepted description parses again once written");
    fuzz::require(again.toINFText() == written, "a written description reads back to the same text");
    fuzz::require(again.getEntryCount() == count, "a written description keeps its entry count");
    fuzz::require(again.getUpdateVersion() == inf.getUpdateVersion(), "a written description keeps its version");

    for (int i = 0; i < count; ++i) {
        fuzz::require(again.getEntrySummary(i) == inf.getEntrySummary(i), "a written entry keeps its values");
        fuzz::require(again.getAgFileCrcText(i) == inf.getAgFileCrcText(i), "a written entry keeps its CRC");
        fuzz::require(again.getDestPath(i) == inf.getDestPath(i), "a written entry keeps its destination");
        fuzz::require(again.getVerFileDestination(i) == inf.getVerFileDestination(i),
                      "a written entry keeps its journal destination");
        fuzz::require(inf.getAgFileSize(i) >= 0 && inf.getAgZipSize(i) >= 0, "sizes are not negative");
        fuzz::require(packagepath::checkedRelativePath(inf.getAgFileName(i)).has_value(),
                      "AG_FILENAME stays inside its folder");
        fuzz::require(packagepath::checkedRelativePath(inf.getAgZipName(i)).has_value(),
                      "AG_ZIPNAME stays inside its folder");
        // The sub-path below the vehicle folder, which callers join with "/".
        fuzz::require(packagepath::checkedRelativePath(packagepath::belowBase(inf.getDestPath(i))).has_value(),
                      "DEST_PATH stays inside its folder");
        fuzz::require(staysInside(inf.expandPathVariables(inf.getDestPathRaw(i))), "DEST_PATH expands inside");
        fuzz::require(staysInside(inf.expandPathVariables(inf.getFileInfoPath(i))), "FILEINFO_PATH expands inside");
        fuzz::require(inf.getAgNumSpan(i) <= INFFileData::kMaxZipVolumes, "no more volumes than a zip can have");
    }
    // Indexes outside the entries answer empty, never a fault.
    fuzz::require(inf.getAgFileName(count).empty() && inf.getAgFileSize(-1) == 0, "an index outside is empty");
    return 0;
}
