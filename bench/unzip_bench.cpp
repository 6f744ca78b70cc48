// Unpacks a generated package with the archive service and with two
// reference tools, Info-ZIP's unzip and libarchive's bsdtar, in alternating
// rounds with the page cache dropped before each side, and the split set of
// the same package with the service and with the references a split set
// takes: "zip -s 0" joining the volumes and then unzip, and the volumes
// concatenated into bsdtar. Every side's output is compared with the
// source, file by file. Prints min/median/max of each side and of the
// ratios service / reference (lower is better), the processor time of each
// side, the service's peak memory (and how far it rose above the resident
// size before the unpacking: the bench's own lists grow with the count too)
// and the machine's load. A memory figure that must hold whatever the count
// is read with many files, 100000 say.
//
//   bench_unzip [size in MiB, default 320] [work folder, "" for a new one under TMPDIR] [rounds, default 5]
//               [files: 0 (default) a map-like mix of a few hundred, N that many small files]
//
// A reading that fails (a side that fails, an output that differs from
// the source, a page cache that cannot be dropped) is said and ends the
// program with a non-zero status.
#include <QCoreApplication>
#include <QProcess>

#include <sys/resource.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <mutex>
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

[[noreturn]] void fail(const std::string& what)
{
    std::fprintf(stderr, "reading failed: %s\n", what.c_str());
    std::exit(1);
}

bool run(const std::string& program, const QStringList& args, const std::string& cwd = {},
         const std::string& inputFrom = {})
{
    QProcess p;
    if (!cwd.empty())
        p.setWorkingDirectory(QString::fromStdString(cwd));
    if (!inputFrom.empty())
        p.setStandardInputFile(QString::fromStdString(inputFrom));
    p.setStandardOutputFile(QProcess::nullDevice());
    p.start(QString::fromStdString(program), args);
    return p.waitForFinished(-1) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}

// A shell pipeline (the volumes concatenated into bsdtar).
bool shell(const std::string& command)
{
    return run("/bin/sh", {"-c", QString::fromStdString(command)});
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

double cpuSeconds(int who)
{
    rusage usage {};
    ::getrusage(who, &usage);
    return static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
           static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

std::string loadAverage()
{
    std::ifstream in("/proc/loadavg");
    double one = 0, five = 0, fifteen = 0;
    in >> one >> five >> fifteen;
    char text[64];
    std::snprintf(text, sizeof text, "%.2f %.2f %.2f", one, five, fifteen);
    return text;
}

std::uint32_t crcOfFile(const fs::path& path, std::int64_t& size)
{
    std::ifstream in(path, std::ios::binary);
    std::vector<char> buffer(1 << 20);
    uLong crc = crc32(0L, Z_NULL, 0);
    size = 0;
    while (in) {
        in.read(buffer.data(), static_cast<std::streamsize>(buffer.size()));
        const std::streamsize n = in.gcount();
        crc = crc32(crc, reinterpret_cast<const Bytef*>(buffer.data()), static_cast<uInt>(n));
        size += n;
    }
    return static_cast<std::uint32_t>(crc);
}

// The output below `out` holds exactly the source's files with their bytes.
void checkOutput(const std::string& side, const fs::path& out, const bench::Content& content,
                 const std::vector<std::int64_t>& sizes)
{
    std::size_t files = 0;
    for (const auto& entry : fs::recursive_directory_iterator(out))
        if (entry.is_regular_file())
            ++files;
    if (files != content.names.size())
        fail(side + " wrote " + std::to_string(files) + " files, the source has " +
             std::to_string(content.names.size()));
    for (std::size_t i = 0; i < content.names.size(); ++i) {
        std::int64_t size = 0;
        const std::uint32_t crc = crcOfFile(out / content.names[i], size);
        if (size != sizes[i] || crc != content.crcs[i])
            fail(side + ": " + content.names[i] + " differs from the source");
    }
}

// One side of the comparison: its name and how it unpacks into a folder.
struct Side {
    std::string name;
    std::function<bool(const fs::path& out)> unpack;
    bool ours = false;
    std::vector<double> times;
    std::vector<double> cpu;
};

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const std::int64_t totalMiB = argc > 1 ? std::atoll(argv[1]) : 320;
    const bool ownWork = argc <= 2 || argv[2][0] == '\0';
    const int rounds = argc > 3 ? std::atoi(argv[3]) : 5;
    const unsigned smallFiles = argc > 4 ? static_cast<unsigned>(std::atoi(argv[4])) : 0;
    if (rounds < 1)
        fail("at least one round");
    fs::path work = !ownWork ? fs::absolute(argv[2])
                             : fs::temp_directory_path() / ("orvando-unzip-bench-" + std::to_string(::getpid()));
    fs::remove_all(work);
    fs::create_directories(work / "src");
    fs::create_directories(work / "pkg");
    fs::create_directories(work / "split");
    std::printf("work folder: %s, load %s\n", work.c_str(), loadAverage().c_str());

    // The content: the map-like mix, or many small files of 512 bytes to
    // 12 KiB (text and random alternately) in five folders.
    bench::Content content;
    if (smallFiles == 0) {
        content = bench::writePackageContent((work / "src").string(), totalMiB, [](unsigned i) {
            return "maps/region" + std::to_string(i % 5) + "/file" + std::to_string(i) + (i % 2 ? ".bin" : ".txt");
        });
    } else {
        for (unsigned i = 0; i < smallFiles; ++i) {
            const std::string name =
                "maps/region" + std::to_string(i % 5) + "/tile" + std::to_string(i) + (i % 2 ? ".bin" : ".txt");
            fs::create_directories((work / "src" / name).parent_path());
            const std::int64_t size = 512 + (i * 2654435761u) % (12 * 1024 - 512);
            const std::uint32_t crc = bench::writeContent((work / "src" / name).string(), size, i % 2 == 1, i);
            if (size > content.biggestSize) {
                content.biggestSize = size;
                content.biggest = name;
                content.biggestCrc = crc;
            }
            content.names.push_back(name);
            content.crcs.push_back(crc);
            content.bytes += size;
        }
    }
    std::vector<std::int64_t> sizes;
    for (const auto& n : content.names)
        sizes.push_back(static_cast<std::int64_t>(fs::file_size(work / "src" / n)));
    // The names go to zip on its standard input: a long list does not fit a command line.
    const std::string list = (work / "names.txt").string();
    {
        std::ofstream names(list);
        for (const auto& n : content.names)
            names << n << '\n';
    }
    const std::string zip = (work / "pkg" / "pkg.zip").string();
    const std::string split = (work / "split" / "pkg.zip").string();
    if (!run("/usr/bin/zip", {"-q", QString::fromStdString(zip), "-@"}, (work / "src").string(), list) ||
        !run("/usr/bin/zip", {"-q", "-s", "64m", QString::fromStdString(split), "-@"}, (work / "src").string(), list))
        fail("zip could not make the archives");
    std::vector<std::string> volumes;
    for (const auto& entry : fs::directory_iterator(work / "split"))
        volumes.push_back(entry.path().string());
    std::sort(volumes.begin(), volumes.end(), [&](const std::string& a, const std::string& b) {
        // name.z01 ... name.zNN, then name.zip
        return (a == split ? "~" : a) < (b == split ? "~" : b);
    });
    const int splitVolumes = static_cast<int>(volumes.size());
    std::string concatenated;
    for (const auto& v : volumes)
        concatenated += " '" + v + "'";
    std::printf("%zu files, %.1f MiB; archive %.1f MiB; split set of %d volumes\n", content.names.size(),
                bench::mib(static_cast<std::uint64_t>(content.bytes)), bench::mib(fs::file_size(zip)), splitVolumes);

    // The INF entry names the biggest file, with its size and CRC, and the
    // archive's number of volumes.
    auto infFor = [&](int count, INFFileData& data) {
        const std::string inf = "[HEADER]\r\nROOT_URL=https://127.0.0.1:1/pkg\r\nUPDATE_VERSION=1\r\nDESTDIR_MODEL=x\r\n[FILE1]\r\nAG_VER=1\r\nAG_FILENAME=" +
                                content.biggest + "\r\nAG_FILESIZE=" + std::to_string(content.biggestSize) +
                                "\r\nAG_FILECRC=" + std::to_string(content.biggestCrc) +
                                "\r\nAG_ZIPNAME=pkg.zip\r\nAG_NUMSPAN=" + std::to_string(count) +
                                "\r\nAG_ZIPSIZE=0\r\nDEST_PATH=\"$DESTDIR_MODEL$\"\r\n";
        VehicleInfo vehicle;
        vehicle.commonInfoName = "CAR.inf";
        if (!data.parseINFText(inf, vehicle))
            return false;
        data.setDownloadSavePath((work / "nowhere").string());
        return true;
    };
    INFFileData data, splitData;
    if (!infFor(1, data) || !infFor(splitVolumes, splitData))
        fail("INF not parsed");

    Waiter waiter;
    ArchiveService service(&waiter);
    auto unpack = [&](const std::string& archive, const INFFileData& inf, const fs::path& out) {
        service.unZipArChivedFile(archive, out.string() + "/", inf, 0);
        const int state = waiter.wait();
        if (state != ArchiveStateFinish)
            std::fprintf(stderr, "archive service: state %d\n", state);
        return state == ArchiveStateFinish;
    };
    const std::string joined = (work / "joined.zip").string();
    std::vector<Side> one = {
        {"archive service", [&](const fs::path& out) { return unpack(zip, data, out); }, true, {}, {}},
        {"Info-ZIP unzip",
         [&](const fs::path& out) {
             return run("/usr/bin/unzip", {"-q", "-o", QString::fromStdString(zip), "-d",
                                           QString::fromStdString(out.string())});
         }, false, {}, {}},
        {"bsdtar",
         [&](const fs::path& out) {
             fs::create_directories(out);
             return run("/usr/bin/bsdtar", {"-xf", QString::fromStdString(zip), "-C",
                                            QString::fromStdString(out.string())});
         }, false, {}, {}},
    };
    std::vector<Side> spanned = {
        {"archive service, split set", [&](const fs::path& out) { return unpack(split, splitData, out); }, true, {}, {}},
        {"zip -s 0, then unzip",
         [&](const fs::path& out) {
             fs::remove(joined);
             return run("/usr/bin/zip", {"-q", "-s", "0", QString::fromStdString(split), "--out",
                                         QString::fromStdString(joined)}) &&
                    run("/usr/bin/unzip", {"-q", "-o", QString::fromStdString(joined), "-d",
                                           QString::fromStdString(out.string())});
         }, false, {}, {}},
        {"volumes concatenated into bsdtar",
         [&](const fs::path& out) {
             fs::create_directories(out);
             return shell("cat" + concatenated + " | /usr/bin/bsdtar -xf - -C '" + out.string() + "'");
         }, false, {}, {}},
    };

    long servicePeak = 0;
    long serviceGrowth = 0;
    bench::resetPeak();
    const long peakBefore = bench::peakKiB();
    auto measure = [&](Side& side, int round) {
        const fs::path out = work / "out";
        fs::remove_all(out);
        fs::remove(joined);
        if (!bench::dropPageCache())
            fail("the page cache cannot be dropped (run as root)");
        if (side.ours)
            bench::resetPeak();
        const long residentBefore = bench::residentKiB();
        const double cpuBefore = cpuSeconds(side.ours ? RUSAGE_SELF : RUSAGE_CHILDREN);
        const auto t = std::chrono::steady_clock::now();
        if (!side.unpack(out))
            fail(side.name + " failed in round " + std::to_string(round + 1));
        side.times.push_back(seconds(t));
        side.cpu.push_back(cpuSeconds(side.ours ? RUSAGE_SELF : RUSAGE_CHILDREN) - cpuBefore);
        if (side.ours) {
            servicePeak = std::max(servicePeak, bench::peakKiB());
            serviceGrowth = std::max(serviceGrowth, bench::peakKiB() - residentBefore);
        }
        checkOutput(side.name, out, content, sizes);
    };
    std::vector<std::string> loads;
    for (int round = 0; round < rounds; ++round) {
        loads.push_back(loadAverage());
        // The order of the sides turns from round to round.
        for (std::vector<Side>* group : {&one, &spanned})
            for (std::size_t k = 0; k < group->size(); ++k)
                measure((*group)[(k + static_cast<std::size_t>(round)) % group->size()], round);
        std::printf("   round %d (load %s):", round + 1, loads.back().c_str());
        for (std::vector<Side>* group : {&one, &spanned})
            for (const Side& side : *group)
                std::printf(" %s %.3f s,", side.name.c_str(), side.times.back());
        std::printf("\n");
        std::fflush(stdout);
    }
    fs::remove_all(work / "out");
    fs::remove(joined);

    const std::string what = std::to_string(content.names.size()) + " files, " +
                             std::to_string(static_cast<long long>(bench::mib(static_cast<std::uint64_t>(content.bytes)))) +
                             " MiB, page cache dropped before each side";
    for (std::vector<Side>* group : {&one, &spanned}) {
        const Side& ours = group->front();
        for (std::size_t k = 1; k < group->size(); ++k) {
            bench::SideBySide pair;
            pair.ours = ours.name;
            pair.theirs = (*group)[k].name;
            for (std::size_t r = 0; r < ours.times.size(); ++r)
                pair.add(ours.times[r], (*group)[k].times[r]);
            pair.print((what + (group == &one ? ", one archive" : ", split set")).c_str());
        }
        for (const Side& side : *group) {
            const bench::Figures cpu = bench::figuresOf(side.cpu);
            std::printf("   processor time of %-32s min %.3f  median %.3f  max %.3f s\n", side.name.c_str(), cpu.min,
                        cpu.median, cpu.max);
        }
    }
    std::printf("   peak memory (VmHWM) while unpacking: %.1f MiB (%.1f MiB before), at most %.1f MiB above the "
                "resident size before its unpacking\n",
                servicePeak / 1024.0, peakBefore / 1024.0, serviceGrowth / 1024.0);
    std::printf("   load at the start of each round: ");
    for (const auto& l : loads)
        std::printf("[%s] ", l.c_str());
    std::printf("\n   load at the end: %s\n", loadAverage().c_str());
    if (ownWork)
        fs::remove_all(work);
    return 0;
}
