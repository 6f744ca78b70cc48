#pragma once
// The decision of the start-up check for a newer version of the program:
// given what the package description check reported, start the updater,
// show the no-network window, or let the program start normally.
#include <string>

namespace selfupdate {

// States of LiveUpdateService::requestNewQeBAppVersionInfo. The caller
// starts from VERSION_INFO_NONE; PARSE_ERROR is known but not produced.
enum VersionInfoState : int {
    VERSION_INFO_OK = 0,
    VERSION_INFO_PARSE_ERROR = 1,
    VERSION_INFO_FILE_ERROR = 2,
    VERSION_INFO_NETWORK_ERROR = 3,
    VERSION_INFO_NONE = 4,
    VERSION_INFO_CERTIFICATE_ERROR = 5,  // the server's certificate was refused
};

// What checkNewVersion answers.
enum NewVersionAction : int {
    NEW_VERSION_NO_NETWORK = -1,  // show only the no-network window
    NEW_VERSION_RUN = 0,          // start normally
    NEW_VERSION_UPDATE = 1,       // start Vantrel and quit
};

// Compares dotted versions by their numeric components ("1.0.10.0" is newer
// than "1.0.9.0"); missing components count as 0 ("1.2" equals "1.2.0").
// Returns -1, 0 or 1 in *result; false when either text is not a version
// (empty, a component that is not all digits, surrounding blanks).
bool compareVersions(const std::string& a, const std::string& b, int* result);

// True only when both are versions and `candidate` is newer than `current`.
bool isNewerVersion(const std::string& current, const std::string& candidate);

// The version the program compares: the configuration file's
// SoftwareVersion when it is set, else the built-in one.
std::string effectiveCurrentVersion(const std::string& configuredVersion, const std::string& builtinVersion);

// The decision for a check's state and the release version it found. Only
// a description that was read and names a real newer version updates; a
// description that could not be read or parsed lets the program start; a
// failed transfer shows the no-network window.
NewVersionAction decideNewVersion(int state, const std::string& currentVersion, const std::string& newVersion);

} // namespace selfupdate
