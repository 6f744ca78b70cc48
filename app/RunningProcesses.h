#pragma once
// The scan of running processes for the start-up checks.
#include "app/StartupDecision.h"

#include <vector>

// Every running process of this user's session whose image could be named, in
// the order /proc lists them. A session is a user and its runtime folder
// (XDG_RUNTIME_DIR), the scope of the single-instance lock too: other users'
// copies of the program, and copies started with a runtime folder of their
// own, do not count against this one.
std::vector<RunningProcess> collectRunningProcesses();
std::vector<RunningProcess> collectRunningProcesses(const std::string& procRoot);
