#pragma once
// The user's well-known folders, decided by the environment (HOME and the
// XDG base-directory variables), so tests can point them anywhere.
#include <string>

namespace os {

// The value of an environment variable; empty when unset.
std::string environmentValue(const char* name);

// $HOME, else the home folder of the user's account entry; empty when neither.
std::string homeDirectory();

// $XDG_CONFIG_HOME when it is an absolute path, else home + "/.config".
std::string configDirectory();

// $XDG_CACHE_HOME when it is an absolute path, else home + "/.cache".
std::string cacheDirectory();

// A folder for temporary files that only this user can reach: a directory
// (not a link) owned by the effective user with no access for group or
// others. $XDG_RUNTIME_DIR when it qualifies, else cache + "/orvando-tmp",
// created (mode 0700) when missing. Empty when no folder qualifies; `error`
// then holds the errno of the last candidate (EPERM for a wrong owner or mode).
std::string privateTempDirectory(int* error = nullptr);

// True when `path` is a directory, not a link, owned by the effective user,
// with no permission bits for group or others.
bool isPrivateDirectory(const std::string& path, int* error = nullptr);

// The process's current directory; 0 or the errno.
int currentDirectory(std::string& out);

} // namespace os
