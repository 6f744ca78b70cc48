#pragma once
// The scan of running processes for the start-up checks.
#include "app/StartupDecision.h"

#include <vector>

// Every running process of this user whose image could be named, in the order
// /proc lists them. Other users' copies of the program run in sessions of their
// own and do not count against this one.
std::vector<RunningProcess> collectRunningProcesses();
std::vector<RunningProcess> collectRunningProcesses(const std::string& procRoot);
