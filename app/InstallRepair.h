#pragma once
// At Orvando's start, once it holds the single instance and before anything
// else: when no Vantrel runs, an update that a kill or a crash interrupted
// is finished (its new program had run) or undone (the old program folder
// goes back), from what the update's work folder holds. Finished, it also
// takes what the install left (the backup and the downloaded package).
#include <string>

// `applicationDir`: the running program's folder. True when the repair
// moved program folders: the running program may then not be the one
// installed, and main starts the installed one in its place.
bool repairInterruptedUpdate(const std::string& applicationDir);

// The repair, then whether this process must give way to the installed
// program `programPath` (the file this process was started from): the
// repair moved program folders, or the installed file is no longer the one
// this process runs (the repair of a start at the same moment moved it).
// Only the start that holds the instance asks, so the program that runs is
// always the one the repair left in place.
bool repairAndCheckProgram(const std::string& applicationDir, const std::string& programPath);

// Replaces this process by `program` with the same arguments; returns only
// when that fails.
void execInstalledProgram(const std::string& program, char** argv);
