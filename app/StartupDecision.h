#pragma once
// What a start of the program does, decided from its first argument, the
// running processes and the single-instance check, and, for a normal
// start, from the new-version check. Plain functions: main only wires them.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

// One entry of the process scan: the id and the file name of its image.
struct RunningProcess {
    std::uint32_t processId = 0;
    std::string fileName;
};

// How the program was started, from the first argument only (exact).
enum class LaunchMode {
    Normal,
    Vantrel,   // "Vantrel": restarted by the self-updater after an update
    Installer, // "Installer": started by its installer
};

LaunchMode launchModeFromArguments(const std::vector<std::string>& arguments);

struct ProcessCensus {
    int count = 0;          // processes whose file name contains the application name
    bool forceQuit = false; // its uninstaller, or (unless it started us) its installer, runs
};

// Names are compared case-sensitively; the running program counts itself.
// The uninstaller is "Uninstall " + name; the installer is the name with
// its blanks removed + "Installer". Neither counts as a copy of the program,
// though both carry its name: started by the installer, the program would
// otherwise see itself twice.
ProcessCensus takeProcessCensus(const std::vector<RunningProcess>& processes, const std::string& applicationName,
                                LaunchMode mode);

enum class StartupAction {
    Quit,           // turned away with two more copies counted, or an (un)installer runs
    ShowDuplicate,  // show only the duplicate-start window
    QuitForUpdate,  // a newer version was found and Vantrel started
    ShowNoNetwork,  // the update server could not be reached
    RunMain,        // the normal start
};

// Only a start that another instance turned away counts the processes (3
// or more: it quits without a window); the one that holds the instance
// lock runs, however many starts were counted beside it. `checkNewVersion` is called only for a
// normal start that passed the instance checks; it answers a selfupdate::NewVersionAction (Vantrel
// started, no network, or start normally).
StartupAction decideStartup(const ProcessCensus& census, bool otherInstanceRunning, LaunchMode mode,
                            const std::function<int()>& checkNewVersion);

const char* startupActionName(StartupAction action);
