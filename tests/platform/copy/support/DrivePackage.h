#pragma once
// What the copy tests onto a real drive share: the package's version file,
// which the copy puts on the drive last, and a host that finds it there and
// whose journal check finds every copied file good.
#include <filesystem>
#include <string>

#include "platform/copy/CopyService.h"
#include "testsupport/TestFiles.h"

namespace copytest {

inline const std::string kVersionText = "SWVersion=2.0\n";

// Writes the version file below the package folder `source`.
inline void writeVersionFile(const std::string& source, const std::string& text = kVersionText)
{
    std::filesystem::create_directories(source + "/swversion");
    testsupport::writeFile(source + "/swversion/swversion.info", text);
}

inline CopyService::Host drivePackageHost()
{
    CopyService::Host host;
    host.versionFilePath = [](const std::string& dir) { return dir + "/swversion/swversion.info"; };
    host.verifyCopiedFiles = [](const std::string&, const std::string&, journalchecks::CopyRequeue& requeue, bool) {
        requeue.clear();
        return CopyService::Host::Verify::Checked;
    };
    return host;
}

} // namespace copytest
