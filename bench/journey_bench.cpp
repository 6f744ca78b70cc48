// The cost of the interface: a generated package (512 MiB of content by
// default) downloaded, unpacked and copied onto an SD card (an exFAT image
// on a loop device, formatted by the program) as a guest in Europe gets it
// through the real program, driven by clicks on its own X display against
// the local update server (the guest journey's steps), against the same
// download, unpacking, copy and check on the card through the services alone
// (the download, archive and copy services wired as the program wires them:
// each entry unpacked as soon as its volumes are there, each file copied as
// soon as it is ready, the copy read back from the device and checked
// against the download's journal) onto a card of their own, from the same
// server, in the same run. Rounds alternate who goes first; the page cache
// is dropped before each side (as root). With --hard-disk the member
// journey's download and unpacking onto the hard disk is measured instead.
//
// The program's time runs from the download page shown (the card
// formatted) to the end of the work (the idle warning, or the completion
// page on the hard disk); the format is timed apart. Prints min/median/max
// of both sides and of the ratio program / services (lower is better), the
// program's peak resident memory (its own process; a peak of 200 MiB or
// more fails the benchmark) with the web engine's helper processes apart,
// what it holds once the terms are gone, and the longest hold of its event loop
// (its watchdog's largest gap) in each phase: the format, the download, the
// unpacking and the copy (the phase the download page names when asked,
// about every tenth of a second), and in each phase the GUI thread's
// processor time as a share of one core (the scheduler's count of the
// program's main thread, less what the UI probe says it took itself; a
// page showing progress over 3 % fails the benchmark).
//
//   bench_journey [MiB of content, default 512] [--rounds N, default 3] [--hard-disk] [--program-log FILE]
//
// With --program-log the program's log of the last round is kept in FILE.
// Needs root for the loop devices (and to drop the page cache).
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include <unistd.h>

#include "bench/BenchSupport.h"
#include "bench/JourneyPackage.h"
#include "events/HDownloadState.h"
#include "events/IHPlatformListener.h"
#include "foundation/Deployment.h"
#include "foundation/Log.h"
#include "foundation/settings/SystemService.h"
#include "testsupport/Journey.h"
#include "testsupport/LoopDrive.h"
#include "platform/archive/ArchiveService.h"
#include "platform/copy/CopyService.h"
#include "server/api/InternetService.h"
#include "server/api/VehicleInfo.h"
#include "server/download/DownloadService.h"
#include "server/inf/INFFileData.h"
#include "server/inf/JournalChecks.h"
#include "server/inf/PackagePath.h"
#include "testsupport/TestFiles.h"

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

namespace {

double seconds(Clock::time_point since) { return std::chrono::duration<double>(Clock::now() - since).count(); }

const char* const kCardLabel = "BENCHSD";

// The most the program's own process may hold at its peak through a journey.
constexpr double kPeakTargetMiB = 200;
// The most of one core the GUI thread may take while a page shows progress.
constexpr double kGuiTargetPercent = 3;

// The card's size: room for the content with its slack.
std::int64_t cardMiB(std::int64_t contentMiB) { return std::max<std::int64_t>(256, (contentMiB * 3 / 2 + 255) / 256 * 256); }

// How the drive selection names the card.
QString cardShown(std::int64_t mib)
{
    char size[32];
    std::snprintf(size, sizeof size, "%.2f", static_cast<double>(mib) / 1024.0);
    return QString::fromLatin1(kCardLabel) + " Drive ( " + size + " GB )";
}

// True when every file of the package is on the drive with its size.
bool packageOnDrive(const bench::JourneyPackage& package, const std::string& mountPoint, std::string& why)
{
    if (mountPoint.empty()) {
        why = "the card is not mounted";
        return false;
    }
    for (const auto& f : package.files) {
        const std::vector<std::string> found = testsupport::filesNamed(mountPoint, f.name);
        std::error_code ec;
        if (found.size() != 1 || static_cast<std::int64_t>(fs::file_size(found.front(), ec)) != f.size || ec) {
            why = f.name + " is not on the card whole";
            return false;
        }
    }
    return true;
}

// The program's pipeline without the program: each entry's archive is
// unpacked as soon as its volumes are downloaded and marked unpacked in the
// journal, the unpacked bytes are counted into the download service; onto a
// drive each unpacked file goes to the copy service, whose progress is
// counted into the download service, as the program's managers and facade
// do. The work is done when the download service reports the copy finished
// (onto the hard disk: right after the unpacking).
class Pipeline : public IHPlatformListener {
public:
    DownloadService* download = nullptr;
    ArchiveService* archive = nullptr;
    CopyService* copy = nullptr;
    std::string savePath;
    std::string drive;

    void onDownloadState(int& state, std::uint64_t entry, std::uint64_t description, float, int, int) override
    {
        if (state == UpdateStateDownloadComplete) {
            INFFileData inf;
            if (!download->getINFFileDataList(static_cast<int>(description), inf)) {
                fail("no description");
                return;
            }
            const int k = static_cast<int>(entry);
            const std::string folder = savePath + "/" + inf.getVehicleName() + "/" + inf.getDestPath(k);
            archive->unZipArChivedFile(folder + "/" + inf.getAgZipName(k), folder + "/", inf, k);
        } else if (state == FileCopyStateFinish) {
            std::lock_guard<std::mutex> lock(mMutex);
            mDone = true;
            mChanged.notify_all();
        }
    }
    void onDownloadError(DownloadErrorInfo& error) override { fail("download error " + error.getDetail()); }
    void onFileArchiveState(int& state, int& index, std::uint64_t& unzipped, std::uint64_t&) override
    {
        if (state == ArchiveStateProgress)
            download->setArchiveBytes(static_cast<std::int64_t>(unzipped));
        else if (state == ArchiveStateFinish)
            unpacked(index);
    }
    void onFileArchiveError(DownloadErrorInfo& error) override { fail("unpacking error " + error.getDetail()); }
    void onFileCopyState(int& state, int& index, std::uint64_t& copied, std::uint64_t&, std::uint64_t& speed, int&,
                         int& remain, std::string& name) override
    {
        if (state == FileCopyStateCopying) {
            download->setCopyFileIndex(index);
            download->setCopyRemainTime(remain);
            download->setCopySpeed(static_cast<std::int64_t>(speed));
            download->informCopyedBytes(static_cast<std::int64_t>(copied));
        } else if (state != FileCopyStateFinish && state != FileCopyStateStarted && state != FileCopyStateProgress) {
            fail(std::string("copy: ") + hDownloadStateName(state) + " " + name);
        }
    }

    bool wait()
    {
        std::unique_lock<std::mutex> lock(mMutex);
        mChanged.wait(lock, [this] { return mFailed || mDone; });
        return !mFailed;
    }

    // Hands one file to the copy service as the program's facade does.
    bool handOver(const std::string& source, const std::string& destination, const INFFileData* inf, int index,
                  std::int64_t size, std::int64_t crc)
    {
        CopyBlockInfo* block = copy->newCopyBlockInfo();
        const bool pushed = inf && index >= 0 ? copy->pushCopyFileInfo(block, source, destination, *inf, index)
                                              : copy->pushCopyFileInfo(block, source, destination, size, crc, 0);
        const bool queued = copy->requestCopyFiles(block, true);
        return pushed && queued;
    }

private:
    void unpacked(int index)
    {
        INFFileData inf;
        if (!download->getINFFileDataList(0, inf) || index < 0 || index >= inf.getEntryCount()) {
            fail("unpacked entry " + std::to_string(index) + " unknown");
            return;
        }
        inf.setVerFileVectorFlag(savePath, inf.getVerFileDestination(index), inf.getAgFileName(index), '1');
        if (!copy)
            return;
        const std::string relative = inf.getDestPath(index) + "/" + inf.getAgFileName(index);
        const auto source = packagepath::joinInside(savePath, inf.getVehicleName() + "/" + relative);
        const auto destination = packagepath::joinInside(drive, packagepath::belowBase(relative));
        if (!source || !destination || !handOver(*source, *destination, &inf, index, 0, 0))
            fail("entry " + std::to_string(index) + " not handed to the copy");
    }
    void fail(const std::string& why)
    {
        std::fprintf(stderr, "services: %s\n", why.c_str());
        std::lock_guard<std::mutex> lock(mMutex);
        mFailed = true;
        mChanged.notify_all();
    }
    std::mutex mMutex;
    std::condition_variable mChanged;
    bool mDone = false;
    bool mFailed = false;
};

// The copy service's view of the program for one description: its
// journal check and the journal as the version file copied last.
CopyService::Host copyHostOf(DownloadService& download, ArchiveService& archive)
{
    CopyService::Host host;
    host.verifyCopiedFiles = [&download](const std::string& source, const std::string& dest,
                                         journalchecks::CopyRequeue& requeue, bool oneBinary) {
        INFFileData inf;
        const bool failed = !download.getINFFileDataList(0, inf)
                            || journalchecks::verifyCopiedFiles(inf, source, dest, requeue, oneBinary);
        return failed ? CopyService::Host::Verify::CheckFailed : CopyService::Host::Verify::Checked;
    };
    host.versionFilePath = [](const std::string& dir) {
        std::error_code ec;
        for (const auto& e : fs::directory_iterator(dir, ec))
            if (SystemService::checkVerFile(e.path().filename().string()))
                return e.path().string();
        return std::string();
    };
    host.isDblDecomFile = [&archive](const std::string& name) { return archive.isDblDecomFile(name); };
    return host;
}

// The same work through the services; -1 on failure. Onto `drive` when it
// is given (its files then checked), else onto the hard disk.
double servicesRound(const bench::JourneyPackage& package, journey::Journey& j, const std::string& target,
                     testsupport::LoopDrive* drive)
{
    fs::remove_all(target);
    fs::create_directories(target);
    deployment::setValue("CaFile", j.caFile());
    std::string inf = package.infText;
    const std::string marker = "@ORIGIN@";
    inf.replace(inf.find(marker), marker.size(), j.server().origin());
    Pipeline pipeline;
    DownloadHost host;
    host.showLackOfSpace = [](double neededGb) {
        std::fprintf(stderr, "the download service lacks %0.2f GB of disk space\n", neededGb);
    };
    if (drive) {
        host.selectedDiskIndex = [] { return 1; };
        host.selectedDrivePath = [drive] { return drive->mountPoint(); };
        host.removableDriveValid = [](const std::string& path) { return fs::is_directory(path); };
        host.copyHandOver = [&pipeline](const CopyHandOverItem& item) {
            return pipeline.handOver(item.source, item.destination, item.inf, item.index, item.size, item.crc);
        };
    }
    DownloadService download(&pipeline, host);
    ArchiveService archive(&pipeline, [&download](std::int64_t bytes) {
        download.setArchiveTotalBytes(download.getArchiveTotalBytes() + bytes);
    });
    CopyService copy(&pipeline, copyHostOf(download, archive));
    pipeline.download = &download;
    pipeline.archive = &archive;
    pipeline.copy = drive ? &copy : nullptr;
    pipeline.savePath = target;
    pipeline.drive = drive ? drive->mountPoint() : std::string();
    VehicleInfo vehicle;
    vehicle.commonInfoName = "LM_ASTER_NAV.inf";
    if (!download.requestINFFileParser(inf, vehicle))
        return -1;
    download.setDownloadSavePath(target);
    int diskIndex = drive ? 1 : 0;
    const auto start = Clock::now();
    if (drive) {
        INFFileData first;
        std::int64_t total = 0;
        download.getINFFileDataList(0, first);
        for (int i = 0; i < first.getEntryCount(); ++i)
            total += first.getAgFileSize(i);
        copy.initCopyService(target + "/" + first.getVehicleName(), drive->mountPoint(), total, false);
    }
    download.startDownloadThreadFunction(diskIndex);
    bool ok = pipeline.wait();
    const double elapsed = seconds(start);
    std::string why;
    if (ok && drive && !packageOnDrive(package, drive->mountPoint(), why)) {
        std::fprintf(stderr, "services: %s\n", why.c_str());
        ok = false;
    }
    fs::remove_all(target);
    return ok ? elapsed : -1;
}

// The processor time of the program's GUI thread in one phase, as the
// scheduler counts it, and what of it the probe took.
struct GuiCpu {
    std::int64_t cpuNs = 0;   // the GUI thread's, the probe's included
    std::int64_t probeNs = 0; // the probe's own
    std::int64_t wallNs = 0;
    // The program's share of one core (the probe's taken off), in percent.
    double programPercent() const { return wallNs > 0 ? 100.0 * static_cast<double>(cpuNs - probeNs) / wallNs : 0; }
    double probePercent() const { return wallNs > 0 ? 100.0 * static_cast<double>(probeNs) / wallNs : 0; }
};

// The last reading of the GUI thread's time, and the phase shown then:
// the time up to the next reading goes to that phase.
struct GuiReading {
    bool valid = false;
    std::int64_t cpuNs = 0;
    std::int64_t probeNs = 0;
    Clock::time_point at;
    std::string phase;
};

// The longest holds of the program's event loop per phase, and those of
// the asks that saw a new page or popup (building it counts there).
struct Holds {
    std::map<std::string, int> phase;
    std::map<std::string, int> pageBuilt;
    // The largest sum of the web engine helpers' PSS seen meanwhile (MiB).
    double helpersPssMiB = 0;
    // The GUI thread's processor time per phase (one round's).
    std::map<std::string, GuiCpu> guiCpu;
    GuiReading lastGui;
    void merge(const Holds& other)
    {
        helpersPssMiB = std::max(helpersPssMiB, other.helpersPssMiB);
        for (const auto& [name, ms] : other.phase)
            phase[name] = std::max(phase[name], ms);
        for (const auto& [name, ms] : other.pageBuilt)
            pageBuilt[name] = std::max(pageBuilt[name], ms);
    }
    // Reads the GUI thread of the program `pid` (its main thread) now; the
    // time since the last reading goes to the phase then shown.
    void readGui(int pid, long long probeCpuNs, const std::string& shownNow)
    {
        const std::int64_t cpu = bench::threadCpuNs(pid, pid);
        if (cpu < 0)
            return;
        const Clock::time_point now = Clock::now();
        if (lastGui.valid) {
            GuiCpu& g = guiCpu[lastGui.phase];
            g.cpuNs += cpu - lastGui.cpuNs;
            g.probeNs += probeCpuNs - lastGui.probeNs;
            g.wallNs += std::chrono::duration_cast<std::chrono::nanoseconds>(now - lastGui.at).count();
        }
        lastGui = {true, cpu, probeCpuNs, now, shownNow};
    }
};

// The program's own process among those of its installation (the web
// engine's helpers are others); 0 when none runs.
int programProcess(journey::Journey& j)
{
    for (const int pid : j.programsOfInstall())
        if (bench::processName(pid) == "Orvando")
            return pid;
    return 0;
}

// The phase the download page names now.
std::string phaseShown(journey::Journey& j)
{
    const QString label = j.now("download_label").text;
    if (label == "Copying...")
        return "copy";
    if (label == "Decompressing the file...")
        return "unpack";
    return "download";
}

// Waits until the control shows, asking the watchdog about every tenth of
// a second how long the window was held since the ask before; each hold
// goes to `phase` (or the phase the download page names, when empty), the
// last one (which saw the control come) to `pageBuilt[objectName]`. The
// web engine's helper processes and the program's GUI thread are read at
// each ask.
bool watchUntilShown(journey::Journey& j, const QString& objectName, int timeoutMs, const std::string& phase,
                     Holds& holds)
{
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < timeoutMs && j.running()) {
        const int gap = j.longestGapMs();
        const bool shown = j.now(objectName).found;
        const std::string shownNow = shown ? objectName.toStdString() : phase.empty() ? phaseShown(j) : phase;
        if (const int program = programProcess(j))
            holds.readGui(program, j.probeCpuNs(), shownNow);
        if (shown) {
            int& built = holds.pageBuilt[objectName.toStdString()];
            built = std::max(built, gap);
            return true;
        }
        int& worst = holds.phase[shownNow];
        worst = std::max(worst, gap);
        for (const int program : j.programsOfInstall())
            holds.helpersPssMiB = std::max(holds.helpersPssMiB, bench::webEngineHelpersOf(program).pssMiB());
        QThread::msleep(100);
    }
    return false;
}

// What the program holds once the terms are gone (the web engine's pages
// with them), read a second after the next page showed.
struct AfterTerms {
    bench::Memory own, helpers;
};

struct Steps {
    journey::Journey& j;
    std::string why;
    AfterTerms afterTerms;
    bool operator()(bool ok, const char* what)
    {
        if (!ok && why.empty()) {
            why = std::string(what) + " (shown: " + j.shownNames() + ", picture " + j.shot("failed") + ")";
        }
        return ok;
    }
};

// The first start's terms in Korea.
bool acceptTerms(Steps& step)
{
    journey::Journey& j = step.j;
    if (!step(j.start(), "the program did not start") || !step(j.waitShown("naviSystemSWLicenseRadioUse").found, "terms"))
        return false;
    for (const char* answer : {"naviSystemSWLicenseRadioUse", "termsofUseRadioUse", "consignmentAgreeRadioUse"})
        if (!step(j.click(answer), answer))
            return false;
    if (!step(j.click("button_yes"), "terms not accepted") || !step(j.waitGone("naviSystemSWLicenseRadioUse"), "terms")
        || !step(j.waitShown("idControl").found, "no login"))
        return false;
    QThread::msleep(1000);
    const std::vector<int> programs = j.programsOfInstall();
    if (!programs.empty()) {
        step.afterTerms.own = bench::memoryOf(programs.front());
        step.afterTerms.helpers = bench::webEngineHelpersOf(programs.front());
    }
    return true;
}

// The member journey's steps up to the selected vehicle (its Next shown).
bool memberToTheSelectedVehicle(Steps& step)
{
    journey::Journey& j = step.j;
    return acceptTerms(step) && step(j.typeInto("idControl", "lm.driver"), "id") && step(j.typeInto("pwControl", "sample-pass-lm"), "pw")
           && step(j.click("button_login"), "login") && step(j.click("updatesavepathConfirmbtn"), "storage notice")
           && step(j.click("buttonOK"), "version notice") && step(j.waitGone("NoticeCard"), "notice stays")
           && step(j.clickText("Aster"), "vehicle") && step(j.clickText("Navi 8"), "device")
           && step(j.click("button_ok"), "vehicle list") && step(j.waitText("Next", 60000).found, "selected vehicle");
}

// On the selected vehicle: the card goes in, is offered at once and taken,
// up to the format confirmation.
bool cardToTheFormat(Steps& step, testsupport::LoopDrive& card, std::int64_t mib)
{
    journey::Journey& j = step.j;
    return step(card.makeExfat(kCardLabel) && card.mount(), "the card cannot be made (exfat-fuse)")
           && step(j.waitText(cardShown(cardMiB(mib))).found, "the card is not offered")
           && step(j.clickText("Next"), "next") && step(j.click("buttonSDCardInfoConfirm"), "SD card guide")
           && step(j.waitShown("driveText").found, "format confirmation");
}

// The member journey's steps up to the save path (onto the hard disk).
bool memberToTheSavePath(Steps& step)
{
    journey::Journey& j = step.j;
    return memberToTheSelectedVehicle(step) && step(j.clickText("Next", 60000), "selected vehicle")
           && step(j.waitShown("updatesavepathConfirmbtn", 60000).found, "save path");
}

// The guest journey's steps in Europe up to the format confirmation: the
// card goes in while the selected vehicle shows.
bool guestToTheFormat(Steps& step, testsupport::LoopDrive& card, std::int64_t mib)
{
    journey::Journey& j = step.j;
    return acceptTerms(step) && step(j.click("settingImg"), "settings") && step(j.click("country_combo"), "regions")
           && step(j.clickText("Europe"), "Europe") && step(j.click("button_yes"), "region")
           && step(j.waitShown("regionText").found, "region notice") && step(j.click("button_yes"), "region notice")
           && step(j.waitGone("regionText"), "region notice stays")
           && step(j.click("naviSystemSWLicenseRadioUse"), "European terms") && step(j.click("button_yes"), "terms")
           && step(j.click("homeBrand_lustrem_btn"), "brand")
           && step(j.click("updatesavepathConfirmbtn", 60000), "storage notice")
           && step(j.waitShown("firstGuideText", 60000).found, "guide") && step(j.click("buttonOK"), "guide")
           && step(j.waitShown("selectVehicleInfoListView", 60000).found, "vehicle list")
           && step(j.clickText("Vela"), "vehicle") && step(j.clickText("Navi 10 EU"), "device")
           && step(j.click("button_ok"), "vehicle list") && step(j.waitText("Next", 60000).found, "selected vehicle")
           && cardToTheFormat(step, card, mib);
}

// Who goes where: a guest in Europe onto the card, or a member in Korea
// onto the hard disk.
enum class Route { GuestCard, MemberHardDisk };

struct JourneyRound {
    double seconds = -1;
    double formatSeconds = 0;
    double peakMiB = 0;
    AfterTerms afterTerms;
    Holds holds;
};

JourneyRound journeyRound(journey::Journey& j, const bench::JourneyPackage& package, Route route,
                          testsupport::LoopDrive* card, std::int64_t mib, const std::string& logFile)
{
    JourneyRound r;
    Steps step{j, {}, {}};
    const bool ready = route == Route::GuestCard ? guestToTheFormat(step, *card, mib) : memberToTheSavePath(step);
    r.afterTerms = step.afterTerms;
    if (!ready) {
        std::fprintf(stderr, "journey: %s\n%s\n", step.why.c_str(), j.logTail().c_str());
        return r;
    }
    j.longestGapMs();
    auto start = Clock::now();
    if (card) {
        if (!step(j.click("button_yes"), "format") || !watchUntilShown(j, "download_label", 300000, "format", r.holds)) {
            std::fprintf(stderr, "journey: no download page after the format %s\n%s\n", step.why.c_str(),
                         j.logTail().c_str());
            return r;
        }
        r.formatSeconds = seconds(start);
        start = Clock::now();
    } else if (!step(j.click("updatesavepathConfirmbtn", 60000), "save path")) {
        std::fprintf(stderr, "journey: %s\n", step.why.c_str());
        return r;
    }
    // In Europe the idle warning comes at the end, then the completion.
    const bool idleWarning = route == Route::GuestCard;
    const QString end = idleWarning ? "qrc:/qml/popup/NoIdling.qml" : "complete_body";
    if (!watchUntilShown(j, end, 1800000, "", r.holds)) {
        std::fprintf(stderr, "journey: the work did not end (shown: %s)\n%s\n", j.shownNames().c_str(),
                     j.logTail().c_str());
        return r;
    }
    const double elapsed = seconds(start);
    r.peakMiB = j.peakMemoryMiB();
    j.shot("work-done");
    if (idleWarning && (!j.click("button_yes") || !j.waitShown("complete_body", 60000).found)) {
        std::fprintf(stderr, "journey: no completion page (shown: %s)\n", j.shownNames().c_str());
        return r;
    }
    j.quit();
    if (!logFile.empty())
        testsupport::writeFile(logFile, j.logText());
    std::string why;
    if (card && !packageOnDrive(package, testsupport::mountPointOf(card->device()), why)) {
        std::fprintf(stderr, "journey: %s\n", why.c_str());
        return r;
    }
    r.seconds = elapsed;
    return r;
}

std::unique_ptr<testsupport::LoopDrive> card(std::int64_t mib, bool formatted)
{
    std::string reason;
    std::unique_ptr<testsupport::LoopDrive> drive = testsupport::LoopDrive::create(cardMiB(mib), reason);
    if (!drive) {
        std::fprintf(stderr, "no loop device: %s\n", reason.c_str());
        return nullptr;
    }
    if (formatted && (!drive->makeExfat(kCardLabel) || !drive->mount())) {
        std::fprintf(stderr, "the services' card cannot be made (exfat-fuse)\n");
        return nullptr;
    }
    return drive;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    std::int64_t mib = 512;
    int rounds = 3;
    bool hardDisk = false;
    std::string logFile;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--rounds" && i + 1 < argc)
            rounds = std::atoi(argv[++i]);
        else if (a == "--hard-disk")
            hardDisk = true;
        else if (a == "--program-log" && i + 1 < argc)
            logFile = fs::absolute(argv[++i]).string();
        else
            mib = std::atoll(a.c_str());
    }
    const std::string work = fs::temp_directory_path().string() + "/orvando-journey-bench-" + std::to_string(::getpid());
    testsupport::enterSandbox(work + "/sandbox");
    setLogDirPath(QString::fromStdString(work + "/log"));
    InternetService::getInstance().setProbe([] { return true; });
    bench::JourneyPackage package;
    if (!bench::makeJourneyPackage(work + "/package", mib, package)) {
        std::fprintf(stderr, "the package cannot be made (zip)\n");
        fs::remove_all(work);
        return 1;
    }
    std::printf("package: %zu files, %.1f MiB of content, each file zipped alone, the largest in %d volumes\n",
                package.files.size(), bench::mib(static_cast<std::uint64_t>(package.contentBytes)),
                package.splitVolumes);
    const Route route = hardDisk ? Route::MemberHardDisk : Route::GuestCard;
    bench::SideBySide result;
    result.ours = "Orvando through its window";
    result.theirs = hardDisk ? "download + archive services" : "download + archive + copy services";
    bool dropped = true;
    const std::string loadBefore = bench::loadAverages();
    std::vector<double> peaks, afterTermsOwn, afterTermsHelpers;
    std::vector<double> formats;
    Holds holds;
    // Per phase, one figure a round: the GUI thread's share of a core.
    std::map<std::string, std::vector<double>> guiShare, probeShare, phaseSeconds, guiSeconds;
    bool ok = true;
    bool peakMissed = false;
    bool guiMissed = false;
    for (int round = 0; round < rounds && ok; ++round) {
        {
            // The program's card comes first and goes last: the program
            // counts it as removable from its start; it is put in later.
            std::unique_ptr<testsupport::LoopDrive> programCard = hardDisk ? nullptr : card(mib, false);
            journey::Journey j("bench-journey");
            if (!j.ready() || !bench::serveJourneyPackage(package, j.dataFolder()) || (!hardDisk && !programCard)) {
                std::fprintf(stderr, "journey not ready: %s\n", j.whyNotReady().c_str());
                ok = false;
                break;
            }
            if (programCard)
                j.countAsRemovable(programCard->device());
            double ours = -1, theirs = -1;
            for (int side = 0; side < 2; ++side) {
                if ((side == 0) == (round % 2 == 0)) {
                    dropped = bench::dropPageCache() && dropped;
                    const JourneyRound r = journeyRound(j, package, route, programCard.get(), mib, logFile);
                    ours = r.seconds;
                    peaks.push_back(r.peakMiB);
                    afterTermsOwn.push_back(r.afterTerms.own.rssMiB());
                    afterTermsHelpers.push_back(r.afterTerms.helpers.pssMiB());
                    holds.merge(r.holds);
                    for (const auto& [name, cpu] : r.holds.guiCpu) {
                        guiShare[name].push_back(cpu.programPercent());
                        probeShare[name].push_back(cpu.probePercent());
                        phaseSeconds[name].push_back(static_cast<double>(cpu.wallNs) / 1e9);
                        guiSeconds[name].push_back(static_cast<double>(cpu.cpuNs - cpu.probeNs) / 1e9);
                    }
                    if (!hardDisk)
                        formats.push_back(r.formatSeconds);
                } else {
                    std::unique_ptr<testsupport::LoopDrive> servicesCard = hardDisk ? nullptr : card(mib, true);
                    dropped = bench::dropPageCache() && dropped;
                    if (hardDisk || servicesCard)
                        theirs = servicesRound(package, j, work + "/services", servicesCard.get());
                }
            }
            std::printf("   round %d: program %.2f s, services %.2f s; the program's peak RSS %.1f MiB\n", round + 1,
                        ours, theirs, peaks.empty() ? 0.0 : peaks.back());
            std::fflush(stdout);
            ok = ours > 0 && theirs > 0;
            if (ok)
                result.add(ours, theirs);
        }
        // Each round is a first start: the program's settings, its download
        // and the unpacked package go with the round.
        for (const char* sub : {"home", "config", "cache", "state", "data"}) {
            fs::remove_all(testsupport::sandboxRoot() + "/" + sub);
            fs::create_directories(testsupport::sandboxRoot() + "/" + sub);
        }
    }
    if (ok) {
        const std::string title = std::string(route == Route::GuestCard ? "guest: " : "member: ")
                                  + (hardDisk ? "download + unpack of " : "download + unpack + copy onto exFAT of ")
                                  + std::to_string(mib) + " MiB from the local update server"
                                  + (dropped ? ", page cache dropped before each side" : ", page cache NOT dropped");
        result.print(title.c_str());
        if (!formats.empty()) {
            const bench::Figures f = bench::figuresOf(formats);
            std::printf("   the program's format of the card: min %.3f  median %.3f  max %.3f s\n", f.min, f.median,
                        f.max);
        }
        const bench::Figures peak = bench::figuresOf(peaks);
        peakMissed = peak.max >= kPeakTargetMiB;
        std::printf("   peak resident memory (VmHWM, RSS) of Orvando's own process through the journey: min %.1f  "
                    "median %.1f  max %.1f MiB (target < %.0f MiB)%s\n",
                    peak.min, peak.median, peak.max, kPeakTargetMiB, peakMissed ? "  MISSED" : "");
        std::printf("   the web engine's helper processes meanwhile (largest summed PSS, read every 0.1 s from the "
                    "work's start): %.1f MiB\n",
                    holds.helpersPssMiB);
        const bench::Figures own = bench::figuresOf(afterTermsOwn), helpers = bench::figuresOf(afterTermsHelpers);
        std::printf("   a second after the terms: the program's RSS median %.1f MiB (min %.1f, max %.1f), the web "
                    "engine's helpers' PSS median %.1f MiB\n",
                    own.median, own.min, own.max, helpers.median);
        std::printf("   longest hold of its event loop per phase (the watchdog's largest gap):");
        for (const char* phase : {"format", "download", "unpack", "copy"})
            if (holds.phase.count(phase))
                std::printf(" %s %d ms,", phase, holds.phase[phase]);
        std::printf("\n   the GUI thread's processor time per phase, %% of one core (the scheduler's count, the UI "
                    "probe's own share taken off; target <= %.0f %% where progress shows):\n",
                    kGuiTargetPercent);
        for (const char* phase : {"format", "download", "unpack", "copy"}) {
            if (!guiShare.count(phase))
                continue;
            const bench::Figures g = bench::figuresOf(guiShare[phase]), p = bench::figuresOf(probeShare[phase]),
                                 t = bench::figuresOf(phaseSeconds[phase]);
            const bool progress = std::strcmp(phase, "format") != 0;
            const bool missed = progress && g.max > kGuiTargetPercent;
            guiMissed = guiMissed || missed;
            const bench::Figures c = bench::figuresOf(guiSeconds[phase]);
            std::printf("     %-8s min %5.2f  median %5.2f  max %5.2f %%  (%.2f s of the GUI thread in %.1f s, "
                        "medians; the probe's %.2f %%)%s\n",
                        phase, g.min, g.median, g.max, c.median, t.median, p.median, missed ? "  MISSED" : "");
        }
        std::printf("   ... with building the page or popup that came:");
        for (const auto& [name, ms] : holds.pageBuilt)
            std::printf(" %s %d ms,", name.c_str(), ms);
        std::printf("\n");
    }
    std::printf("   machine load (1, 5, 15 min): before the rounds %s, after them %s\n", loadBefore.c_str(),
                bench::loadAverages().c_str());
    fs::remove_all(work);
    return ok && !peakMissed && !guiMissed ? 0 : 1;
}
