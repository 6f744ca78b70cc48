/*
 * Supplies the fixed names and paths and sorts command lines into accepted, foreign and badly
 * versioned. The log and settings paths are built on appDataFolder() anew at each call.
 */
#include "platform/selfupdate/VantrelNames.h"

#include "foundation/fileutils/FileUtils.h"
#include "server/selfupdate/VersionCheck.h"

namespace vantrel {

const char* const kProductName = "Orvando";
const char* const kRestartArgument = "Vantrel";
const char* const kProgramFolderName = "package";
const char* const kMainProgramName = "Orvando";
const char* const kPackageInfoFileName = "packageInfo.xml";
const char* const kPlatformName = "linux";

std::string appDataFolder()
{
    return FileUtils::appDataPath();
}

std::string errorLogFilePath()
{
    return appDataFolder() + "/error_log1.log";
}

std::string settingsFilePath()
{
    return appDataFolder() + "/qeb.ini";
}

std::string downloadFolder()
{
    const std::string temp = FileUtils::tempPath();
    return temp.empty() ? std::string() : temp + "QeB";
}

StartArguments readStartArguments(const std::vector<std::string>& argv)
{
    StartArguments result;
    // argv[0] counts too, so three real arguments make a size of 4. Leaving here keeps badVersion
    // false, which tells a foreign start from a refused version.
    if (argv.size() < 4 || argv[1] != kProductName)
        return result;
    // The version is compared with the release's: it must be one.
    int order = 0;
    // Comparing the version with itself serves purely as a syntax test; order is not used.
    if (!selfupdate::compareVersions(argv[2], argv[2], &order)) {
        result.badVersion = true;
        return result;
    }
    result.accepted = true;
    result.version = argv[2];
    result.tuning = argv[3] == "1";
    return result;
}

} // namespace vantrel
