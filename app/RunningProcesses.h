#pragma once
// The scan of running processes for the start-up checks.
#include "app/StartupDecision.h"

#include <vector>

// Every running process whose image could be named, in the order /proc lists them.
std::vector<RunningProcess> collectRunningProcesses();
