#pragma once
// Removal of what the installer leaves behind on the first start after an
// installation: its temporary folder, and its log file moved into the
// installation's "log" folder.
#include <string>

// The name the installer's temporary folder starts with: the application
// name without blanks + "Installer".
std::string installerFolderName(const std::string& applicationName);

// True when `path` may be deleted as the installer's temporary folder: an
// existing folder, not a link, that lies inside `tempFolder` (both resolved)
// and whose name starts with the installer's name. A path read from the
// settings file is never deleted on its word alone.
bool isInstallerTempFolder(const std::string& path, const std::string& tempFolder, const std::string& applicationName);

// Does nothing once "FirstRunning" holds any text. Failures are logged and
// never stop the start.
void removeInstallerTempFiles();

// The developer switch: on when a file named "develop" is in the user's
// Documents folder, off otherwise.
void applyDeveloperSwitch();
