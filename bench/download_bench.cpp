// Downloads generated package files from nginx on loopback as a user's run
// of the program does, and the same files with one curl process per file
// writing to the same disk, in alternating rounds (the page cache dropped
// before each side when running as root). Both sides are timed the same
// way, from the start of their processes to their end: for the program,
// bench_download_driver, which starts as Orvando starts (the process, Qt,
// the log), fetches and parses the vehicle's description, downloads the
// package with the product's timings and checks every file on disk; for
// curl, the processes started at once until the last one ended. Prints
// min/median/max of both sides and of the ratio program / curl (lower is
// better), of the processor time (user and system) each side's processes
// took and its ratio, the program's peak memory next to the limit it must
// stay under whatever the package, and the machine's load averages before
// and after the rounds. A reading that fails is named and the benchmark
// exits 1.
//
// Every case is measured twice: on the machine as it is, then with the
// machine loaded by one busy-loop process per core (started before the
// rounds, killed after them), as a user's other work would load it.
//
//   bench_download [MiB per file] [files] [rounds, default 5] [https]
//
// Without sizes it measures 8 x 64 MiB, 8 x 256 MiB, 8 x 4 KiB, 1 x 1024
// MiB and, for the memory of more transfers than workers, two 64 MiB files
// per core, over http and over https (a test CA that both sides trust).
// With sizes (MiB, or KiB with a "k" after the number), "https" as a fourth
// argument serves them over https.
#include <QCoreApplication>
#include <QDir>
#include <QProcess>
#include <QTemporaryDir>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "bench/BenchSupport.h"
#include "foundation/Deployment.h"
#include "foundation/Log.h"
#include "server/api/InternetService.h"
#include "testsupport/NginxServer.h"
#include "testsupport/PackageMaker.h"
#include "tools/update-server/harness/LocalUpdateServer.h"

namespace {

using Clock = std::chrono::steady_clock;

// The most the download may hold in memory, whatever the package.
constexpr double kMemoryLimitMiB = 64.0;

double seconds(Clock::time_point start) { return std::chrono::duration<double>(Clock::now() - start).count(); }

struct Scenario {
    std::string dir;
    const NginxServer& nginx;
    const std::vector<packagemaker::PlainFile>& files;
    std::string caFile; // what curl trusts over https; empty over http
};

// One run of the driver program, from its start to its end; -1 (and why)
// on failure. `peakKiB` is the program's peak memory.
double programRound(const Scenario& s, long& peakKiB, double& cpuSeconds)
{
    const std::string target = s.dir + "/service";
    std::filesystem::remove_all(target);
    QProcess program;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("QT_QPA_PLATFORM", "offscreen");
    program.setProcessEnvironment(environment);
    QStringList arguments{QString::fromStdString(s.nginx.origin() + "/inf/BENCH.inf"), QString::fromStdString(target),
                          QString::fromStdString(s.dir + "/log")};
    if (!s.caFile.empty())
        arguments << QString::fromStdString(s.caFile);
    const double cpuBefore = bench::endedChildrenCpuSeconds();
    const auto start = Clock::now();
    program.start(ORVANDO_DOWNLOAD_DRIVER, arguments);
    const bool ended = program.waitForFinished(-1);
    const double elapsed = seconds(start);
    cpuSeconds = bench::endedChildrenCpuSeconds() - cpuBefore;
    const QByteArray output = program.readAllStandardOutput();
    if (!ended || program.exitStatus() != QProcess::NormalExit || program.exitCode() != 0) {
        std::fprintf(stderr, "reading failed: the program ended with %d: %s\n", program.exitCode(),
                     program.readAllStandardError().constData());
        return -1;
    }
    const int at = output.indexOf("peak KiB ");
    peakKiB = at >= 0 ? output.mid(at + 9).trimmed().toLong() : -1;
    return elapsed;
}

// One curl process per file, all at once, each writing its file; -1 on failure.
double curlRound(const Scenario& s, double& cpuSeconds)
{
    const std::string target = s.dir + "/curl";
    std::filesystem::remove_all(target);
    QDir().mkpath(QString::fromStdString(target));
    std::vector<std::unique_ptr<QProcess>> curls;
    const double cpuBefore = bench::endedChildrenCpuSeconds();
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
    cpuSeconds = bench::endedChildrenCpuSeconds() - cpuBefore;
    if (!ok)
        std::fprintf(stderr, "reading failed: a curl process failed\n");
    return ok ? elapsed : -1;
}

// How the machine is while a case's rounds run.
enum class Machine { AsItIs, Loaded };

// The rounds of one case on the machine as `machine` says; false when a
// reading failed.
bool rounds(const Scenario& scenario, const std::string& title, int count, Machine machine)
{
    bench::SideBySide wall, cpu;
    wall.ours = cpu.ours = "program (start to files on disk)";
    wall.theirs = cpu.theirs = scenario.files.size() == 1 ? "curl" : std::to_string(scenario.files.size()) + " curl processes";
    cpu.unit = "s cpu";
    bool dropped = true;
    const std::string loadBefore = bench::loadAverages();
    long programKiB = 0;
    std::unique_ptr<bench::BusyLoops> load;
    if (machine == Machine::Loaded)
        load = std::make_unique<bench::BusyLoops>(bench::cores());
    for (int round = 0; round < count; ++round) {
        double ours = 0, theirs = 0, oursCpu = 0, theirsCpu = 0;
        // Alternate who goes first, so that neither always meets a warmer disk.
        for (int side = 0; side < 2; ++side) {
            dropped = bench::dropPageCache() && dropped;
            if ((side == 0) == (round % 2 == 0)) {
                long peak = -1;
                ours = programRound(scenario, peak, oursCpu);
                programKiB = std::max(programKiB, peak);
            } else {
                theirs = curlRound(scenario, theirsCpu);
            }
        }
        if (ours < 0 || theirs < 0)
            return false;
        std::printf("   round %d: program %.3f s (%.2f s cpu), curl %.3f s (%.2f s cpu)\n", round + 1, ours, oursCpu,
                    theirs, theirsCpu);
        wall.add(ours, theirs);
        cpu.add(oursCpu, theirsCpu);
    }
    const std::string loadAfter = bench::loadAverages();
    const std::size_t loops = load ? load->count() : 0;
    load.reset();
    const std::string how = machine == Machine::Loaded
        ? ", machine loaded by " + std::to_string(loops) + " busy-loop processes (one per core)"
        : ", machine as it is";
    wall.print((title + how + (dropped ? ", page cache dropped before each side" : ", page cache NOT dropped (not root)"))
                   .c_str());
    cpu.print("the processor time (user + system) of the same rounds' processes");
    std::printf("   load average (1, 5, 15 min) before the rounds %s, after them %s\n", loadBefore.c_str(),
                loadAfter.c_str());
    const double peakMiB = programKiB / 1024.0;
    std::printf("   peak memory (VmHWM) of the program's rounds: %.1f MiB of at most %.0f MiB (%s)\n", peakMiB,
                kMemoryLimitMiB, peakMiB < kMemoryLimitMiB ? "within" : "OVER");
    std::fflush(stdout);
    return true;
}

// One case: `fileCount` files of `fileKiB` KiB each, on the machine as it
// is and then loaded.
bool measure(const std::string& root, long long fileKiB, int fileCount, int count, bool https = false)
{
    QTemporaryDir work(QString::fromStdString(root + "/dl-XXXXXX"));
    const std::string dir = work.path().toStdString();
    std::vector<packagemaker::PlainFile> files;
    for (int i = 0; i < fileCount; ++i)
        files.push_back(packagemaker::writeRandomFile(dir + "/www", "part" + std::to_string(i) + ".bin",
                                                      fileKiB << 10, 100 + i));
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
    QDir().mkpath(QString::fromStdString(dir + "/www/inf"));
    std::ofstream(dir + "/www/inf/BENCH.inf", std::ios::binary) << packagemaker::infText(nginx.origin(), files);
    const Scenario scenario{dir, nginx, files, certificates.caFile};
    const std::string size = fileKiB % 1024 == 0 ? std::to_string(fileKiB >> 10) + " MiB" : std::to_string(fileKiB) + " KiB";
    const std::string title = std::to_string(fileCount) + " x " + size + " from nginx on loopback"
                              + (https ? " over https" : "");
    return rounds(scenario, title, count, Machine::AsItIs) && rounds(scenario, title, count, Machine::Loaded);
}

// "64" is 64 MiB, "4k" 4 KiB; in KiB.
long long kibOf(const std::string& text)
{
    const long long n = std::atoll(text.c_str());
    return !text.empty() && (text.back() == 'k' || text.back() == 'K') ? n : n << 10;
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
    const int count = argc > 3 ? std::atoi(argv[3]) : 5;
    if (argc > 2)
        return measure(root, kibOf(argv[1]), std::atoi(argv[2]), count, argc > 4 && std::string(argv[4]) == "https") ? 0
                                                                                                                   : 1;
    const int manyFiles = 2 * static_cast<int>(bench::cores());
    const bool ok = measure(root, 64 << 10, 8, count) && measure(root, 64 << 10, 8, count, true)
        && measure(root, 256 << 10, 8, count) && measure(root, 4, 8, count) && measure(root, 1024 << 10, 1, count)
        && measure(root, 64 << 10, manyFiles, count) && measure(root, 64 << 10, manyFiles, count, true);
    return ok ? 0 : 1;
}
