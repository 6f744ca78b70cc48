#include "app/StartupDecision.h"

#include <algorithm>
#include <cctype>

#include "server/selfupdate/VersionCheck.h"

LaunchMode launchModeFromArguments(const std::vector<std::string>& arguments)
{
    if (arguments.size() < 2)
        return LaunchMode::Normal;
    if (arguments[1] == "Vantrel")
        return LaunchMode::Vantrel;
    if (arguments[1] == "Installer")
        return LaunchMode::Installer;
    return LaunchMode::Normal;
}

ProcessCensus takeProcessCensus(const std::vector<RunningProcess>& processes, const std::string& applicationName,
                                LaunchMode mode)
{
    std::string installer = applicationName;
    installer.erase(std::remove_if(installer.begin(), installer.end(),
                                   [](unsigned char c) { return std::isspace(c) != 0; }),
                    installer.end());
    installer += "Installer";
    const std::string uninstaller = "Uninstall " + applicationName;

    ProcessCensus census;
    for (const RunningProcess& process : processes) {
        const bool isUninstaller = process.fileName.find(uninstaller) != std::string::npos;
        const bool isInstaller = process.fileName.find(installer) != std::string::npos;
        if (isUninstaller || (isInstaller && mode != LaunchMode::Installer))
            census.forceQuit = true;
        // The installer and the uninstaller carry the name but are no copies.
        if (!isUninstaller && !isInstaller && process.fileName.find(applicationName) != std::string::npos)
            ++census.count;
    }
    return census;
}

StartupAction decideStartup(const ProcessCensus& census, bool otherInstanceRunning, LaunchMode mode,
                            const std::function<int()>& checkNewVersion)
{
    if (census.forceQuit)
        return StartupAction::Quit;
    // Started by Vantrel after an update: starts turned away while Vantrel
    // held the instance (their duplicate-start windows) are no instance;
    // only a program that holds it is.
    if (mode == LaunchMode::Vantrel)
        return otherInstanceRunning ? StartupAction::ShowDuplicate : StartupAction::RunMain;
    // The instance lock decides, never the count alone: of two starts at
    // the same moment each counts the other, but only one holds the lock,
    // and that one is the program.
    if (otherInstanceRunning)
        return census.count >= 3 ? StartupAction::Quit : StartupAction::ShowDuplicate;
    if (!checkNewVersion)
        return StartupAction::RunMain;
    switch (checkNewVersion()) {
    case selfupdate::NEW_VERSION_UPDATE:
        return StartupAction::QuitForUpdate;
    case selfupdate::NEW_VERSION_NO_NETWORK:
        return StartupAction::ShowNoNetwork;
    default:
        return StartupAction::RunMain;
    }
}

const char* startupActionName(StartupAction action)
{
    switch (action) {
    case StartupAction::Quit:
        return "Quit";
    case StartupAction::ShowDuplicate:
        return "ShowDuplicate";
    case StartupAction::QuitForUpdate:
        return "QuitForUpdate";
    case StartupAction::ShowNoNetwork:
        return "ShowNoNetwork";
    case StartupAction::RunMain:
        return "RunMain";
    }
    return "?";
}
