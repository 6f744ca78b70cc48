// Downloads generated package files from nginx on loopback with the download
// service, and the same files with one curl process per file writing to the
// same disk, in alternating rounds (the page cache dropped before each when
// running as root). Prints min/median/max of both sides and of the ratio
// service / curl (lower is better), the service's peak memory, and the
// machine's load averages before and after the rounds. The service's memory
// is printed next to the limit it must stay under whatever the package.
//
//   bench_download [MiB per file] [files] [rounds, default 5] [https]
//
// Without sizes it measures 8 x 64 MiB, 1 x 1024 MiB and, for the memory of
// more transfers than workers, two 64 MiB files per core, over http and
// over https (a test CA that both sides trust). With sizes, "https" as a
// fourth argument serves them over https.
#include <QCoreApplication>
#include <QDir>
#include <QProcess>
#include <QTemporaryDir>

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "bench/BenchSupport.h"
#include "foundation/Deployment.h"
#include "foundation/Log.h"
#include "events/HDownloadState.h"
#include "events/IHPlatformListener.h"
#include "server/api/InternetService.h"
#include "server/api/VehicleInfo.h"
#include "server/download/DownloadService.h"
#include "tests/server/download/support/NginxServer.h"
#include "tests/server/download/support/PackageMaker.h"
#include "tools/update-server/harness/LocalUpdateServer.h"

namespace {

using Clock = std::chrono::steady_clock;

// The most the download may hold in memory, whatever the package.
constexpr double kMemoryLimitMiB = 64.0;

class DoneListener : public IHPlatformListener {
public:
    void onDownloadState(int& state, std::uint64_t, std::uint64_t, float, int, int) override
    {
        if (state == UpdateStateAllDownloadComplete)
            finish(true);
    }
    void onDownloadError(DownloadErrorInfo& error) override
    {
        std::fprintf(stderr, "download error %d %s %s\n", error.getState(), error.getDetail().c_str(),
                     error.getFileName().c_str());
        finish(false);
    }
    bool wait()
    {
        std::unique_lock<std::mutex> lock(mMutex);
        mChanged.wait(lock, [this] { return mDone; });
        return mOk;
    }

private:
    void finish(bool ok)
    {
        std::lock_guard<std::mutex> lock(mMutex);
        if (!mDone) {
            mDone = true;
            mOk = ok;
        }
        mChanged.notify_all();
    }
    std::mutex mMutex;
    std::condition_variable mChanged;
    bool mDone = false;
    bool mOk = false;
};

double seconds(Clock::time_point start) { return std::chrono::duration<double>(Clock::now() - start).count(); }

// The machine's load averages (1, 5 and 15 minutes), as the figures of a
// shared machine depend on them.
std::string loadAverages()
{
    std::ifstream file("/proc/loadavg");
    std::string one, five, fifteen;
    if (!(file >> one >> five >> fifteen))
        return "unknown";
    return one + " " + five + " " + fifteen;
}

struct Scenario {
    std::string dir;
    const NginxServer& nginx;
    const std::vector<packagemaker::PlainFile>& files;
    std::string caFile; // what curl trusts over https; empty over http
};

// One download by the service with the product's timings (a 1 s tick),
// from the start request to "all downloaded"; -1 on failure.
double serviceRound(const Scenario& s)
{
    const std::string target = s.dir + "/service";
    std::filesystem::remove_all(target);
    DoneListener listener;
    DownloadHost host;
    host.showScene = [](int scene) {
        std::fprintf(stderr, "the service asks for scene %d (disk space)\n", scene);
        std::exit(1);
    };
    DownloadService service(&listener, host);
    VehicleInfo vehicle;
    vehicle.commonInfoName = "BENCH.inf";
    if (!service.requestINFFileParser(packagemaker::infText(s.nginx.origin(), s.files), vehicle))
        return -1;
    service.setDownloadSavePath(target);
    int diskType = 1; // a disk that takes one thread per core
    const auto start = Clock::now();
    service.startDownloadThreadFunction(diskType);
    if (!listener.wait())
        return -1;
    return seconds(start);
}

// One curl process per file, all at once, each writing its file; -1 on failure.
double curlRound(const Scenario& s)
{
    const std::string target = s.dir + "/curl";
    std::filesystem::remove_all(target);
    QDir().mkpath(QString::fromStdString(target));
    std::vector<std::unique_ptr<QProcess>> curls;
    const auto start = Clock::now();
    QStringList trust;
    if (!s.caFile.empty())
        trust << "--cacert" << QString::fromStdString(s.caFile);
    for (const auto& f : s.files) {
        auto curl = std::make_unique<QProcess>();
        curl->start("curl", QStringList{"--silent", "--fail"} + trust
                                + QStringList{"-o", QString::fromStdString(target + "/" + f.name),
                                              QString::fromStdString(s.nginx.origin() + "/DATA/" + f.name)});
        curls.push_back(std::move(curl));
    }
    bool ok = true;
    for (auto& curl : curls)
        ok = curl->waitForFinished(-1) && curl->exitStatus() == QProcess::NormalExit && curl->exitCode() == 0 && ok;
    const double elapsed = seconds(start);
    if (!ok)
        std::fprintf(stderr, "curl failed\n");
    return ok ? elapsed : -1;
}

bool measure(const std::string& root, long long fileMiB, int fileCount, int rounds, bool https = false)
{
    QTemporaryDir work(QString::fromStdString(root + "/dl-XXXXXX"));
    const std::string dir = work.path().toStdString();
    std::vector<packagemaker::PlainFile> files;
    for (int i = 0; i < fileCount; ++i)
        files.push_back(packagemaker::writeRandomFile(dir + "/www", "part" + std::to_string(i) + ".bin",
                                                      fileMiB << 20, 100 + i));
    NginxServer nginx;
    std::string error;
    updateserver::TestCertificates certificates;
    if (https) {
        if (!updateserver::makeTestCertificates(dir + "/tls", certificates, error)) {
            std::fprintf(stderr, "%s\n", error.c_str());
            return false;
        }
        nginx.serveTls(certificates.certFile, certificates.keyFile);
    }
    // The service trusts the test CA besides the system's (none over http).
    deployment::setValue("CaFile", certificates.caFile);
    QDir().mkpath(QString::fromStdString(dir + "/nginx"));
    if (!nginx.start(dir + "/nginx", dir + "/www", "1m", error)) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return false;
    }
    const Scenario scenario{dir, nginx, files, certificates.caFile};
    bench::SideBySide result;
    result.ours = "download service";
    result.theirs = fileCount == 1 ? "curl" : std::to_string(fileCount) + " curl processes";
    bool dropped = true;
    const std::string loadBefore = loadAverages();
    bench::resetPeak();
    const long baseKiB = bench::peakKiB();
    long serviceKiB = 0, growthKiB = 0;
    for (int round = 0; round < rounds; ++round) {
        double ours = 0, theirs = 0;
        // Alternate who goes first, so that neither always meets a warmer disk.
        for (int side = 0; side < 2; ++side) {
            dropped = bench::dropPageCache() && dropped;
            if ((side == 0) == (round % 2 == 0)) {
                bench::resetPeak();
                const long before = bench::residentKiB();
                ours = serviceRound(scenario);
                serviceKiB = std::max(serviceKiB, bench::peakKiB());
                growthKiB = std::max(growthKiB, bench::peakKiB() - before);
            } else {
                theirs = curlRound(scenario);
            }
        }
        if (ours < 0 || theirs < 0)
            return false;
        std::printf("   round %d: service %.3f s, curl %.3f s\n", round + 1, ours, theirs);
        result.add(ours, theirs);
    }
    const std::string title = std::to_string(fileCount) + " x " + std::to_string(fileMiB) + " MiB from nginx on loopback"
                              + (https ? " over https" : "") + (dropped ? ", page cache dropped before each side"
                                                                       : ", page cache NOT dropped (not root)");
    result.print(title.c_str());
    std::printf("   load average before the rounds %s, after them %s\n", loadBefore.c_str(), loadAverages().c_str());
    const double peakMiB = serviceKiB / 1024.0;
    std::printf("   peak memory (VmHWM) of the service's rounds: %.1f MiB of at most %.0f MiB (%s), at most %.1f MiB "
                "above the resident size before its round (%.1f MiB before the first)\n",
                peakMiB, kMemoryLimitMiB, peakMiB < kMemoryLimitMiB ? "within" : "OVER", growthKiB / 1024.0,
                baseKiB / 1024.0);
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (!NginxServer::available()) {
        std::fprintf(stderr, "nginx is not installed\n");
        return 1;
    }
    const std::string root = std::filesystem::temp_directory_path().string();
    setLogDirPath(QString::fromStdString(root + "/orvando-download-bench-log"));
    deployment::setValue("AllowPlainHttp", "true");
    InternetService::getInstance().setProbe([] { return true; });
    const int rounds = argc > 3 ? std::atoi(argv[3]) : 5;
    if (argc > 2)
        return measure(root, std::atoll(argv[1]), std::atoi(argv[2]), rounds, argc > 4 && std::string(argv[4]) == "https")
            ? 0
            : 1;
    const int manyFiles = 2 * static_cast<int>(bench::cores());
    const bool ok = measure(root, 64, 8, rounds) && measure(root, 1024, 1, rounds)
        && measure(root, 64, manyFiles, rounds) && measure(root, 64, manyFiles, rounds, true);
    return ok ? 0 : 1;
}
