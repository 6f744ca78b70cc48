// Copy benchmark: a generated package tree copied and verified by the copy
// service onto an ext4 volume on a loop device, against `cp -r` + `sync` +
// `cmp` of every file onto a second one. Needs root (losetup, mount).
//
//   bench_copy [MiB of package, default 300] [--no-crc]
//
// With the CRCs of the journal (the default) the service reads each copy
// back from the device and checks it; with --no-crc it checks each copy
// against the source instead (both read the copy with its cached pages
// dropped after the file's fsync).
#include <zlib.h>

#include <QCoreApplication>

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
#include <vector>

#include "foundation/Log.h"
#include "os/drives/ProgramRun.h"
#include "platform/HDownloadState.h"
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
    std::string image, device, mountPoint;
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
    bool make(const std::string& dir, std::uint64_t mib)
    {
        image = dir + "/img";
        mountPoint = dir + "/mnt";
        fs::create_directories(mountPoint);
        std::ofstream(image).close();
        fs::resize_file(image, mib * 1024 * 1024);
        if (!run("/usr/sbin/losetup", {"-f", "--show", image}, &device))
            return false;
        while (!device.empty() && (device.back() == '\n' || device.back() == ' '))
            device.pop_back();
        if (!run("/usr/sbin/mkfs.ext4", {"-q", "-F", device}))
            return false;
        mounted = run("/usr/bin/mount", {"-t", "ext4", device, mountPoint});
        fs::remove_all(mountPoint + "/lost+found");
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

double reference(const std::string& source, const std::vector<File>& files, const Volume& drive)
{
    const auto start = SteadyClock::now();
    bool ok = run("/usr/bin/cp", {"-r", source + "/.", drive.mountPoint + "/"});
    ok = ok && run("/usr/bin/sync", {});
    for (const auto& f : files)
        ok = ok && run("/usr/bin/cmp", {source + "/" + f.relative, drive.mountPoint + "/" + f.relative});
    const double seconds = std::chrono::duration<double>(SteadyClock::now() - start).count();
    return ok ? seconds : -1;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    std::uint64_t mib = 300;
    bool withCrc = true;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--no-crc")
            withCrc = false;
        else
            mib = std::stoull(a);
    }
    const std::string work = fs::temp_directory_path().string() + "/orvando-copy-bench-" + std::to_string(getpid());
    fs::create_directories(work + "/pkg");
    fs::create_directories(work + "/a");
    fs::create_directories(work + "/b");
    setLogDirPath(QString::fromStdString(work + "/log"));
    const auto files = makePackage(work + "/pkg", mib);
    {
        Volume ours, theirs;
        if (!ours.make(work + "/a", mib * 2 + 64) || !theirs.make(work + "/b", mib * 2 + 64)) {
            std::fprintf(stderr, "cannot set up loop volumes (root needed)\n");
            fs::remove_all(work);
            return 1;
        }
        double best = 1e9, bestRef = 1e9;
        for (int round = 0; round < 3; ++round) {
            theirs.empty();
            const double r = reference(work + "/pkg", files, theirs);
            ours.empty();
            const double c = copyService(work + "/pkg", files, ours, withCrc);
            std::printf("round %d: copy service %.2f s, cp -r + sync + cmp %.2f s\n", round + 1, c, r);
            if (c < 0 || r < 0)
                return 1;
            best = std::min(best, c);
            bestRef = std::min(bestRef, r);
        }
        std::printf("%zu files, %llu MiB, %s: copy service %.2f s, reference %.2f s, ratio %.2f\n", files.size(),
                    static_cast<unsigned long long>(mib), withCrc ? "journal CRCs" : "source compared", best, bestRef,
                    best / bestRef);
    }
    fs::remove_all(work);
    return 0;
}
