// The cost of the interface: the download and unpacking of a generated
// package (512 MiB of content by default, a plain file and a split archive)
// as a member gets it through the real program, driven by clicks on its own
// X display against the local update server (the member journey's steps),
// against the same work through the services alone (the download service
// and the archive service, each entry unpacked as soon as its volumes are
// there, as the program does), from the same server, in the same run,
// rounds alternating who goes first with the page cache dropped before each
// side (as root). The program's time runs from the click that confirms the
// save path to the completion page shown. Prints min/median/max of both
// sides and of the ratio program / services (lower is better), and the
// program's peak resident memory.
//
//   bench_journey [MiB of content, default 512] [--rounds N, default 3] [--program-log FILE]
//
// With --program-log the program's log of the last round is kept in FILE.
#include <QCoreApplication>
#include <QDir>
#include <QProcess>

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <random>
#include <string>
#include <vector>

#include <unistd.h>
#include <zlib.h>

#include "bench/BenchSupport.h"
#include "bench/MapContent.h"
#include "events/HDownloadState.h"
#include "events/IHPlatformListener.h"
#include "foundation/Deployment.h"
#include "foundation/Log.h"
#include "journeys/support/Journey.h"
#include "platform/archive/ArchiveService.h"
#include "server/api/InternetService.h"
#include "server/api/VehicleInfo.h"
#include "server/download/DownloadService.h"
#include "server/inf/INFFileData.h"
#include "testsupport/TestFiles.h"

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

namespace {

double seconds(Clock::time_point since) { return std::chrono::duration<double>(Clock::now() - since).count(); }

bool run(const std::string& program, const QStringList& args, const std::string& cwd)
{
    QProcess p;
    p.setWorkingDirectory(QString::fromStdString(cwd));
    p.setStandardOutputFile(QProcess::nullDevice());
    p.start(QString::fromStdString(program), args);
    return p.waitForFinished(-1) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}

long signedCrc(std::uint32_t crc) { return crc >= 0x80000000u ? static_cast<long>(crc) - 0x100000000L : crc; }

// The package as the server holds it: files/inf/<every INF the sample
// vehicles name> and files/pkg/SAMPLE/..., below `folder`.
struct Package {
    std::string folder; // holds "files"
    std::string infText; // with the server's origin placeholder
    std::int64_t contentBytes = 0;
    int volumes = 0;
    std::size_t members = 0;
};

bool makePackage(const std::string& work, std::int64_t mib, Package& package)
{
    const std::string content = work + "/content";
    fs::create_directories(content);
    const bench::Content c = bench::writePackageContent(
        content, mib, [](unsigned i) { return "map" + std::to_string(i) + (i % 2 ? ".bin" : ".txt"); });
    QStringList names;
    for (const auto& n : c.names)
        names << QString::fromStdString(n);
    const std::string& biggest = c.biggest;
    const std::int64_t biggestSize = c.biggestSize;
    const std::uint32_t biggestCrc = c.biggestCrc;
    package.contentBytes = c.bytes;
    package.members = static_cast<std::size_t>(names.size());
    const std::string zipDir = work + "/zip";
    fs::create_directories(zipDir);
    if (!run("/usr/bin/zip", QStringList{"-q", "-s", "64m", QString::fromStdString(zipDir + "/map.zip")} + names,
             content))
        return false;
    fs::remove_all(content);
    // Volumes as the download asks for them: map001.zip ... with the
    // archive's own .zip last.
    std::vector<std::string> parts;
    for (const auto& e : fs::directory_iterator(zipDir))
        if (e.path().filename() != "map.zip")
            parts.push_back(e.path().filename().string());
    std::sort(parts.begin(), parts.end());
    parts.push_back("map.zip");
    package.folder = work + "/data";
    const std::string mapDir = package.folder + "/files/pkg/SAMPLE/MAP";
    const std::string infoDir = package.folder + "/files/pkg/SAMPLE/INFO";
    fs::create_directories(mapDir);
    fs::create_directories(infoDir);
    std::int64_t zipSize = 0;
    char volumeName[32];
    for (std::size_t i = 0; i < parts.size(); ++i) {
        std::snprintf(volumeName, sizeof volumeName, "map%03zu.zip", i + 1);
        fs::rename(zipDir + "/" + parts[i], mapDir + "/" + volumeName);
        zipSize += static_cast<std::int64_t>(fs::file_size(mapDir + "/" + volumeName));
    }
    fs::remove_all(zipDir);
    package.volumes = static_cast<int>(parts.size());
    std::string readme;
    for (int i = 0; i < 40; ++i)
        readme += "Orvando benchmark package\r\n";
    testsupport::writeFile(infoDir + "/readme.txt", readme);
    const auto readmeCrc = static_cast<std::uint32_t>(
        crc32(crc32(0L, Z_NULL, 0), reinterpret_cast<const Bytef*>(readme.data()), static_cast<uInt>(readme.size())));
    package.infText = "# Orvando benchmark package\r\n[HEADER]\r\nROOT_URL=@ORIGIN@/pkg\r\nUPDATE_VERSION=2024.03.01\r\n"
                      "DESTDIR_MODEL=SAMPLE\r\n"
                      "[FILE_0]\r\nAG_VER=1\r\nAG_FILENAME=readme.txt\r\nAG_FILESIZE="
                      + std::to_string(readme.size()) + "\r\nAG_FILECRC=" + std::to_string(signedCrc(readmeCrc))
                      + "\r\nAG_NUMSPAN=0\r\nAG_ZIPNAME=\r\nAG_LASTNAME=\r\nAG_ZIPSIZE=0\r\n"
                        "DEST_PATH=\"$DESTDIR_MODEL$\\INFO\"\r\nFILEINFO_PATH=/SAMPLE/INFO/\r\n"
                        "[FILE_1]\r\nAG_VER=1\r\nAG_FILENAME="
                      + biggest + "\r\nAG_FILESIZE=" + std::to_string(biggestSize)
                      + "\r\nAG_FILECRC=" + std::to_string(signedCrc(biggestCrc))
                      + "\r\nAG_NUMSPAN=" + std::to_string(package.volumes) + "\r\nAG_ZIPNAME=map.zip\r\nAG_LASTNAME="
                      + biggest + "\r\nAG_ZIPSIZE=" + std::to_string(zipSize)
                      + "\r\nDEST_PATH=\"$DESTDIR_MODEL$\\MAP\"\r\nFILEINFO_PATH=/SAMPLE/MAP/\r\n";
    return true;
}

// Puts the package into a journey's server data: every INF the sample
// names is this package's, and its files are linked in.
bool servePackage(const Package& package, const std::string& data)
{
    for (const auto& e : fs::directory_iterator(data + "/files/inf"))
        if (e.path().extension() == ".inf")
            testsupport::writeFile(e.path().string(), package.infText);
    const std::string from = package.folder + "/files/pkg/SAMPLE";
    for (const auto& e : fs::recursive_directory_iterator(from)) {
        const fs::path to = fs::path(data + "/files/pkg/SAMPLE") / fs::relative(e.path(), from);
        if (e.is_directory()) {
            fs::create_directories(to);
            continue;
        }
        std::error_code ec;
        fs::remove(to, ec);
        fs::create_hard_link(e.path(), to, ec);
        if (ec && !fs::copy_file(e.path(), to, ec))
            return false;
    }
    return true;
}

// The program's pipeline without the program: each entry's archive is
// unpacked as soon as its volumes are downloaded, the unpacked bytes are
// counted into the download service, as the program's facade does, and the
// work is done when the download service reports every unpacking complete
// (what the program's completion page waits for).
class Pipeline : public IHPlatformListener {
public:
    DownloadService* download = nullptr;
    ArchiveService* archive = nullptr;
    std::string savePath;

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
        } else if (state == UpdateStateAllUnZipComplete) {
            std::lock_guard<std::mutex> lock(mMutex);
            mDone = true;
            mChanged.notify_all();
        }
    }
    void onDownloadError(DownloadErrorInfo& error) override { fail("download error " + error.getDetail()); }
    void onFileArchiveState(int& state, int&, std::uint64_t& unzipped, std::uint64_t&) override
    {
        if (state == ArchiveStateProgress)
            download->setArchiveBytes(static_cast<std::int64_t>(unzipped));
    }
    void onFileArchiveError(DownloadErrorInfo& error) override { fail("unpacking error " + error.getDetail()); }

    bool wait()
    {
        std::unique_lock<std::mutex> lock(mMutex);
        mChanged.wait(lock, [this] { return mFailed || mDone; });
        return !mFailed;
    }

private:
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

// The same download and unpacking through the services; -1 on failure.
double servicesRound(const Package& package, journey::Journey& j, const std::string& target)
{
    fs::remove_all(target);
    fs::create_directories(target);
    deployment::setValue("CaFile", j.caFile());
    std::string inf = package.infText;
    const std::string marker = "@ORIGIN@";
    inf.replace(inf.find(marker), marker.size(), j.server().origin());
    Pipeline pipeline;
    DownloadHost host;
    host.showScene = [](int scene) { std::fprintf(stderr, "the download service asks for scene %d\n", scene); };
    DownloadService download(&pipeline, host);
    ArchiveService archive(&pipeline, [&download](std::int64_t bytes) {
        download.setArchiveTotalBytes(download.getArchiveTotalBytes() + bytes);
    });
    pipeline.download = &download;
    pipeline.archive = &archive;
    pipeline.savePath = target;
    VehicleInfo vehicle;
    vehicle.commonInfoName = "LM_ASTER_NAV.inf";
    if (!download.requestINFFileParser(inf, vehicle))
        return -1;
    download.setDownloadSavePath(target);
    int hardDisk = 0;
    const auto start = Clock::now();
    download.startDownloadThreadFunction(hardDisk);
    const bool ok = pipeline.wait();
    const double elapsed = seconds(start);
    fs::remove_all(target);
    return ok ? elapsed : -1;
}

// The member journey's steps up to the save path; false with the reason.
bool toTheSavePath(journey::Journey& j, std::string& why)
{
    const auto step = [&](bool ok, const char* what) {
        if (!ok)
            why = std::string(what) + " (shown: " + j.shownNames() + ")";
        return ok;
    };
    if (!step(j.start(), "the program did not start"))
        return false;
    if (!step(j.waitShown("naviSystemSWLicenseRadioUse").found, "no terms"))
        return false;
    for (const char* answer : {"naviSystemSWLicenseRadioUse", "termsofUseRadioUse", "consignmentAgreeRadioUse"})
        if (!step(j.click(answer), answer))
            return false;
    return step(j.click("button_yes"), "terms not accepted") && step(j.waitShown("idControl").found, "no login")
           && step(j.typeInto("idControl", "lm.driver"), "id") && step(j.typeInto("pwControl", "sample-pass-lm"), "pw")
           && step(j.click("button_login"), "login") && step(j.click("updatesavepathConfirmbtn"), "storage notice")
           && step(j.click("buttonOK"), "version notice") && step(j.waitGone("NoticeCard"), "notice stays")
           && step(j.clickText("Aster"), "vehicle") && step(j.clickText("Navi 8"), "device")
           && step(j.click("button_ok"), "vehicle list") && step(j.clickText("Next", 60000), "selected vehicle")
           && step(j.waitShown("updatesavepathConfirmbtn", 60000).found, "save path");
}

struct JourneyRound {
    double seconds = -1;
    double peakMiB = 0;
    int longestHoldMs = -1;
};

JourneyRound journeyRound(journey::Journey& j, const std::string& logFile)
{
    JourneyRound r;
    std::string why;
    if (!toTheSavePath(j, why)) {
        std::fprintf(stderr, "journey: %s\n%s\n", why.c_str(), j.logTail().c_str());
        return r;
    }
    j.longestGapMs();
    const auto start = Clock::now();
    if (!j.click("updatesavepathConfirmbtn", 60000) || !j.waitShown("complete_body", 1800000).found) {
        std::fprintf(stderr, "journey: no completion page (shown: %s)\n%s\n", j.shownNames().c_str(),
                     j.logTail().c_str());
        return r;
    }
    r.seconds = seconds(start);
    r.longestHoldMs = j.longestGapMs();
    r.peakMiB = j.peakMemoryMiB();
    j.shot("download-complete");
    j.quit();
    if (!logFile.empty())
        testsupport::writeFile(logFile, j.logText());
    return r;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    std::int64_t mib = 512;
    int rounds = 3;
    std::string logFile;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--rounds" && i + 1 < argc)
            rounds = std::atoi(argv[++i]);
        else if (a == "--program-log" && i + 1 < argc)
            logFile = fs::absolute(argv[++i]).string();
        else
            mib = std::atoll(a.c_str());
    }
    const std::string work = fs::temp_directory_path().string() + "/orvando-journey-bench-" + std::to_string(::getpid());
    testsupport::enterSandbox(work + "/sandbox");
    setLogDirPath(QString::fromStdString(work + "/log"));
    InternetService::getInstance().setProbe([] { return true; });
    Package package;
    if (!makePackage(work + "/package", mib, package)) {
        std::fprintf(stderr, "the package cannot be made (zip)\n");
        fs::remove_all(work);
        return 1;
    }
    std::printf("package: %zu files, %.1f MiB of content in a split archive of %d volumes, and a plain file\n",
                package.members, bench::mib(static_cast<std::uint64_t>(package.contentBytes)), package.volumes);
    bench::SideBySide result;
    result.ours = "Orvando through its window";
    result.theirs = "download + archive services";
    bool dropped = true;
    double peakMiB = 0;
    int longestHold = -1;
    bool ok = true;
    for (int round = 0; round < rounds && ok; ++round) {
        {
            journey::Journey j("bench-journey");
            if (!j.ready() || !servePackage(package, j.dataFolder())) {
                std::fprintf(stderr, "journey not ready: %s\n", j.whyNotReady().c_str());
                ok = false;
                break;
            }
            double ours = -1, theirs = -1;
            for (int side = 0; side < 2; ++side) {
                dropped = bench::dropPageCache() && dropped;
                if ((side == 0) == (round % 2 == 0)) {
                    const JourneyRound r = journeyRound(j, logFile);
                    ours = r.seconds;
                    peakMiB = std::max(peakMiB, r.peakMiB);
                    longestHold = std::max(longestHold, r.longestHoldMs);
                } else {
                    theirs = servicesRound(package, j, work + "/services");
                }
            }
            std::printf("   round %d: program %.2f s, services %.2f s\n", round + 1, ours, theirs);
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
        const std::string title = "download + unpack of " + std::to_string(mib) + " MiB from the local update server"
                                  + (dropped ? ", page cache dropped before each side" : ", page cache NOT dropped");
        result.print(title.c_str());
        std::printf("   peak resident memory of Orvando during the journey: %.1f MiB\n", peakMiB);
        std::printf("   longest hold of its event loop from the save path to the completion page: %d ms\n",
                    longestHold);
    }
    fs::remove_all(work);
    return ok ? 0 : 1;
}
