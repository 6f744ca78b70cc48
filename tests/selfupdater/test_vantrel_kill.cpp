// The real Vantrel and Orvando killed at every step of an update's install,
// switch, repair and clean-up, on a real ext4 drive (atomic exchange) and a
// real exFAT drive (three renames): after each kill the next start of the
// program, through its start script, leaves an installation that is wholly
// the old or wholly the new one, byte for byte, and that program runs.
#include "testsupport/LoopDrive.h"
#include "tests/selfupdater/support/VantrelServerTest.h"

#include "testsupport/ProcessSignal.h"
#include "testsupport/TestFiles.h"

#include <QElapsedTimer>
#include <QThread>

#include <csignal>
#include <filesystem>
#include <set>

#include <gtest/gtest.h>

namespace {

namespace fs = std::filesystem;
using namespace vantreltest;

// Steps of Vantrel's install, in their order; from "confirmed" on the new
// program has run and the install goes on to its end.
const std::vector<std::string> kInstallSteps = {
    "stage-copied", "stage-unpacked", "switch-started", "switch-moved-aside", "switch-moved-in", "switched",
    "switch-journaled", "confirmed", "marker-removed", "leftovers-removed", "backup-removed"};
const std::set<std::string> kNewFrom = {"confirmed", "marker-removed", "leftovers-removed", "backup-removed"};
// Steps only the three renames have.
const std::set<std::string> kRenamesOnly = {"switch-moved-aside", "switch-moved-in", "rollback-moved-out"};

// Steps of the repair at Orvando's start, after a kill at `after`.
struct RepairKill {
    std::string after;
    std::string step;
};
const std::vector<RepairKill> kRepairKills = {
    {"stage-unpacked", "repair-started"},     {"stage-unpacked", "rollback-done"},
    {"switch-journaled", "repair-started"},   {"switch-journaled", "rollback-moved-out"},
    {"switch-journaled", "rollback-done"},    {"switch-moved-aside", "repair-started"},
    {"switch-moved-in", "rollback-moved-out"}, {"confirmed", "repair-started"},
    {"confirmed", "marker-removed"},          {"confirmed", "leftovers-removed"},
    {"confirmed", "backup-removed"},
};

class VantrelKillTest : public VantrelServerTest {
protected:
    void describeRelease()
    {
        const std::string zip = sFiles + "/orvando-next.zip";
        if (!fs::exists(zip)) {
            ASSERT_TRUE(makeZip(zip, {{"dir", "package/", ""},
                                      {"file", "package/Orvando", ORVANDO_NEXT_EXE},
                                      {"file", "package/Vantrel", VANTREL_EXE},
                                      {"text", "package/doc/NEWS.txt", "what is new"}}));
        }
        Description d;
        d.source = "/pkg/vantrel/orvando-next.zip";
        d.size = static_cast<long long>(fs::file_size(zip));
        d.sha1 = sha1Hex(zip);
        UpdateRun::writeDescription(server().origin(), d);
    }

    // Waits until `process` reached the step (its marker file is there) or
    // ended; true when it reached it.
    static bool reachStep(QProcess& process, const std::string& marker)
    {
        QElapsedTimer timer;
        timer.start();
        while (!testsupport::fileExists(marker)) {
            if (process.state() == QProcess::NotRunning || timer.elapsed() > 240000)
                return testsupport::fileExists(marker);
            process.waitForFinished(20);
        }
        return true;
    }

    // Starts `process`'s program with a stop at `step`, kills it there.
    // False when it ended without reaching the step.
    static bool killAt(QProcess& process, const std::string& marker)
    {
        if (!reachStep(process, marker)) {
            process.waitForFinished(60000);
            return false;
        }
        testsupport::signalProcess(process, SIGKILL);
        EXPECT_TRUE(process.waitForFinished(60000));
        return true;
    }

    // Waits until `folder` holds exactly the entries `names`.
    static bool waitForEntries(const std::string& folder, const std::set<std::string>& names)
    {
        auto entries = [&folder] {
            std::set<std::string> found;
            for (const fs::directory_entry& entry : fs::directory_iterator(folder))
                found.insert(entry.path().filename().string());
            return found;
        };
        QElapsedTimer timer;
        timer.start();
        while (entries() != names && timer.elapsed() < 30000)
            QThread::msleep(20);
        EXPECT_EQ(entries(), names);
        return entries() == names;
    }

    // The next start: the program runs, and it is the version expected;
    // the installation is then that version's, and no work folder is left.
    void expectNextStartRuns(UpdateRun& run, bool isNew, const Snapshot& before, const Snapshot& after)
    {
        const std::string version = isNew ? kNewVersion : kOldVersion;
        const int starts = run.orvandoStarts(version);
        std::unique_ptr<QProcess> orvando = run.startOrvando({"Vantrel"});
        EXPECT_TRUE(run.waitForOrvandoStarts(version, starts + 1)) << run.logText("Orvando");
        EXPECT_EQ(run.installSnapshot(), isNew ? after : before) << (isNew ? "not wholly new" : "not wholly old");
        EXPECT_FALSE(fs::exists(run.workFolder()));
        if (isNew) {
            EXPECT_FALSE(fs::exists(UpdateRun::downloadFolder())) << "the downloaded package is left";
        }
        EXPECT_TRUE(run.stopPrograms());
        orvando->waitForFinished(60000);
    }

    void killEverywhere(testsupport::DriveFormat format, bool exchanges)
    {
        auto drive = testsupport::LoopDrive::forTest(2048, format, "ORVANDO", testsupport::DriveMount::Required);
        if (!drive)
            return;
        const std::string folder = drive->mountPoint();
        const std::string marker = testsupport::makeTempDir("stop") + "/reached";

        // One whole update tells how the old and the new installation look.
        Snapshot before, after;
        {
            UpdateRun run(sSetup, folder);
            before = run.installSnapshot();
            describeRelease();
            ASSERT_EQ(run.runVantrel(run.normalArgs()), 0);
            ASSERT_TRUE(run.waitForOrvandoStarts(kNewVersion, 1));
            // The backup went with the commit, while Vantrel still ran;
            // what the file system kept of Vantrel's open program file goes
            // as Vantrel ends. Nothing else is left beside the installation.
            EXPECT_EQ(run.logText("Vantrel").find("cannot remove"), std::string::npos) << run.logText("Vantrel");
            EXPECT_TRUE(waitForEntries(run.parent(), {"Orvando"}));
            after = run.installSnapshot();
            ASSERT_TRUE(run.stopPrograms());
        }
        ASSERT_NE(before, after);

        for (const std::string& step : kInstallSteps) {
            SCOPED_TRACE("Vantrel killed at " + step);
            UpdateRun::clearSharedFiles();
            std::remove(marker.c_str());
            UpdateRun run(sSetup, folder);
            describeRelease();
            std::unique_ptr<QProcess> vantrel =
                run.startVantrel(run.normalArgs(), {{"ORVANDO_STOP_AT", step + ":" + marker}});
            const bool reached = killAt(*vantrel, marker);
            EXPECT_EQ(reached, !(exchanges && kRenamesOnly.count(step))) << run.logText("Vantrel");
            if (!reached)
                continue;
            // A new Orvando that Vantrel had started goes with it.
            ASSERT_TRUE(run.stopPrograms());
            expectNextStartRuns(run, kNewFrom.count(step) > 0, before, after);
        }

        for (const RepairKill& kill : kRepairKills) {
            SCOPED_TRACE("Vantrel killed at " + kill.after + ", the repair at " + kill.step);
            const bool reachable = !(exchanges && (kRenamesOnly.count(kill.after) || kRenamesOnly.count(kill.step)));
            if (!reachable)
                continue;
            UpdateRun::clearSharedFiles();
            std::remove(marker.c_str());
            UpdateRun run(sSetup, folder);
            describeRelease();
            std::unique_ptr<QProcess> vantrel =
                run.startVantrel(run.normalArgs(), {{"ORVANDO_STOP_AT", kill.after + ":" + marker}});
            ASSERT_TRUE(killAt(*vantrel, marker));
            ASSERT_TRUE(run.stopPrograms());
            std::remove(marker.c_str());
            // The start script puts an unconfirmed install's old folder back
            // itself: the program's own rollback is met where Vantrel starts
            // the program directly.
            const bool direct = kill.step == "rollback-moved-out";
            const UpdateRun::Environment stop = {{"ORVANDO_STOP_AT", kill.step + ":" + marker}};
            std::unique_ptr<QProcess> repairing =
                direct ? run.startProgramFolderOrvando({"Vantrel"}, stop) : run.startOrvando({"Vantrel"}, stop);
            EXPECT_TRUE(killAt(*repairing, marker)) << run.logText("Orvando");
            ASSERT_TRUE(run.stopPrograms());
            expectNextStartRuns(run, kNewFrom.count(kill.after) > 0, before, after);
        }

        // A new program that is no program, Vantrel killed just before it
        // puts the old folder back: the start script does it, though
        // neither the new program nor Vantrel can run.
        {
            SCOPED_TRACE("a broken program, Vantrel killed before its rollback");
            const std::string zip = sFiles + "/broken-program.zip";
            ASSERT_TRUE(makeZip(zip, {{"text", "package/Orvando", "not a program\n"}}));
            UpdateRun::clearSharedFiles();
            std::remove(marker.c_str());
            UpdateRun run(sSetup, folder);
            Description d;
            d.source = "/pkg/vantrel/broken-program.zip";
            d.size = static_cast<long long>(fs::file_size(zip));
            d.sha1 = sha1Hex(zip);
            UpdateRun::writeDescription(server().origin(), d);
            std::unique_ptr<QProcess> vantrel =
                run.startVantrel(run.normalArgs(), {{"ORVANDO_STOP_AT", "restore-started:" + marker}});
            ASSERT_TRUE(killAt(*vantrel, marker)) << run.logText("Vantrel");
            ASSERT_TRUE(run.stopPrograms());
            expectNextStartRuns(run, false, before, after);
        }
    }
};

TEST_F(VantrelKillTest, KilledAtAnyStepOnExt4TheNextStartRunsWhollyOldOrWhollyNew)
{
    killEverywhere(testsupport::DriveFormat::Ext4, true);
}

TEST_F(VantrelKillTest, KilledAtAnyStepOnExfatTheNextStartRunsWhollyOldOrWhollyNew)
{
    killEverywhere(testsupport::DriveFormat::Exfat, false);
}

} // namespace
