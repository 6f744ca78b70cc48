// Downloads a generated package set (8 files, 512 MiB by default) from nginx
// on loopback with the download service, then the same files with curl
// (parallel, one transfer per file), and prints MiB/s of both and the
// service's peak memory (VmHWM).
//
//   bench_download [size in MiB, default 512] [disk type, default 1: one thread per core]
#include <QCoreApplication>
#include <QDir>
#include <QProcess>
#include <QTemporaryDir>

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <fstream>
#include <mutex>
#include <string>
#include <vector>

#include "foundation/Deployment.h"
#include "foundation/Log.h"
#include "platform/HDownloadState.h"
#include "platform/IHPlatformListener.h"
#include "server/api/InternetService.h"
#include "server/api/VehicleInfo.h"
#include "server/download/DownloadService.h"
#include "tests/server/download/support/NginxServer.h"
#include "tests/server/download/support/PackageMaker.h"

namespace {

using Clock = std::chrono::steady_clock;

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

long peakKiB()
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmHWM:", 0) == 0)
            return std::stol(line.substr(6));
    return -1;
}

double seconds(Clock::time_point start) { return std::chrono::duration<double>(Clock::now() - start).count(); }

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const long long totalMiB = argc > 1 ? std::atoll(argv[1]) : 512;
    int diskType = argc > 2 ? std::atoi(argv[2]) : 1;
    if (!NginxServer::available()) {
        std::fprintf(stderr, "nginx is not installed\n");
        return 1;
    }
    QTemporaryDir work;
    const std::string dir = work.path().toStdString();
    const std::string root = dir + "/www";
    std::vector<packagemaker::PlainFile> files;
    for (int i = 0; i < 8; ++i)
        files.push_back(packagemaker::writeRandomFile(root, "part" + std::to_string(i) + ".bin",
                                                      (totalMiB << 20) / 8, 100 + i));
    NginxServer nginx;
    std::string error;
    QDir().mkpath(QString::fromStdString(dir + "/nginx"));
    if (!nginx.start(dir + "/nginx", root, "1m", error)) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return 1;
    }
    deployment::setValue("AllowPlainHttp", "true");
    InternetService::getInstance().setProbe([] { return true; });
    const long baseKiB = peakKiB();

    // The download service.
    double serviceSeconds = 0;
    {
        DoneListener listener;
        DownloadHost host;
        host.showScene = [](int scene) {
            std::fprintf(stderr, "the service asks for scene %d (disk space)\n", scene);
            std::exit(1);
        };
        // The end is seen on the state loop's tick: a short tick keeps it
        // from rounding the measured time up.
        DownloadTimings timings;
        timings.tickMs = 20;
        DownloadService service(&listener, host, timings);
        VehicleInfo vehicle;
        vehicle.commonInfoName = "BENCH.inf";
        if (!service.requestINFFileParser(packagemaker::infText(nginx.origin(), files), vehicle))
            return 1;
        service.setDownloadSavePath(dir + "/service");
        const auto start = Clock::now();
        service.startDownloadThreadFunction(diskType);
        if (!listener.wait())
            return 1;
        serviceSeconds = seconds(start);
    }
    const long serviceKiB = peakKiB();

    // curl: all files at once, one transfer each.
    QDir().mkpath(QString::fromStdString(dir + "/curl"));
    QStringList args{"--silent", "--fail", "--parallel", "--parallel-max", "8"};
    for (const auto& f : files)
        args << "-o" << QString::fromStdString(dir + "/curl/" + f.name)
             << QString::fromStdString(nginx.origin() + "/DATA/" + f.name);
    const auto curlStart = Clock::now();
    QProcess curl;
    curl.start("curl", args);
    if (!curl.waitForFinished(-1) || curl.exitCode() != 0) {
        std::fprintf(stderr, "curl failed\n");
        return 1;
    }
    const double curlSeconds = seconds(curlStart);

    const double mib = static_cast<double>(totalMiB);
    std::printf("package: 8 files, %lld MiB, nginx on loopback, download threads for disk type %d, tick 20 ms\n",
                totalMiB, diskType);
    std::printf("download service: %.2f s, %.1f MiB/s\n", serviceSeconds, mib / serviceSeconds);
    std::printf("curl --parallel:  %.2f s, %.1f MiB/s\n", curlSeconds, mib / curlSeconds);
    std::printf("ratio service/curl: %.2f\n", curlSeconds / serviceSeconds);
    std::printf("peak memory (VmHWM): %.1f MiB before, %.1f MiB after the service's download\n", baseKiB / 1024.0,
                serviceKiB / 1024.0);
    return 0;
}
