// Unpacks a generated package of a few hundred files (compressible and
// random) with the archive service and with Info-ZIP's unzip, in alternating
// rounds with the page cache dropped before each side (when running as
// root), and the split set of the same package with the service. Prints
// min/median/max of each side and of the ratio service / unzip (lower is
// better), and the service's peak memory.
//
//   bench_unzip [size in MiB, default 320] [work folder, "" for a new one under TMPDIR] [rounds, default 5]
#include <QCoreApplication>
#include <QProcess>


#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstring>
#include <unistd.h>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <random>
#include <string>
#include <vector>

#include <zlib.h>

#include "bench/BenchSupport.h"
#include "bench/MapContent.h"
#include "events/HDownloadState.h"
#include "platform/archive/ArchiveService.h"
#include "server/api/VehicleInfo.h"

namespace fs = std::filesystem;

namespace {

bool run(const std::string& program, const QStringList& args, const std::string& cwd = {})
{
    QProcess p;
    if (!cwd.empty())
        p.setWorkingDirectory(QString::fromStdString(cwd));
    p.setStandardOutputFile(QProcess::nullDevice());
    p.start(QString::fromStdString(program), args);
    return p.waitForFinished(-1) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}

struct Waiter : IHPlatformListener {
    std::mutex mutex;
    std::condition_variable done;
    int result = 0;
    void onFileArchiveState(int& state, int&, std::uint64_t&, std::uint64_t&) override
    {
        if (state == ArchiveStateFinish)
            finish(state);
    }
    void onFileArchiveError(DownloadErrorInfo& error) override { finish(error.getState()); }
    void finish(int state)
    {
        std::lock_guard<std::mutex> lock(mutex);
        result = state;
        done.notify_all();
    }
    int wait()
    {
        std::unique_lock<std::mutex> lock(mutex);
        done.wait(lock, [this] { return result != 0; });
        const int r = result;
        result = 0;
        return r;
    }
};

double seconds(std::chrono::steady_clock::time_point since)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const std::int64_t totalMiB = argc > 1 ? std::atoll(argv[1]) : 320;
    const bool ownWork = argc <= 2 || argv[2][0] == '\0';
    fs::path work = !ownWork ? fs::absolute(argv[2])
                             : fs::temp_directory_path() / ("orvando-unzip-bench-" + std::to_string(::getpid()));
    fs::create_directories(work / "src");
    fs::create_directories(work / "pkg");
    fs::create_directories(work / "split");
    std::printf("work folder: %s, package content %lld MiB\n", work.c_str(), static_cast<long long>(totalMiB));

    const bench::Content content = bench::writePackageContent((work / "src").string(), totalMiB, [](unsigned i) {
        return "maps/region" + std::to_string(i % 5) + "/file" + std::to_string(i) + (i % 2 ? ".bin" : ".txt");
    });
    const std::vector<std::string>& names = content.names;
    const std::string& biggest = content.biggest;
    const std::int64_t biggestSize = content.biggestSize;
    const std::uint32_t biggestCrc = content.biggestCrc;
    QStringList files;
    for (const auto& n : names)
        files << QString::fromStdString(n);
    const std::string zip = (work / "pkg" / "pkg.zip").string();
    const std::string split = (work / "split" / "pkg.zip").string();
    if (!run("/usr/bin/zip", QStringList {"-q", QString::fromStdString(zip)} + files, (work / "src").string()) ||
        !run("/usr/bin/zip", QStringList {"-q", "-s", "64m", QString::fromStdString(split)} + files,
             (work / "src").string())) {
        std::fprintf(stderr, "zip failed\n");
        return 1;
    }
    std::printf("archive %.1f MiB; split set of %d volumes\n", fs::file_size(zip) / 1048576.0,
                static_cast<int>(std::distance(fs::directory_iterator(work / "split"), fs::directory_iterator())));

    // The INF entry names the biggest file, with its size and CRC, and the
    // archive's number of volumes.
    const int splitVolumes =
        static_cast<int>(std::distance(fs::directory_iterator(work / "split"), fs::directory_iterator()));
    auto infFor = [&](int volumes, INFFileData& data) {
        const std::string inf = "[HEADER]\r\nROOT_URL=https://127.0.0.1:1/pkg\r\nUPDATE_VERSION=1\r\nDESTDIR_MODEL=x\r\n[FILE1]\r\nAG_VER=1\r\nAG_FILENAME=" +
                                biggest + "\r\nAG_FILESIZE=" + std::to_string(biggestSize) +
                                "\r\nAG_FILECRC=" + std::to_string(biggestCrc) + "\r\nAG_ZIPNAME=pkg.zip\r\nAG_NUMSPAN=" +
                                std::to_string(volumes) + "\r\nAG_ZIPSIZE=0\r\nDEST_PATH=\"$DESTDIR_MODEL$\"\r\n";
        VehicleInfo vehicle;
        vehicle.commonInfoName = "CAR.inf";
        if (!data.parseINFText(inf, vehicle))
            return false;
        data.setDownloadSavePath((work / "nowhere").string());
        return true;
    };
    INFFileData data, splitData;
    if (!infFor(1, data) || !infFor(splitVolumes, splitData)) {
        std::fprintf(stderr, "INF not parsed\n");
        return 1;
    }

    const int rounds = argc > 3 ? std::atoi(argv[3]) : 5;
    std::printf("%zu files\n", names.size());
    Waiter waiter;
    ArchiveService service(&waiter);
    auto unpack = [&](const std::string& archive, const INFFileData& inf) {
        fs::remove_all(work / "out-service");
        const auto t = std::chrono::steady_clock::now();
        service.unZipArChivedFile(archive, (work / "out-service").string() + "/", inf, 0);
        const int state = waiter.wait();
        const double s = seconds(t);
        if (state != ArchiveStateFinish) {
            std::fprintf(stderr, "archive service failed: %d\n", state);
            std::exit(1);
        }
        return s;
    };
    bench::SideBySide one;
    one.ours = "archive service";
    one.theirs = "Info-ZIP unzip";
    std::vector<double> splitTimes;
    bool dropped = true;
    long servicePeak = 0;
    bench::resetPeak();
    const long peakBefore = bench::peakKiB();
    for (int round = 0; round < rounds; ++round) {
        double ours = 0, theirs = 0;
        for (int side = 0; side < 2; ++side) {
            if ((side == 0) == (round % 2 == 0)) {
                dropped = bench::dropPageCache() && dropped;
                bench::resetPeak();
                ours = unpack(zip, data);
                servicePeak = std::max(servicePeak, bench::peakKiB());
            } else {
                fs::remove_all(work / "out-unzip");
                dropped = bench::dropPageCache() && dropped;
                const auto t = std::chrono::steady_clock::now();
                if (!run("/usr/bin/unzip", {"-q", "-o", QString::fromStdString(zip), "-d",
                                            QString::fromStdString((work / "out-unzip").string())})) {
                    std::fprintf(stderr, "unzip failed\n");
                    return 1;
                }
                theirs = seconds(t);
            }
        }
        dropped = bench::dropPageCache() && dropped;
        bench::resetPeak();
        splitTimes.push_back(unpack(split, splitData));
        servicePeak = std::max(servicePeak, bench::peakKiB());
        std::printf("   round %d: service %.3f s, unzip %.3f s, service on the split set %.3f s\n", round + 1, ours,
                    theirs, splitTimes.back());
        one.add(ours, theirs);
    }
    const std::string title = std::to_string(names.size()) + " files, " + std::to_string(totalMiB) +
                              " MiB, one archive" +
                              (dropped ? ", page cache dropped before each side" : ", page cache NOT dropped");
    one.print(title.c_str());
    const bench::Figures sf = bench::figuresOf(splitTimes);
    std::printf("   archive service on the split set: min %.3f  median %.3f  max %.3f s\n", sf.min, sf.median,
                sf.max);
    std::printf("   peak memory (VmHWM) while unpacking: %.1f MiB (%.1f MiB before)\n", servicePeak / 1024.0,
                peakBefore / 1024.0);
    if (ownWork)
        fs::remove_all(work);
    return 0;
}
