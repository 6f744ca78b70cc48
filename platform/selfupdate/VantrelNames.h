#pragma once
// Vantrel's fixed names and paths, and the reading of its command line.
#include <string>
#include <vector>

namespace vantrel {

// The product name Orvando passes as the first argument.
extern const char* const kProductName;
// The argument Vantrel gives Orvando when it starts it again: Orvando then
// skips its new-version check for that start.
extern const char* const kRestartArgument;
// The folder, inside the install folder, that holds the programs, and the
// main program's file name in it.
extern const char* const kProgramFolderName;
extern const char* const kMainProgramName;
// The package description Orvando leaves in the download folder.
extern const char* const kPackageInfoFileName;
// The platform whose package and install records are used.
extern const char* const kPlatformName;

// The application data folder (Orvando's, created), the shared error-log
// file and the settings file in it.
std::string appDataFolder();
std::string errorLogFilePath();
std::string settingsFilePath();
// The folder "QeB" in the per-user private temporary folder; empty when
// there is no private temporary folder.
std::string downloadFolder();

struct StartArguments {
    bool accepted = false;  // started by Orvando
    std::string version;    // Orvando's version
    bool tuning = false;    // the screen tuning mode
    bool badVersion = false; // refused: argv[2] is no dotted version
};

// argv[1] exactly the product name, argv[2] a dotted version (digits and
// dots, as "1.0.2025.0601") and at least three arguments; argv[3] exactly
// "1" selects the tuning mode; further arguments are ignored.
StartArguments readStartArguments(const std::vector<std::string>& argv);

} // namespace vantrel
