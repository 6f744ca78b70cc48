// The start-up decision: running copies, (un)installer, arguments and the
// result of the new-version check.
#include "app/StartupDecision.h"

#include <gtest/gtest.h>

namespace {

// Drives the start-up decision with made-up process lists, so no program has to run. The table
// test takes each case down the whole path: arguments give a launch mode, the mode and the process
// list give a census, and both go with the instance flag into decideStartup(). The version check
// is handed in as a callback, which lets a case also state whether it may be called at all. The
// later tests look at the census and the launch mode on their own.
std::vector<RunningProcess> processes(std::initializer_list<const char*> names)
{
    std::vector<RunningProcess> list;
    // Ids count up from 100, so entries with the same name are still different processes.
    std::uint32_t pid = 100;
    for (const char* name : names)
        list.push_back({pid++, name});
    return list;
}

// One row of the table. otherInstance says that another process holds the instance, and
// checkResult is what the version check answers if asked: 1 leads to QuitForUpdate, -1 to
// ShowNoNetwork, 0 and 7 to RunMain. Where checkCalled is false, checkResult must not influence
// the outcome.
struct Case {
    const char* what;
    std::vector<std::string> arguments;
    std::vector<RunningProcess> running;
    bool otherInstance;
    int checkResult;
    StartupAction expected;
    bool checkCalled;
};

} // namespace

TEST(StartupDecision, Table)
{
    // The number of copies matters in these rows once another process holds the instance: one or
    // two give ShowDuplicate, three give Quit, while three with the instance held here still run.
    // An uninstaller gives Quit in all three launch modes, an installer only when it did not start
    // this program.
    const Case cases[] = {
        {"one copy, nothing new", {"Orvando"}, processes({"Orvando", "bash"}), false, 0, StartupAction::RunMain, true},
        {"one copy, newer version", {"Orvando"}, processes({"Orvando"}), false, 1, StartupAction::QuitForUpdate, true},
        {"one copy, no network", {"Orvando"}, processes({"Orvando"}), false, -1, StartupAction::ShowNoNetwork, true},
        {"one copy, other check answer", {"Orvando"}, processes({"Orvando"}), false, 7, StartupAction::RunMain, true},
        // Two starts at once: each counts the other, the one with the lock runs.
        {"two copies, this one holds the instance", {"Orvando"}, processes({"Orvando", "Orvando"}), false, 1,
         StartupAction::QuitForUpdate, true},
        {"two copies, the other holds the instance", {"Orvando"}, processes({"Orvando", "Orvando"}), true, 0,
         StartupAction::ShowDuplicate, false},
        {"three starts at once, this one holds the instance", {"Orvando"},
         processes({"Orvando", "Orvando", "Orvando"}), false, 0, StartupAction::RunMain, true},
        {"one copy, first instance answers", {"Orvando"}, processes({"Orvando"}), true, 1, StartupAction::ShowDuplicate,
         false},
        {"three copies", {"Orvando"}, processes({"Orvando", "Orvando", "Orvando"}), true, 0, StartupAction::Quit, false},
        {"uninstaller runs", {"Orvando"}, processes({"Orvando", "Uninstall Orvando"}), false, 0, StartupAction::Quit,
         false},
        {"uninstaller runs, started by the installer", {"Orvando", "Installer"},
         processes({"Orvando", "Uninstall Orvando.exe"}), false, 0, StartupAction::Quit, false},
        {"installer runs", {"Orvando"}, processes({"Orvando", "OrvandoInstaller"}), false, 0, StartupAction::Quit,
         false},
        {"installer runs and started us", {"Orvando", "Installer"}, processes({"Orvando", "OrvandoInstaller"}), false,
         0, StartupAction::RunMain, true},
        {"after a self-update", {"Orvando", "Vantrel"}, processes({"Orvando"}), false, 1, StartupAction::RunMain,
         false},
        // Starts turned away during the update still show their window: the
        // program Vantrel starts reaches its main window all the same.
        {"after a self-update, a turned-away start", {"Orvando", "Vantrel"}, processes({"Orvando", "Orvando"}), false,
         0, StartupAction::RunMain, false},
        {"after a self-update, two turned-away starts", {"Orvando", "Vantrel"},
         processes({"Orvando", "Orvando", "Orvando"}), false, 0, StartupAction::RunMain, false},
        {"after a self-update, another holds the instance", {"Orvando", "Vantrel"}, processes({"Orvando", "Orvando"}),
         true, 0, StartupAction::ShowDuplicate, false},
        {"after a self-update, the uninstaller runs", {"Orvando", "Vantrel"},
         processes({"Orvando", "Uninstall Orvando"}), false, 0, StartupAction::Quit, false},
        {"only the first argument counts", {"Orvando", "x", "Vantrel"}, processes({"Orvando"}), false, 1,
         StartupAction::QuitForUpdate, true},
        {"arguments compare exactly", {"Orvando", "vantrel"}, processes({"Orvando"}), false, -1,
         StartupAction::ShowNoNetwork, true},
        {"lower-case names do not count", {"Orvando"}, processes({"Orvando", "orvando", "orvando", "orvandoinstaller"}),
         false, 0, StartupAction::RunMain, true},
        {"a renamed copy counts", {"Orvando"}, processes({"Orvando", "OrvandoRenamed", "OrvandoRenamed"}), true, 0,
         StartupAction::Quit, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const LaunchMode mode = launchModeFromArguments(c.arguments);
        // The census needs the mode as well, because a running installer forces a quit in Normal
        // mode but not in Installer mode.
        const ProcessCensus census = takeProcessCensus(c.running, "Orvando", mode);
        // Fresh for each row, so a call made in one row cannot count for the next.
        bool called = false;
        const StartupAction action = decideStartup(census, c.otherInstance, mode, [&] {
            called = true;
            return c.checkResult;
        });
        // Comparing names makes a failure readable, but two actions that shared a name would pass
        // as equal.
        EXPECT_STREQ(startupActionName(c.expected), startupActionName(action));
        // Catches a check made too early, for example before a duplicate start is turned away,
        // even when the action comes out right.
        EXPECT_EQ(c.checkCalled, called);
    }
}

TEST(StartupDecision, CensusCountsAndNames)
{
    // Linux adds \" (deleted)\" to the image path of a process whose file has been removed or
    // replaced, so such a copy must still count: the first two entries make 2, and Vantrel adds
    // nothing.
    const ProcessCensus census =
        takeProcessCensus(processes({"Orvando", "Orvando (deleted)", "Vantrel", "OrvandoInstaller"}), "Orvando",
                          LaunchMode::Installer);
    // The installer carries the program's name but is not a copy of it.
    EXPECT_EQ(2, census.count);
    // OrvandoInstaller is in the list, but in Installer mode it is the program that started this
    // one.
    EXPECT_FALSE(census.forceQuit);

    // Blanks of the name are dropped for the installer's name only.
    const ProcessCensus spaced =
        takeProcessCensus(processes({"My App", "MyAppInstaller"}), "My App", LaunchMode::Normal);
    // \"My App\" is matched with its blank and counts once; MyAppInstaller is not a copy.
    EXPECT_EQ(1, spaced.count);
    // The installer is recognised as \"My App\" without its blank plus \"Installer\", and Normal
    // mode lets it force the quit.
    EXPECT_TRUE(spaced.forceQuit);
}

TEST(StartupDecision, LaunchModes)
{
    // An empty list has neither a program name nor an argument after it, so the mode must be
    // settled without reading either.
    EXPECT_EQ(LaunchMode::Normal, launchModeFromArguments({}));
    EXPECT_EQ(LaunchMode::Normal, launchModeFromArguments({"Orvando"}));
    EXPECT_EQ(LaunchMode::Vantrel, launchModeFromArguments({"Orvando", "Vantrel"}));
    EXPECT_EQ(LaunchMode::Installer, launchModeFromArguments({"Orvando", "Installer"}));
    // The trailing blank is enough to miss the match; arguments are not trimmed.
    EXPECT_EQ(LaunchMode::Normal, launchModeFromArguments({"Orvando", "Installer "}));
}
