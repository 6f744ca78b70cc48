// The real Vantrel, run as its own process against the local update server,
// updating a temporary installation of the real Orvando to a newer build.
#include "testsupport/LoopDrive.h"
#include "tests/selfupdater/support/VantrelServerTest.h"

#include "foundation/fileutils/FileUtils.h"
#include "testsupport/TestFiles.h"
#include "testsupport/ProcessSignal.h"

#include <QElapsedTimer>
#include <QLockFile>
#include <QRegularExpression>
#include <QThread>

#include <csignal>
#include <filesystem>

#include <gtest/gtest.h>

namespace {

namespace fs = std::filesystem;
using namespace vantreltest;

struct Package {
    std::string source;
    long long size = 0;
    std::string sha1;
};

class VantrelUpdateTest : public VantrelServerTest {
protected:
    // A package on the server: the zip of `items`.
    Package servePackage(const std::string& name, const std::vector<ZipItem>& items)
    {
        const std::string path = sFiles + "/" + name;
        EXPECT_TRUE(makeZip(path, items));
        return describe(name);
    }

    Package describe(const std::string& name)
    {
        const std::string path = sFiles + "/" + name;
        Package p;
        p.source = "/pkg/vantrel/" + name;
        std::error_code ec;
        p.size = fs::exists(path, ec) ? static_cast<long long>(fs::file_size(path)) : 0;
        p.sha1 = fs::exists(path, ec) ? sha1Hex(path) : std::string();
        return p;
    }

    // The newer Orvando, Vantrel and a new file, as a release would carry them.
    Package newRelease()
    {
        return servePackage("orvando-next.zip", {{"dir", "package/", ""},
                                                 {"file", "package/Orvando", ORVANDO_NEXT_EXE},
                                                 {"file", "package/Vantrel", VANTREL_EXE},
                                                 {"text", "package/doc/NEWS.txt", "what is new"}});
    }

    void describeForRun(const Package& p)
    {
        Description d;
        d.source = p.source;
        d.size = p.size;
        d.sha1 = p.sha1;
        UpdateRun::writeDescription(server().origin(), d);
    }

    // Vantrel on `run`, killed once it has reached `step`, as a kill at
    // that step leaves the installation; the programs stopped after it.
    static void killVantrelAt(UpdateRun& run, const std::string& step)
    {
        const std::string marker = testsupport::makeTempDir("stop") + "/reached";
        std::unique_ptr<QProcess> vantrel =
            run.startVantrel(run.normalArgs(), {{"ORVANDO_STOP_AT", step + ":" + marker}});
        QElapsedTimer timer;
        timer.start();
        while (!testsupport::fileExists(marker) && vantrel->state() == QProcess::Running && timer.elapsed() < 240000)
            vantrel->waitForFinished(20);
        ASSERT_TRUE(testsupport::fileExists(marker)) << run.logText("Vantrel");
        testsupport::signalProcess(*vantrel, SIGKILL);
        ASSERT_TRUE(vantrel->waitForFinished(60000));
        ASSERT_TRUE(run.stopPrograms());
    }
};

// The windows Orvando's first scene opens: the program's own (here it
// finds no update server and says so), and the duplicate-start window.
const char* const kProgramWindow = "create Scene Main: qrc:/qml/notification/Noti_NoNetworkConnection.qml";
const char* const kDuplicateWindow = "create Scene Main: qrc:/qml/notification/DuplicatedExecute.qml";

// How many times Orvando's log of the run holds `text`.
int timesLogged(const UpdateRun& run, const std::string& text)
{
    const std::string log = run.logText("Orvando");
    int n = 0;
    for (size_t at = log.find(text); at != std::string::npos; at = log.find(text, at + 1))
        ++n;
    return n;
}

const std::vector<int> kSuccessSequence = {2, 3, 4, 5, 6, 7, 8, 9, 10};

TEST_F(VantrelUpdateTest, UpdatesOrvandoAndStartsTheNewVersion)
{
    const Package release = newRelease();
    UpdateRun run(sSetup);
    describeForRun(release);

    ASSERT_EQ(run.runVantrel(run.normalArgs()), 0);
    EXPECT_EQ(run.stateSequence(), kSuccessSequence) << run.logText("Vantrel");
    EXPECT_EQ(sha1Hex(run.install() + "/package/Orvando"), sha1Hex(ORVANDO_NEXT_EXE));
    EXPECT_EQ(sha1Hex(run.install() + "/package/Vantrel"), sha1Hex(VANTREL_EXE));
    EXPECT_EQ(testsupport::readFile(run.install() + "/package/doc/NEWS.txt"), "what is new");
    EXPECT_EQ(fs::status(run.install() + "/package/Orvando").permissions() & fs::perms::all, fs::perms(0755));

    ASSERT_TRUE(run.waitForOrvandoStarts(kNewVersion, 1)) << run.logText("Orvando");
    EXPECT_EQ(run.orvandoStarts(kOldVersion), 0);
    // The backup went once the new program ran; so did the download.
    EXPECT_FALSE(fs::exists(run.workFolder()));
    EXPECT_FALSE(fs::exists(UpdateRun::downloadFolder()));
    const QRegularExpression record(QStringLiteral(
        "^\\[D:1,T:\\d\\d:\\d\\d:\\d\\d,LOV:1\\.0\\.2025\\.0601,LNV:9\\.9\\.2099\\.1231\\]\\[VT-SUCCESS\\]\\r?$"),
                                    QRegularExpression::MultilineOption);
    EXPECT_TRUE(record.match(QString::fromStdString(UpdateRun::errorLog())).hasMatch()) << UpdateRun::errorLog();
    EXPECT_EQ(server().requestsTo(release.source).size(), 1u);
}

TEST_F(VantrelUpdateTest, EveryFailureLeavesTheInstallationAsItWasAndStartsOrvandoAgain)
{
    const Package release = newRelease();
    const std::string body = testsupport::makeTempDir("body") + "/Orvando";
    testsupport::writeFile(body, std::string(200000, 'x'));
    Package corrupt = servePackage("corrupt.zip", {{"file", "package/Orvando", body}});
    vantreltest::flipByte(sFiles + "/corrupt.zip", 30 + 15 + 5000);
    corrupt = describe("corrupt.zip");
    const Package escaping = servePackage("escaping.zip", {{"text", "package/Orvando", "a program"},
                                                           {"text", "package/../../escaped", "evil"}});
    const Package link = servePackage("link.zip", {{"text", "package/Orvando", "a program"},
                                                   {"link", "package/libqeb.so", "/etc/passwd"}});
    // Unpack and swap in, but do not run as the release: the swap is undone.
    const Package broken = servePackage("broken.zip", {{"text", "package/Orvando", "not a program\n"}});
    const std::string scripts = testsupport::makeTempDir("programs");
    testsupport::writeFile(scripts + "/fails", "#!/bin/sh\nexit 3\n");
    testsupport::writeFile(scripts + "/crashes", "#!/bin/sh\nkill -SEGV $$\n");
    const Package fails = servePackage("fails.zip", {{"file", "package/Orvando", scripts + "/fails"}});
    const Package crashes = servePackage("crashes.zip", {{"file", "package/Orvando", scripts + "/crashes"}});
    const Package noLibrary = servePackage("nolibrary.zip", {{"file", "package/Orvando", NEEDS_MISSING_LIBRARY_EXE}});
    // Called the new release, but the old program inside.
    const Package oldInside = servePackage("oldinside.zip", {{"file", "package/Orvando", ORVANDO_EXE}});

    const std::string origin = server().origin();
    struct Case {
        const char* name;
        Package package;
        nlohmann::json fault;
        int lastState;
        std::string record;  // the record the failure leaves, a regular expression
    };
    Package missing = release;
    missing.source = "/pkg/vantrel/missing.zip";
    Package wrongHash = release;
    wrongHash.sha1[0] = wrongHash.sha1[0] == 'a' ? 'b' : 'a';
    Package noHash = release;
    noHash.sha1.clear();
    Package wrongSize = release;
    wrongSize.size += 1;
    // The server sends more than the description says: the download stops there.
    Package oversize = release;
    oversize.size /= 2;
    const std::string time = "T:\\d\\d:\\d\\d:\\d\\d";
    const std::string quotedOrigin = QRegularExpression::escape(QString::fromStdString(origin)).toStdString();
    // The install was undone: the record says the update failed.
    const std::string notRun = "\\[E:2," + time + ",LOV:1\\.0\\.2025\\.0601,LNV:9\\.9\\.2099\\.1231,ED:INTERNAL,FP:"
                               + quotedOrigin + "/pkg/vantrel/[a-z]+\\.zip\\]";
    const std::vector<Case> cases = {
        {"package not on the server", missing, nullptr, 11,
         "\\[E:2," + time + ",LOV:1\\.0\\.2025\\.0601,LNV:9\\.9\\.2099\\.1231,ED:404,FP:" + quotedOrigin
             + "/pkg/vantrel/missing\\.zip\\]"},
        {"dropped transfer", release, {{"path", "/pkg/vantrel/"}, {"drop", true}}, 12,
         "\\[E:1," + time + ",PS:99,ED:1000\\]"},
        {"server error", release, {{"path", "/pkg/vantrel/"}, {"status", 500}}, 12,
         "\\[E:1," + time + ",PS:99,ED:1000\\]"},
        {"wrong hash", wrongHash, nullptr, 13, ""},
        {"no hash", noHash, nullptr, 13, ""},
        {"wrong size", wrongSize, nullptr, 13, ""},
        {"more than described", oversize, nullptr, 13, ""},
        // 62 bytes a second: a stall, never a download of days.
        {"trickle", release, {{"path", "/pkg/vantrel/"}, {"slow", true}, {"holdMs", 0}, {"byteMs", 16}}, 12,
         "\\[E:1," + time + ",PS:99,ED:1000\\]"},
        {"corrupt zip", corrupt, nullptr, 13, ""},
        {"escaping entry", escaping, nullptr, 13, ""},
        {"link entry", link, nullptr, 13, ""},
        {"new program does not start", broken, nullptr, 10, notRun},
        {"new program exits with a failure", fails, nullptr, 10, notRun},
        {"new program dies of a signal", crashes, nullptr, 10, notRun},
        {"new program cannot load a library", noLibrary, nullptr, 10, notRun},
        {"new release holds the old program", oldInside, nullptr, 10, notRun},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        UpdateRun::clearSharedFiles();
        UpdateRun run(sSetup);
        const Snapshot before = run.installSnapshot();
        if (c.fault.is_null())
            server().clearFault();
        else
            server().setFault(c.fault);
        describeForRun(c.package);

        ASSERT_EQ(run.runVantrel(run.normalArgs()), 0);
        const std::vector<int> states = run.stateSequence();
        ASSERT_FALSE(states.empty());
        EXPECT_EQ(states.back(), c.lastState) << run.logText("Vantrel");
        if (c.lastState != 10) {
            // The failure's notice was on screen until the user closed it.
            const char* notice = c.lastState == 11   ? "Noti_NoUpdateFile"
                                 : c.lastState == 12 ? "Noti_NoNetworkConnection"
                                                     : "Noti_UpdateFailRetry";
            EXPECT_NE(run.logText("Vantrel").find(std::string("the notice waits for the user: qrc:/qml/") + notice
                                                  + ".qml"),
                      std::string::npos)
                << run.logText("Vantrel");
        }
        if (c.package.size == oversize.size) {
            EXPECT_NE(run.logText("Vantrel").find("the package is larger than its description"), std::string::npos);
        }
        if (c.lastState == 10) {
            // Installed and swapped in, then swapped back when it did not start.
            EXPECT_EQ(states, kSuccessSequence);
            EXPECT_NE(run.logText("Vantrel").find("the old program folder is back"), std::string::npos);
        }
        EXPECT_EQ(run.installSnapshot(), before);
        EXPECT_FALSE(fs::exists(run.workFolder()));
        EXPECT_FALSE(fs::exists(run.parent() + "/escaped"));
        EXPECT_FALSE(fs::exists(fs::path(run.parent()).parent_path() / "escaped"));
        EXPECT_TRUE(run.waitForOrvandoStarts(kOldVersion, 1)) << run.logText("Vantrel");
        EXPECT_EQ(run.orvandoStarts(kNewVersion), 0);
        const std::string errorLog = UpdateRun::errorLog();
        EXPECT_EQ(errorLog.find("[VT-SUCCESS]"), std::string::npos);
        if (c.record.empty()) {
            EXPECT_EQ(errorLog, "");
        } else {
            const QRegularExpression record(QString::fromStdString("^" + c.record + "\\r?$"),
                                            QRegularExpression::MultilineOption);
            EXPECT_TRUE(record.match(QString::fromStdString(errorLog)).hasMatch()) << errorLog;
        }
        EXPECT_TRUE(run.stopPrograms());
    }
    server().clearFault();
}

// A new program counts as good only once it has run well: shown its main
// window as the program Vantrel started, within its time, and still
// running a while later; and only when the installed Vantrel starts too.
// Whatever the description says of the program. Anything less is rolled
// back and recorded, the old Orvando starts, the release is remembered as
// refused. On the disk's own file system and on an exFAT drive (no atomic
// exchange of folders there).
class VantrelRunsWellTest : public VantrelUpdateTest, public ::testing::WithParamInterface<bool> {};

TEST_P(VantrelRunsWellTest, ANewProgramThatDoesNotRunWellIsRolledBack)
{
    std::unique_ptr<testsupport::LoopDrive> drive;
    std::string parentFolder;
    if (GetParam()) {
        drive = testsupport::LoopDrive::forTest(1024, testsupport::DriveFormat::Exfat, "ORVANDO",
                                                testsupport::DriveMount::Required);
        if (!drive)
            return;
        parentFolder = drive->mountPoint();
    }
    const std::string scripts = testsupport::makeTempDir("programs");
    // Shown, then gone a second later. Bash: the channel's number may
    // have two digits, which a plain sh cannot redirect to.
    testsupport::writeFile(scripts + "/endsSoon",
                           std::string("#!/bin/bash\necho ready ") + kNewVersion + " >&$ORVANDO_READY_FD\nsleep 1\nexit 0\n");
    // A child reports on the inherited channel while the program itself dies.
    testsupport::writeFile(scripts + "/childReports", std::string("#!/bin/bash\n(sleep 0.2; echo ready ") + kNewVersion
                                                          + " >&$ORVANDO_READY_FD; exec sleep 3) &\nsleep 1\nexit 0\n");
    const Package endsSoon = servePackage("endssoon.zip", {{"file", "package/Orvando", scripts + "/endsSoon"},
                                                           {"file", "package/Vantrel", VANTREL_EXE}});
    const Package childReports = servePackage("childreports.zip", {{"file", "package/Orvando", scripts + "/childReports"},
                                                                   {"file", "package/Vantrel", VANTREL_EXE}});
    const Package broken = servePackage("broken.zip", {{"text", "package/Orvando", "not a program\n"}});
    // A sound Orvando with a Vantrel that is no program.
    const Package brokenVantrel = servePackage("brokenvantrel.zip", {{"file", "package/Orvando", ORVANDO_NEXT_EXE},
                                                                     {"text", "package/Vantrel", "not a program\n"}});
    const Package vantrelNeedsLibrary = servePackage(
        "vantrelnolibrary.zip",
        {{"file", "package/Orvando", ORVANDO_NEXT_EXE}, {"file", "package/Vantrel", NEEDS_MISSING_LIBRARY_EXE}});
    struct Case {
        const char* name;
        Package package;
        bool mainBinary;
        const char* why;
    };
    const std::vector<Case> cases = {
        {"reports, then ends a second later", endsSoon, true, "the new Orvando ended soon after its start"},
        {"a child reports while the program dies", childReports, true, "the new Orvando ended before it ran"},
        {"described as no main program, and no program", broken, false, "the new Orvando cannot be started"},
        {"its Vantrel is no program", brokenVantrel, true, "the new Vantrel does not run"},
        {"its Vantrel lacks a library", vantrelNeedsLibrary, true, "the new Vantrel does not run"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        UpdateRun::clearSharedFiles();
        std::error_code ec;
        fs::remove(FileUtils::appDataPath() + "/refused_release", ec);
        UpdateRun run(sSetup, parentFolder);
        const Snapshot before = run.installSnapshot();
        Description d;
        d.source = c.package.source;
        d.size = c.package.size;
        d.sha1 = c.package.sha1;
        d.mainBinary = c.mainBinary;
        UpdateRun::writeDescription(server().origin(), d);

        ASSERT_EQ(run.runVantrel(run.normalArgs()), 0);
        const std::string log = run.logText("Vantrel");
        EXPECT_EQ(run.stateSequence(), kSuccessSequence) << log;
        EXPECT_NE(log.find(c.why), std::string::npos) << log;
        EXPECT_NE(log.find("the old program folder is back"), std::string::npos) << log;
        // The user is told: the failure's notice, over the old Orvando.
        EXPECT_NE(log.find("the notice waits for the user: qrc:/qml/Noti_UpdateFailRetry.qml"), std::string::npos)
            << log;
        EXPECT_EQ(run.installSnapshot(), before);
        EXPECT_FALSE(fs::exists(run.workFolder()));
        EXPECT_TRUE(run.waitForOrvandoStarts(kOldVersion, 1)) << log;
        EXPECT_EQ(UpdateRun::errorLog().find("[VT-SUCCESS]"), std::string::npos) << UpdateRun::errorLog();
        EXPECT_NE(UpdateRun::errorLog().find("[E:2,"), std::string::npos) << UpdateRun::errorLog();
        EXPECT_TRUE(fs::exists(FileUtils::appDataPath() + "/refused_release"));
        EXPECT_TRUE(run.stopPrograms());
        // The installation starts again as the old program.
        std::unique_ptr<QProcess> again = run.startOrvando({"Vantrel"});
        EXPECT_TRUE(run.waitForOrvandoStarts(kOldVersion, 2)) << run.logText("Orvando");
        EXPECT_TRUE(run.stopPrograms());
    }
}

INSTANTIATE_TEST_SUITE_P(OnExt4AndExfat, VantrelRunsWellTest, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& info) { return info.param ? "exFAT" : "ext4"; });

// A new program that stays but never shows itself is not good: after its
// time it is rolled back; and a user who closes Vantrel while it waits
// rolls the update back at once. Vantrel's screen says that it waits.
TEST_P(VantrelRunsWellTest, ANewProgramThatNeverShowsItselfIsRolledBack)
{
    std::unique_ptr<testsupport::LoopDrive> drive;
    std::string parentFolder;
    if (GetParam()) {
        drive = testsupport::LoopDrive::forTest(1024, testsupport::DriveFormat::Exfat, "ORVANDO",
                                                testsupport::DriveMount::Required);
        if (!drive)
            return;
        parentFolder = drive->mountPoint();
    }
    const std::string scripts = testsupport::makeTempDir("programs");
    testsupport::writeFile(scripts + "/silent", "#!/bin/sh\nexec sleep 600\n");
    const Package silent = servePackage("silent.zip", {{"file", "package/Orvando", scripts + "/silent"},
                                                       {"file", "package/Vantrel", VANTREL_EXE}});
    for (const bool closed : {true, false}) {
        SCOPED_TRACE(closed ? "Vantrel closed while it waits" : "its time runs out");
        if (!closed && GetParam())
            continue; // the full wait once is enough
        UpdateRun::clearSharedFiles();
        UpdateRun run(sSetup, parentFolder);
        const Snapshot before = run.installSnapshot();
        describeForRun(silent);
        std::unique_ptr<QProcess> vantrel = run.startVantrel(run.normalArgs());
        QElapsedTimer timer;
        timer.start();
        const std::string waiting = "waiting for the new Orvando: 1";
        while (run.logText("Vantrel").find(waiting) == std::string::npos && timer.elapsed() < 240000
               && vantrel->state() == QProcess::Running)
            QThread::msleep(50);
        ASSERT_NE(run.logText("Vantrel").find(waiting), std::string::npos) << run.logText("Vantrel");
        if (closed) {
            // The new program has started: the user closes Vantrel.
            while (run.logText("Vantrel").find("start the new Orvando and wait") == std::string::npos
                   && timer.elapsed() < 240000)
                QThread::msleep(50);
            testsupport::signalProcess(*vantrel, SIGTERM);
        } else {
            // Rolled back at the end of its time: the failure's notice waits
            // for the user, who closes it.
            const std::string notice = "the notice waits for the user: qrc:/qml/Noti_UpdateFailRetry.qml";
            while (run.logText("Vantrel").find(notice) == std::string::npos && timer.elapsed() < 240000
                   && vantrel->state() == QProcess::Running)
                QThread::msleep(50);
            EXPECT_NE(run.logText("Vantrel").find(notice), std::string::npos) << run.logText("Vantrel");
            testsupport::signalProcess(*vantrel, SIGTERM);
        }
        ASSERT_TRUE(vantrel->waitForFinished(240000));
        const std::string log = run.logText("Vantrel");
        EXPECT_NE(log.find(closed ? "the update was stopped" : "has not shown its window"), std::string::npos) << log;
        EXPECT_NE(log.find("the old program folder is back"), std::string::npos) << log;
        EXPECT_EQ(run.installSnapshot(), before);
        EXPECT_FALSE(fs::exists(run.workFolder()));
        EXPECT_TRUE(run.waitForOrvandoStarts(kOldVersion, 1)) << log;
        EXPECT_EQ(UpdateRun::errorLog().find("[VT-SUCCESS]"), std::string::npos) << UpdateRun::errorLog();
        EXPECT_NE(UpdateRun::errorLog().find("[E:2,"), std::string::npos) << UpdateRun::errorLog();
        EXPECT_TRUE(run.stopPrograms());
    }
}

// The private temporary folder, which holds the programs' locks, on a full
// drive: a lock that cannot be made is no running peer. Vantrel updates
// nothing and starts Orvando again; Orvando's start still undoes an
// unconfirmed install and shows its main window.
TEST_P(VantrelRunsWellTest, ALockThatCannotBeMadeIsNoRunningPeer)
{
    std::unique_ptr<testsupport::LoopDrive> drive;
    std::string parentFolder;
    if (GetParam()) {
        drive = testsupport::LoopDrive::forTest(1024, testsupport::DriveFormat::Exfat, "ORVANDO",
                                                testsupport::DriveMount::Required);
        if (!drive)
            return;
        parentFolder = drive->mountPoint();
    }
    auto full = testsupport::LoopDrive::forTest(16, testsupport::DriveFormat::Ext4, "", testsupport::DriveMount::Required);
    if (!full)
        return;
    const Package release = newRelease();
    UpdateRun::clearSharedFiles();
    UpdateRun run(sSetup, parentFolder);
    const Snapshot before = run.installSnapshot();

    // An unconfirmed install, as a kill leaves it.
    describeForRun(release);
    ASSERT_NO_FATAL_FAILURE(killVantrelAt(run, "switch-journaled"));
    ASSERT_TRUE(fs::exists(run.workFolder()));

    const std::string runtime = full->mountPoint() + "/runtime";
    fs::create_directories(runtime + "/QeB");
    fs::permissions(runtime, fs::perms::owner_all);
    describeForRun(release);
    fs::copy_file(UpdateRun::downloadFolder() + "/packageInfo.xml", runtime + "/QeB/packageInfo.xml");
    {
        // Every block taken: a lock file can be made but not written.
        std::FILE* f = std::fopen((full->mountPoint() + "/fill").c_str(), "w");
        ASSERT_NE(f, nullptr);
        const std::string block(1 << 16, 'x');
        while (std::fwrite(block.data(), 1, block.size(), f) == block.size() && std::fflush(f) == 0) {
        }
        std::fclose(f);
    }
    const UpdateRun::Environment onFullDrive = {{"XDG_RUNTIME_DIR", runtime}};

    // The program folder's own program (the new one) is started, as Vantrel
    // starts it: its repair takes the old folder back though no lock can be
    // made, and the old program runs in its place.
    std::unique_ptr<QProcess> orvando = run.startProgramFolderOrvando({"Vantrel"}, onFullDrive);
    EXPECT_TRUE(run.waitForOrvandoStarts(kOldVersion, 1)) << run.logText("Orvando");
    EXPECT_NE(run.logText("Orvando").find("the Vantrel lock cannot be taken"), std::string::npos)
        << run.logText("Orvando");
    EXPECT_EQ(run.installSnapshot(), before);
    EXPECT_FALSE(fs::exists(run.workFolder()));
    EXPECT_TRUE(run.stopPrograms());

    // Vantrel itself: no update, and Orvando runs again.
    EXPECT_EQ(run.runVantrel(run.normalArgs(), 240000, onFullDrive), 1);
    EXPECT_NE(run.logText("Vantrel").find("the Vantrel lock cannot be taken"), std::string::npos)
        << run.logText("Vantrel");
    EXPECT_TRUE(run.waitForOrvandoStarts(kOldVersion, 2)) << run.logText("Orvando");
    EXPECT_EQ(server().requestsTo(release.source).size(), 1u);
    EXPECT_EQ(run.installSnapshot(), before);
    EXPECT_EQ(run.orvandoStarts(kNewVersion), 0);
    EXPECT_TRUE(run.stopPrograms());
}

// A release that is not newer than the running Orvando is never fetched:
// neither the same version again nor an older one over a newer.
TEST_F(VantrelUpdateTest, AReleaseThatIsNotNewerIsRefusedBeforeItsDownload)
{
    const Package release = newRelease();
    for (const char* running : {kNewVersion, "9.9.2099.1232", "10.0", "10.0.0.0.1"}) {
        SCOPED_TRACE(running);
        UpdateRun::clearSharedFiles();
        UpdateRun run(sSetup);
        const Snapshot before = run.installSnapshot();
        describeForRun(release);
        ASSERT_EQ(run.runVantrel({"Orvando", running, "0"}), 0);
        EXPECT_EQ(run.stateSequence(), std::vector<int>{2}) << run.logText("Vantrel");
        EXPECT_NE(run.logText("Vantrel").find("the notice waits for the user: qrc:/qml/Noti_NoUpdateFile.qml"),
                  std::string::npos);
        EXPECT_TRUE(server().requestsTo(release.source).empty());
        EXPECT_EQ(run.installSnapshot(), before);
        EXPECT_FALSE(fs::exists(run.workFolder()));
        EXPECT_NE(UpdateRun::errorLog().find(",ED:INTERNAL,"), std::string::npos) << UpdateRun::errorLog();
        EXPECT_EQ(UpdateRun::errorLog().find("[VT-SUCCESS]"), std::string::npos);
        EXPECT_TRUE(run.waitForOrvandoStarts(kOldVersion, 1));
        EXPECT_TRUE(run.stopPrograms());
    }
}

// The download folder on a drive too small for the package: the failure
// says that the disk is full, and nothing is fetched or changed.
TEST_F(VantrelUpdateTest, AFullDiskIsSaidAsSuchAndChangesNothing)
{
    auto drive = testsupport::LoopDrive::forTest(16, testsupport::DriveFormat::Ext4, "", testsupport::DriveMount::Required);
    if (!drive)
        return;
    const Package release = newRelease();
    UpdateRun run(sSetup);
    const Snapshot before = run.installSnapshot();
    describeForRun(release);
    // The private temporary folder, where the download folder is, on the drive.
    const std::string runtime = drive->mountPoint() + "/runtime";
    fs::create_directories(runtime + "/QeB");
    fs::permissions(runtime, fs::perms::owner_all);
    fs::copy_file(UpdateRun::downloadFolder() + "/packageInfo.xml", runtime + "/QeB/packageInfo.xml");

    ASSERT_EQ(run.runVantrel(run.normalArgs(), 240000, {{"XDG_RUNTIME_DIR", runtime}}), 0);
    const std::string log = run.logText("Vantrel");
    // The download thread refused at once: no progress came before the failure.
    EXPECT_EQ(run.stateSequence(), (std::vector<int>{2, 3, 13})) << log;
    EXPECT_NE(log.find("no space for the package"), std::string::npos) << log;
    EXPECT_NE(log.find("the notice waits for the user: qrc:/qml/Noti_UpdateFailRetry.qml"), std::string::npos);
    EXPECT_TRUE(server().requestsTo(release.source).empty());
    EXPECT_EQ(run.installSnapshot(), before);
    EXPECT_TRUE(run.waitForOrvandoStarts(kOldVersion, 1));
    EXPECT_TRUE(run.stopPrograms());
}

TEST_F(VantrelUpdateTest, WaitsForOrvandoToEndBeforeTouchingAnything)
{
    const Package release = newRelease();
    UpdateRun run(sSetup);
    describeForRun(release);
    // Orvando's single-instance lock, held as a running Orvando holds it.
    QLockFile orvandoLock(QString::fromStdString(FileUtils::tempPath()) + "Orvando.lock");
    ASSERT_TRUE(orvandoLock.tryLock(0));
    const std::string settings = FileUtils::appDataPath() + "/qeb.ini";
    std::error_code ec;
    fs::remove(settings, ec);

    std::unique_ptr<QProcess> vantrel = run.startVantrel(run.normalArgs());
    QElapsedTimer timer;
    timer.start();
    while (run.logText("Vantrel").find("waiting for Orvando to end") == std::string::npos && timer.elapsed() < 60000)
        QThread::msleep(50);
    ASSERT_NE(run.logText("Vantrel").find("waiting for Orvando to end"), std::string::npos);
    EXPECT_EQ(vantrel->state(), QProcess::Running);
    EXPECT_FALSE(fs::exists(settings));
    EXPECT_TRUE(server().requestsTo(release.source).empty());

    orvandoLock.unlock();
    ASSERT_TRUE(vantrel->waitForFinished(240000));
    EXPECT_EQ(vantrel->exitCode(), 0);
    EXPECT_EQ(run.stateSequence(), kSuccessSequence);
    EXPECT_TRUE(run.waitForOrvandoStarts(kNewVersion, 1));
}

// Two Vantrels started together: one runs the update, the other ends at
// once and records nothing. A start of Orvando turned away during the
// update keeps its duplicate-start window, and the new Orvando that
// Vantrel starts still reaches its main window.
TEST_F(VantrelUpdateTest, OneVantrelRunsAndTheNewOrvandoReachesItsMainWindow)
{
    const Package release = newRelease();
    UpdateRun run(sSetup);
    describeForRun(release);
    // Held as a running Orvando holds it until the turned-away start is up.
    QLockFile orvandoLock(QString::fromStdString(FileUtils::tempPath()) + "Orvando.lock");
    ASSERT_TRUE(orvandoLock.tryLock(0));
    std::unique_ptr<QProcess> first = run.startVantrel(run.normalArgs());
    std::unique_ptr<QProcess> second = run.startVantrel(run.normalArgs());
    auto logHas = [&run](const char* program, const std::string& text) {
        return run.logText(program).find(text) != std::string::npos;
    };
    QElapsedTimer timer;
    timer.start();
    while (!logHas("Vantrel", "another Vantrel runs the update: this one ends") && timer.elapsed() < 120000)
        QThread::msleep(20);
    ASSERT_TRUE(logHas("Vantrel", "another Vantrel runs the update: this one ends")) << run.logText("Vantrel");
    std::unique_ptr<QProcess> turnedAway = run.startOrvando({});
    const std::string duplicate = "create Scene Main: qrc:/qml/notification/DuplicatedExecute.qml";
    while (!logHas("Orvando", duplicate) && timer.elapsed() < 120000)
        QThread::msleep(20);
    ASSERT_TRUE(logHas("Orvando", duplicate)) << run.logText("Orvando");
    orvandoLock.unlock();

    ASSERT_TRUE(first->waitForFinished(240000));
    ASSERT_TRUE(second->waitForFinished(240000));
    EXPECT_EQ(first->exitCode(), 0);
    EXPECT_EQ(second->exitCode(), 0);
    EXPECT_EQ(run.stateSequence(), kSuccessSequence) << run.logText("Vantrel");
    ASSERT_TRUE(run.waitForOrvandoStarts(kNewVersion, 1)) << run.logText("Orvando");
    const std::string mainWindow = "create Scene Main: qrc:/qml/QebHome.qml";
    while (!logHas("Orvando", mainWindow) && timer.elapsed() < 240000)
        QThread::msleep(20);
    EXPECT_TRUE(logHas("Orvando", mainWindow)) << run.logText("Orvando");
    // One record: the update's success.
    const QStringList records = QString::fromStdString(UpdateRun::errorLog()).split('\n', Qt::SkipEmptyParts);
    ASSERT_EQ(records.size(), 1) << UpdateRun::errorLog();
    EXPECT_TRUE(records.front().contains(QStringLiteral("[VT-SUCCESS]")));
    EXPECT_EQ(server().requestsTo(release.source).size(), 1u);
    EXPECT_TRUE(run.stopPrograms());
}

// A double click on the icon: two starts at the same moment, each counting
// the other. One is the program (here it finds no update server and says
// so), the other shows the duplicate-start window.
TEST_F(VantrelUpdateTest, TwoStartsAtTheSameMomentMakeOneProgram)
{
    UpdateRun run(sSetup);
    std::unique_ptr<QProcess> first = run.startOrvando({});
    std::unique_ptr<QProcess> second = run.startOrvando({});
    auto count = [&run](const std::string& text) { return timesLogged(run, text); };
    const std::string program = kProgramWindow;
    const std::string duplicate = kDuplicateWindow;
    QElapsedTimer timer;
    timer.start();
    while (count(program) + count(duplicate) < 2 && timer.elapsed() < 120000)
        QThread::msleep(20);
    const std::string log = run.logText("Orvando");
    EXPECT_EQ(count(program), 1) << log;
    EXPECT_EQ(count(duplicate), 1) << log;
    EXPECT_TRUE(run.stopPrograms());
}

// The same with an update that waits for its repair (Vantrel killed once
// the new folder was in place, before it ran), as a user starts the
// program through its start script and as package/Orvando itself: the
// start that becomes the program runs the old program the repair put back,
// never the new one the repair moved away; the other shows the
// duplicate-start window.
TEST_F(VantrelUpdateTest, TwoStartsAtTheSameMomentWithARepairPendingRunTheRepairedProgram)
{
    const Package release = newRelease();
    for (const bool throughScript : {true, false}) {
        SCOPED_TRACE(throughScript ? "through the start script" : "package/Orvando itself");
        UpdateRun::clearSharedFiles();
        UpdateRun run(sSetup);
        const Snapshot before = run.installSnapshot();
        describeForRun(release);
        ASSERT_NO_FATAL_FAILURE(killVantrelAt(run, "switch-journaled"));
        ASSERT_NE(run.installSnapshot(), before);

        auto start = [&run, throughScript] {
            return throughScript ? run.startOrvando({}) : run.startProgramFolderOrvando({});
        };
        std::unique_ptr<QProcess> first = start();
        std::unique_ptr<QProcess> second = start();
        auto count = [&run](const std::string& text) { return timesLogged(run, text); };
        const std::string program = kProgramWindow;
        const std::string duplicate = kDuplicateWindow;
        // Started as package/Orvando itself, the turned-away start may log
        // into the folder the holder's repair then moves away: its window is
        // seen by its process staying (a start that quits ends).
        QElapsedTimer timer;
        timer.start();
        while ((count(program) < 1 || (throughScript && count(duplicate) < 1)) && timer.elapsed() < 120000)
            QThread::msleep(20);
        const std::string log = run.logText("Orvando");
        EXPECT_EQ(count(program), 1) << log;
        if (throughScript) {
            EXPECT_EQ(count(duplicate), 1) << log;
        }
        // The program is the start that holds the instance: it runs the
        // installed file, and that is the old program again.
        const std::string lock = testsupport::readFile(FileUtils::tempPath() + "Orvando.lock");
        const std::string holder = lock.substr(0, lock.find('\n'));
        QProcess& other = holder == std::to_string(first->processId()) ? *second : *first;
        EXPECT_EQ(other.state(), QProcess::Running) << log;
        EXPECT_NE(holder, std::to_string(other.processId())) << log;
        const std::string exe = "/proc/" + holder + "/exe";
        std::error_code ec;
        EXPECT_EQ(fs::read_symlink(exe, ec).string(), run.install() + "/package/Orvando") << log;
        EXPECT_EQ(sha1Hex(exe), sha1Hex(ORVANDO_EXE)) << log;
        EXPECT_EQ(run.installSnapshot(), before);
        EXPECT_FALSE(fs::exists(run.workFolder()));
        EXPECT_TRUE(run.stopPrograms());
    }
}

TEST_F(VantrelUpdateTest, TheTuningModeShowsTheScreensAndUpdatesNothing)
{
    const Package release = newRelease();
    UpdateRun run(sSetup);
    describeForRun(release);
    const Snapshot before = run.installSnapshot();

    std::unique_ptr<QProcess> vantrel = run.startVantrel({"Orvando", kOldVersion, "1"});
    QElapsedTimer timer;
    timer.start();
    while (run.logText("Vantrel").find("Vantrel UI/UX tuning start") == std::string::npos && timer.elapsed() < 60000
           && vantrel->state() == QProcess::Running)
        QThread::msleep(50);
    // The first tuning screen is up and stays until the user ends the
    // program: it is still running when the user does.
    ASSERT_NE(run.logText("Vantrel").find("Vantrel UI/UX tuning start"), std::string::npos) << run.logText("Vantrel");
    EXPECT_EQ(vantrel->state(), QProcess::Running);
    testsupport::signalProcess(*vantrel, SIGTERM);
    ASSERT_TRUE(vantrel->waitForFinished(60000));
    EXPECT_EQ(vantrel->exitCode(), 0);
    const std::string log = run.logText("Vantrel");
    EXPECT_NE(log.find("Vantrel UI/UX tuning start"), std::string::npos) << log;
    EXPECT_TRUE(run.stateSequence().empty()) << log;
    EXPECT_TRUE(server().requestsTo(release.source).empty());
    EXPECT_EQ(run.installSnapshot(), before);
    EXPECT_TRUE(run.logText("Orvando").empty());
}

TEST_F(VantrelUpdateTest, AnyOtherStartEndsAtOnceAndTouchesNothing)
{
    const Package release = newRelease();
    describeForRun(release);
    const std::string settings = FileUtils::appDataPath() + "/qeb.ini";
    const std::vector<std::vector<std::string>> starts = {
        {}, {"Orvando"}, {"Orvando", kOldVersion}, {"orvando", kOldVersion, "0"}, {"Orvando ", kOldVersion, "0"},
        {"Orvando", "", "0"}, {"Orvando", "1.0.2025.0601; rm -rf ~", "0"}, {"Orvando", "garbage", "0"}};
    for (const auto& args : starts) {
        SCOPED_TRACE(::testing::PrintToString(args));
        UpdateRun run(sSetup);
        std::error_code ec;
        fs::remove(settings, ec);
        const Snapshot before = run.installSnapshot();
        const std::string logFolder = run.install() + "/log";
        ASSERT_FALSE(fs::exists(logFolder));
        EXPECT_EQ(run.runVantrel(args, 60000), 0);
        // Not even a log folder: the refusal is said on the error channel.
        EXPECT_FALSE(fs::exists(logFolder)) << run.logText("Vantrel");
        EXPECT_FALSE(fs::exists(settings));
        EXPECT_EQ(run.installSnapshot(), before);
        EXPECT_EQ(UpdateRun::errorLog(), "");
        EXPECT_TRUE(run.logText("Orvando").empty());
    }
    EXPECT_TRUE(server().requestsTo(release.source).empty());
}

} // namespace
