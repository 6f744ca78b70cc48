// Copy benchmark: a generated package tree copied and verified by the copy
// service onto a volume on a direct-I/O loop device, against two references
// onto a second one, on ext4 and on exFAT through FUSE:
//  - the plain one: `cp -r` + `sync` of the whole machine + a read-back from
//    the device (each copied file's pages and the device's own cached pages
//    dropped, then one `diff -r` against the source);
//  - the strong one, what a careful user would do: `cp -r` + `sync -f` of the
//    drive alone + the same drops + the files read back from the device by
//    parallel readers, each file's CRC against the package's.
// Rounds rotate who goes first; the page cache is dropped before each side
// (a round where it cannot be is a failure). Next to the times it prints the
// bytes each side read from its device (/sys/block/<dev>/stat): a read-back
// that reaches the device reads at least the bytes copied. It prints the
// machine's load before and after the rounds and ends with the peak memory
// of the copy service's rounds. A side that fails, or a reading that cannot
// be taken, is said and ends the benchmark with a non-zero status.
// Needs root (losetup, mount).
//
//   bench_copy [MiB of package, default 300] [ext4|exfat, default both] [--rounds N, default 5] [--no-crc]
//              [--small N]
//
// With --small N the package is N small files instead (512 B to 16 KiB,
// a hundred to a folder), where the cost of each file, not of its bytes,
// decides.
//
// With the CRCs of the journal (the default) the service reads each copy
// back and checks it; with --no-crc it checks each copy against the source.
#include <zlib.h>

#include <QCoreApplication>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <mutex>
#include <unistd.h>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "bench/BenchSupport.h"
#include "foundation/Log.h"
#include "os/drives/ProgramRun.h"
#include "events/HDownloadState.h"
#include "platform/copy/CopyService.h"

namespace fs = std::filesystem;
using SteadyClock = std::chrono::steady_clock;

namespace {

bool run(const std::string& program, const std::vector<std::string>& args, std::string* out = nullptr)
{
    const auto r = os::drives::runProgram(program, args, 600000);
    if (out)
        *out = r.output;
    return r.started && r.exited && r.exitStatus == 0;
}

struct Volume {
    std::string image, device, mountPoint, fsType;
    bool mounted = false;
    ~Volume()
    {
        if (mounted)
            run("/usr/bin/umount", {mountPoint});
        if (!device.empty())
            run("/usr/sbin/losetup", {"-d", device});
        if (!image.empty())
            fs::remove(image);
    }
    bool make(const std::string& dir, std::uint64_t mib, const std::string& type)
    {
        fsType = type;
        image = dir + "/img";
        mountPoint = dir + "/mnt";
        fs::create_directories(mountPoint);
        std::ofstream(image).close();
        fs::resize_file(image, mib * 1024 * 1024);
        // Direct I/O: the image file's own pages do not stand in for the drive.
        if (!run("/usr/sbin/losetup", {"--direct-io=on", "-f", "--show", image}, &device))
            return false;
        while (!device.empty() && (device.back() == '\n' || device.back() == ' '))
            device.pop_back();
        if (type == "exfat") {
            if (!run("/usr/sbin/mkfs.exfat", {device}))
                return false;
            mounted = run("/usr/sbin/mount.exfat-fuse", {device, mountPoint});
        } else {
            if (!run("/usr/sbin/mkfs.ext4", {"-q", "-F", device}))
                return false;
            mounted = run("/usr/bin/mount", {"-t", "ext4", device, mountPoint});
            fs::remove_all(mountPoint + "/lost+found");
        }
        return mounted;
    }
    void empty()
    {
        for (const auto& e : fs::directory_iterator(mountPoint))
            fs::remove_all(e.path());
        run("/usr/bin/sync", {});
    }
};

struct File {
    std::string relative;
    std::int64_t size;
    std::uint32_t crc;
};

std::vector<File> makePackage(const std::string& root, std::uint64_t mib)
{
    std::vector<File> files;
    std::mt19937_64 random(42);
    const std::uint64_t target = mib * 1024 * 1024;
    std::uint64_t made = 0;
    std::vector<char> data;
    for (int i = 0; made < target; ++i) {
        // A few large map files, many small ones.
        std::uint64_t size = i % 25 == 0 ? 24u << 20 : (4096 + random() % (1u << 20));
        size = std::min<std::uint64_t>(size, target - made);
        data.resize(size);
        for (std::size_t k = 0; k + 8 <= data.size(); k += 8) {
            const std::uint64_t v = random();
            std::memcpy(&data[k], &v, 8);
        }
        const std::string rel = (i % 3 ? "VELDRIX/region" + std::to_string(i % 7) : std::string("app")) + "/file"
                                + std::to_string(i) + ".dat";
        fs::create_directories(fs::path(root + "/" + rel).parent_path());
        std::ofstream(root + "/" + rel, std::ios::binary).write(data.data(), static_cast<std::streamsize>(size));
        const auto crc = crc32_z(crc32(0L, Z_NULL, 0), reinterpret_cast<const Bytef*>(data.data()), size);
        files.push_back({rel, static_cast<std::int64_t>(size), static_cast<std::uint32_t>(crc)});
        made += size;
    }
    fs::create_directories(root + "/swversion");
    std::ofstream(root + "/swversion/swversion.info") << "SWVersion=1.0\n";
    return files;
}

// `count` small files, a hundred to a folder.
std::vector<File> makeSmallPackage(const std::string& root, int count)
{
    std::vector<File> files;
    std::mt19937_64 random(42);
    std::vector<char> data;
    for (int i = 0; i < count; ++i) {
        data.resize(512 + random() % (16 * 1024 - 512));
        for (auto& c : data)
            c = static_cast<char>(random());
        const std::string rel = "VELDRIX/region" + std::to_string(i / 1000) + "/part" + std::to_string(i / 100 % 10)
                                + "/file" + std::to_string(i) + ".dat";
        fs::create_directories(fs::path(root + "/" + rel).parent_path());
        std::ofstream(root + "/" + rel, std::ios::binary).write(data.data(), static_cast<std::streamsize>(data.size()));
        const auto crc = crc32_z(crc32(0L, Z_NULL, 0), reinterpret_cast<const Bytef*>(data.data()), data.size());
        files.push_back({rel, static_cast<std::int64_t>(data.size()), static_cast<std::uint32_t>(crc)});
    }
    fs::create_directories(root + "/swversion");
    std::ofstream(root + "/swversion/swversion.info") << "SWVersion=1.0\n";
    return files;
}

class Done : public IHPlatformListener {
public:
    void onFileCopyState(int& state, int&, std::uint64_t&, std::uint64_t&, std::uint64_t&, int& progress, int&,
                         std::string&) override
    {
        std::lock_guard<std::mutex> lock(mMutex);
        if (state == FileCopyStateFinish)
            finished = true;
        else if (state != FileCopyStateCopying)
            failed = state;
        lastProgress = state == FileCopyStateCopying ? progress : lastProgress;
        mCv.notify_all();
    }
    bool wait()
    {
        std::unique_lock<std::mutex> lock(mMutex);
        mCv.wait(lock, [this] { return finished || failed; });
        return finished;
    }
    std::mutex mMutex;
    std::condition_variable mCv;
    bool finished = false;
    int failed = 0;
    int lastProgress = 0;
};

double copyService(const std::string& source, const std::vector<File>& files, const Volume& drive, bool withCrc)
{
    CopyService::Host host;
    host.versionFilePath = [](const std::string& dir) { return dir + "/swversion/swversion.info"; };
    // The journal check of the program compares sizes; here the same on
    // the generated list.
    host.verifyCopiedFiles = [&](const std::string& src, const std::string& dst, journalchecks::CopyRequeue& rq, bool) {
        rq.clear();
        for (const auto& f : files) {
            std::error_code ec;
            const auto size = fs::file_size(dst + "/" + f.relative, ec);
            if (ec || static_cast<std::int64_t>(size) != f.size)
                rq.push(src + "/" + f.relative, dst + "/" + f.relative, f.size, f.crc);
        }
        return CopyService::Host::Verify::Checked;
    };
    Done done;
    CopyService service(&done, host);
    std::int64_t total = 0;
    for (const auto& f : files)
        total += f.size;
    const auto start = SteadyClock::now();
    service.initCopyService(source, drive.mountPoint, total, false);
    CopyBlockInfo* block = service.newCopyBlockInfo();
    for (const auto& f : files)
        service.pushCopyFileInfo(block, source + "/" + f.relative, drive.mountPoint + "/" + f.relative, f.size,
                                 withCrc ? f.crc : 0, 0);
    service.requestCopyFiles(block, true);
    const bool ok = done.wait();
    const double seconds = std::chrono::duration<double>(SteadyClock::now() - start).count();
    if (!ok)
        std::fprintf(stderr, "copy service failed with event %d\n", done.failed);
    return ok ? seconds : -1;
}

double reference(const std::string& source, const std::vector<File>&, const Volume& drive)
{
    const auto start = SteadyClock::now();
    if (!run("/usr/bin/cp", {"-r", source + "/.", drive.mountPoint + "/"}) || !run("/usr/bin/sync", {})) {
        std::fprintf(stderr, "reference: cp -r or sync failed\n");
        return -1;
    }
    // The read-back must come from the device: the copies' pages and the
    // device's own (what a FUSE file system reads through) are dropped.
    for (const auto& e : fs::recursive_directory_iterator(drive.mountPoint))
        if (e.is_regular_file())
            bench::evictFile(e.path().string());
    bench::flushBlockDevice(drive.device);
    if (!run("/usr/bin/diff", {"-r", "-q", source, drive.mountPoint})) {
        std::fprintf(stderr, "reference: diff -r finds the copy differs\n");
        return -1;
    }
    return std::chrono::duration<double>(SteadyClock::now() - start).count();
}

// The readers of the strong reference: as many as help a device answer
// several reads at once.
constexpr int kReaders = 8;

// CRC-32 of a file; false when it cannot be read.
bool crcOfFile(const std::string& path, std::uint32_t& crc)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return false;
    std::vector<char> buffer(1 << 20);
    uLong value = crc32(0L, Z_NULL, 0);
    while (in) {
        in.read(buffer.data(), static_cast<std::streamsize>(buffer.size()));
        value = crc32_z(value, reinterpret_cast<const Bytef*>(buffer.data()), static_cast<std::size_t>(in.gcount()));
    }
    if (in.bad())
        return false;
    crc = static_cast<std::uint32_t>(value);
    return true;
}

double strongReference(const std::string& source, const std::vector<File>& files, const Volume& drive)
{
    const auto start = SteadyClock::now();
    if (!run("/usr/bin/cp", {"-r", source + "/.", drive.mountPoint + "/"})
        || !run("/usr/bin/sync", {"-f", drive.mountPoint})) {
        std::fprintf(stderr, "strong reference: cp -r or sync -f failed\n");
        return -1;
    }
    for (const auto& f : files)
        bench::evictFile(drive.mountPoint + "/" + f.relative);
    bench::flushBlockDevice(drive.device);
    std::atomic<std::size_t> next{0};
    std::atomic<int> bad{0};
    std::vector<std::thread> readers;
    for (int i = 0; i < kReaders; ++i)
        readers.emplace_back([&] {
            for (std::size_t k = next++; k < files.size(); k = next++) {
                std::uint32_t crc = 0;
                if (!crcOfFile(drive.mountPoint + "/" + files[k].relative, crc) || crc != files[k].crc)
                    ++bad;
            }
        });
    for (auto& r : readers)
        r.join();
    if (bad.load() != 0) {
        std::fprintf(stderr, "strong reference: %d files read back wrong\n", bad.load());
        return -1;
    }
    return std::chrono::duration<double>(SteadyClock::now() - start).count();
}

std::string loadAverages()
{
    std::ifstream file("/proc/loadavg");
    std::string one, five, fifteen;
    file >> one >> five >> fifteen;
    return one + " " + five + " " + fifteen;
}

struct Side {
    double seconds = -1;
    std::uint64_t deviceRead = 0;
};

// Runs one side behind a drop of the page cache; false (said) when the
// cache cannot be dropped or the device's reads cannot be counted.
template <typename Work>
bool measured(const Volume& drive, Side& side, Work work)
{
    if (!bench::dropPageCache()) {
        std::fprintf(stderr, "the page cache cannot be dropped (root needed)\n");
        return false;
    }
    std::uint64_t before = 0, after = 0;
    if (!bench::deviceReadBytes(drive.device, before)) {
        std::fprintf(stderr, "the reads of %s cannot be counted\n", drive.device.c_str());
        return false;
    }
    side.seconds = work();
    if (!bench::deviceReadBytes(drive.device, after)) {
        std::fprintf(stderr, "the reads of %s cannot be counted\n", drive.device.c_str());
        return false;
    }
    side.deviceRead = after - before;
    return side.seconds >= 0;
}

bool compare(const std::string& work, const std::vector<File>& files, const std::string& type, int rounds,
             bool withCrc, std::uint64_t mib)
{
    fs::create_directories(work + "/a-" + type);
    fs::create_directories(work + "/b-" + type);
    Volume ours, theirs;
    // Room for each file's clusters too: a card's exFAT has 32 KiB ones.
    const std::uint64_t volumeMiB = std::max<std::uint64_t>(mib * 2, files.size() / 16) + 64;
    if (!ours.make(work + "/a-" + type, volumeMiB, type) || !theirs.make(work + "/b-" + type, volumeMiB, type)) {
        std::fprintf(stderr, "cannot set up %s loop volumes (root needed)\n", type.c_str());
        return false;
    }
    std::uint64_t copied = 0;
    for (const auto& f : files)
        copied += static_cast<std::uint64_t>(f.size);
    bench::SideBySide plain, strong;
    plain.ours = strong.ours = "copy service";
    plain.theirs = "cp -r + sync + diff -r";
    strong.theirs = "cp -r + sync -f + " + std::to_string(kReaders) + " readers";
    long serviceKiB = 0, growthKiB = 0;
    const std::string loadBefore = loadAverages();
    for (int round = 0; round < rounds; ++round) {
        Side c, r, q;
        // The order turns with each round, so that no side always goes first.
        for (int step = 0; step < 3; ++step) {
            const int side = (round + step) % 3;
            bool ok = true;
            if (side == 0) {
                ours.empty();
                bench::resetPeak();
                const long before = bench::residentKiB();
                ok = measured(ours, c, [&] { return copyService(work + "/pkg", files, ours, withCrc); });
                serviceKiB = std::max(serviceKiB, bench::peakKiB());
                growthKiB = std::max(growthKiB, bench::peakKiB() - before);
            } else if (side == 1) {
                theirs.empty();
                ok = measured(theirs, r, [&] { return reference(work + "/pkg", files, theirs); });
            } else {
                theirs.empty();
                ok = measured(theirs, q, [&] { return strongReference(work + "/pkg", files, theirs); });
            }
            if (!ok) {
                std::fprintf(stderr, "round %d failed: %s\n", round + 1,
                             side == 0 ? "copy service" : side == 1 ? "reference" : "strong reference");
                return false;
            }
        }
        std::printf("   round %d: copy service %.2f s (%.1f MiB read from the device), reference %.2f s (%.1f MiB), "
                    "strong reference %.2f s (%.1f MiB), %.1f MiB copied\n",
                    round + 1, c.seconds, bench::mib(c.deviceRead), r.seconds, bench::mib(r.deviceRead), q.seconds,
                    bench::mib(q.deviceRead), bench::mib(copied));
        std::fflush(stdout);
        plain.add(c.seconds, r.seconds);
        strong.add(c.seconds, q.seconds);
    }
    const std::string title = std::to_string(files.size()) + " files, " + std::to_string(mib) + " MiB onto " +
                              (type == "exfat" ? std::string("exFAT (FUSE)") : type) + ", " +
                              (withCrc ? "journal CRCs" : "source compared") + ", page cache dropped before each side";
    plain.print((title + ", against the plain reference").c_str());
    strong.print((title + ", against the strong reference").c_str());
    std::printf("   load average before the rounds %s, after them %s\n", loadBefore.c_str(), loadAverages().c_str());
    std::printf("   peak memory (VmHWM) of the copy service's rounds: %.1f MiB, at most %.1f MiB above the resident "
                "size before its round\n",
                serviceKiB / 1024.0, growthKiB / 1024.0);
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    std::uint64_t mib = 300;
    bool withCrc = true;
    int rounds = 5;
    int small = 0;
    std::vector<std::string> types{"ext4", "exfat"};
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--no-crc")
            withCrc = false;
        else if (a == "--rounds" && i + 1 < argc)
            rounds = std::atoi(argv[++i]);
        else if (a == "--small" && i + 1 < argc)
            small = std::atoi(argv[++i]);
        else if (a == "ext4" || a == "exfat")
            types = {a};
        else
            mib = std::stoull(a);
    }
    const std::string work = fs::temp_directory_path().string() + "/orvando-copy-bench-" + std::to_string(getpid());
    fs::create_directories(work + "/pkg");
    setLogDirPath(QString::fromStdString(work + "/log"));
    const auto files = small > 0 ? makeSmallPackage(work + "/pkg", small) : makePackage(work + "/pkg", mib);
    if (small > 0) {
        std::uint64_t bytes = 0;
        for (const auto& f : files)
            bytes += static_cast<std::uint64_t>(f.size);
        mib = (bytes + (1u << 20) - 1) >> 20;
    }
    bool ok = true;
    for (const auto& type : types)
        ok = compare(work, files, type, rounds, withCrc, mib) && ok;
    fs::remove_all(work);
    return ok ? 0 : 1;
}
