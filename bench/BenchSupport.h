#pragma once
// What every side-by-side benchmark shares: figures of several rounds
// (min/median/max of each side and of the per-round ratio), the machine's
// core count, dropping the page cache before a round, reading how many
// bytes a block device really delivered, and the memory of another process
// and of the web engine's helper processes below it.
#include <dirent.h>
#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace bench {

inline unsigned cores() { return std::max(1u, std::thread::hardware_concurrency()); }

struct Figures {
    double min = 0, median = 0, max = 0;
};

inline Figures figuresOf(std::vector<double> values)
{
    Figures f;
    if (values.empty())
        return f;
    std::sort(values.begin(), values.end());
    f.min = values.front();
    f.max = values.back();
    const std::size_t n = values.size();
    f.median = n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
    return f;
}

// Two sides measured in alternating rounds; the ratio is ours / theirs of
// the same round, lower is better.
struct SideBySide {
    std::string ours, theirs, unit = "s";
    std::vector<double> oursValues, theirsValues;

    void add(double o, double t)
    {
        oursValues.push_back(o);
        theirsValues.push_back(t);
    }
    void print(const char* title) const
    {
        std::vector<double> ratios;
        for (std::size_t i = 0; i < oursValues.size() && i < theirsValues.size(); ++i)
            ratios.push_back(theirsValues[i] > 0 ? oursValues[i] / theirsValues[i] : 0);
        const Figures o = figuresOf(oursValues), t = figuresOf(theirsValues), r = figuresOf(ratios);
        std::printf("== %s (%u cores, %zu rounds)\n", title, cores(), ratios.size());
        std::printf("   %-34s min %8.3f  median %8.3f  max %8.3f %s\n", ours.c_str(), o.min, o.median, o.max,
                    unit.c_str());
        std::printf("   %-34s min %8.3f  median %8.3f  max %8.3f %s\n", theirs.c_str(), t.min, t.median, t.max,
                    unit.c_str());
        std::printf("   %-34s min %8.3f  median %8.3f  max %8.3f\n", "ratio (ours / reference)", r.min, r.median,
                    r.max);
        std::fflush(stdout);
    }
};

// Writes dirty pages out and drops the clean page cache of the whole
// machine, so that a round reads its input from the disk. Needs root;
// false (and nothing dropped) otherwise.
inline bool dropPageCache()
{
    ::sync();
    std::ofstream control("/proc/sys/vm/drop_caches");
    if (!control)
        return false;
    control << "3\n";
    control.flush();
    return static_cast<bool>(control);
}

// Bytes read from a block device since it appeared (/sys/block/<dev>/stat,
// the third field counts 512-byte sectors); false when they cannot be read.
inline bool deviceReadBytes(const std::string& device, std::uint64_t& bytes)
{
    const std::string name = device.substr(device.find_last_of('/') + 1);
    std::ifstream stat("/sys/block/" + name + "/stat");
    std::uint64_t readIos = 0, merges = 0, sectors = 0;
    if (!(stat >> readIos >> merges >> sectors))
        return false;
    bytes = sectors * 512;
    return true;
}

// Drops the cached pages of the block device itself (what a FUSE file
// system reads through), after writing out the dirty ones.
inline bool flushBlockDevice(const std::string& device)
{
    const int fd = ::open(device.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    ::fsync(fd);
    const bool ok = ::ioctl(fd, BLKFLSBUF, 0) == 0;
    ::close(fd);
    return ok;
}

// Drops the (clean) cached pages of one file.
inline void evictFile(const std::string& path)
{
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return;
    ::fdatasync(fd);
    ::posix_fadvise(fd, 0, 0, POSIX_FADV_DONTNEED);
    ::close(fd);
}

inline double mib(std::uint64_t bytes) { return static_cast<double>(bytes) / 1048576.0; }

// Peak resident size of this process so far (VmHWM), in KiB.
inline long peakKiB()
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmHWM:", 0) == 0)
            return std::stol(line.substr(6));
    return -1;
}

// Resident size of this process now (VmRSS), in KiB.
inline long residentKiB()
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmRSS:", 0) == 0)
            return std::stol(line.substr(6));
    return -1;
}

// The memory of a process tree, in KiB: resident (RSS: every page it
// maps, shared ones in full) and proportional (PSS: a page shared by n
// processes counts 1/n), as /proc/<pid>/smaps_rollup gives them.
struct Memory {
    long rssKiB = 0;
    long pssKiB = 0;
    int processes = 0;
    double rssMiB() const { return rssKiB / 1024.0; }
    double pssMiB() const { return pssKiB / 1024.0; }
};

// A small file of /proc whole; empty when it cannot be read (a process
// that ended meanwhile).
inline std::string procText(const std::string& path)
{
    std::string text;
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return text;
    char buffer[4096];
    ssize_t got = 0;
    while ((got = ::read(fd, buffer, sizeof buffer)) > 0)
        text.append(buffer, static_cast<std::size_t>(got));
    ::close(fd);
    return got < 0 ? std::string() : text;
}

// The memory of one process; processes 0 when it cannot be read (gone).
inline Memory memoryOf(int pid)
{
    std::istringstream rollup(procText("/proc/" + std::to_string(pid) + "/smaps_rollup"));
    Memory m;
    std::string key;
    long value = 0;
    std::string unit;
    bool rss = false, pss = false;
    while (rollup >> key) {
        if (key == "Rss:" && rollup >> value >> unit) {
            m.rssKiB = value;
            rss = true;
        } else if (key == "Pss:" && rollup >> value >> unit) {
            m.pssKiB = value;
            pss = true;
        }
    }
    m.processes = rss && pss ? 1 : 0;
    return m;
}

inline std::string processName(int pid)
{
    std::istringstream comm(procText("/proc/" + std::to_string(pid) + "/comm"));
    std::string name;
    std::getline(comm, name);
    return name;
}

// Every process below `pid` (its children, theirs, ...).
inline std::vector<int> descendantsOf(int pid)
{
    std::vector<std::pair<int, int>> parents; // (pid, parent)
    if (DIR* proc = ::opendir("/proc")) {
        while (const dirent* entry = ::readdir(proc)) {
            const int child = std::atoi(entry->d_name);
            if (child <= 0)
                continue;
            const std::string text = procText(std::string("/proc/") + entry->d_name + "/stat");
            // pid (comm) state ppid ...; comm may hold spaces and parentheses.
            const std::size_t close = text.rfind(')');
            int parent = 0;
            char state = 0;
            if (close != std::string::npos && std::sscanf(text.c_str() + close + 1, " %c %d", &state, &parent) == 2)
                parents.emplace_back(child, parent);
        }
        ::closedir(proc);
    }
    std::vector<int> found{pid};
    for (std::size_t i = 0; i < found.size(); ++i)
        for (const auto& [child, parent] : parents)
            if (parent == found[i])
                found.push_back(child);
    found.erase(found.begin());
    return found;
}

// The web engine's helper processes below `pid` (its zygotes, renderers
// and utility processes, all run from QtWebEngineProcess), summed.
inline Memory webEngineHelpersOf(int pid)
{
    Memory sum;
    for (const int helper : descendantsOf(pid)) {
        if (processName(helper).rfind("QtWebEngineProc", 0) != 0)
            continue;
        const Memory m = memoryOf(helper);
        sum.rssKiB += m.rssKiB;
        sum.pssKiB += m.pssKiB;
        sum.processes += m.processes;
    }
    return sum;
}

// The processor time one thread of a process has run so far, in
// nanoseconds (/proc/<pid>/task/<tid>/schedstat, its first field: counted
// by the scheduler, not sampled); -1 when it cannot be read. The main
// thread of a process has the process's id.
inline std::int64_t threadCpuNs(int pid, int tid)
{
    std::istringstream stat(procText("/proc/" + std::to_string(pid) + "/task/" + std::to_string(tid) + "/schedstat"));
    long long ns = -1;
    if (!(stat >> ns))
        return -1;
    return ns;
}

// The machine's load averages (1, 5 and 15 minutes) as /proc/loadavg gives them.
inline std::string loadAverages()
{
    std::istringstream file(procText("/proc/loadavg"));
    std::string one, five, fifteen;
    if (!(file >> one >> five >> fifteen))
        return "unknown";
    return one + " " + five + " " + fifteen;
}

// The processor time (user and system, in seconds) of the child processes
// of this one that have ended and been waited for so far: the difference
// around a round is what the processes that round started and ended took.
inline double endedChildrenCpuSeconds()
{
    rusage usage{};
    if (::getrusage(RUSAGE_CHILDREN, &usage) != 0)
        return 0;
    const auto seconds = [](const timeval& t) { return static_cast<double>(t.tv_sec) + t.tv_usec / 1e6; };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

// Loads the machine with `count` busy-loop processes while it lives, each
// spinning on a core of its own as long as the scheduler lets it: the
// machine a user's other work keeps busy. They are killed and waited for
// when it goes (their processor time then joins endedChildrenCpuSeconds,
// so read that before).
class BusyLoops {
public:
    explicit BusyLoops(unsigned count)
    {
        for (unsigned i = 0; i < count; ++i) {
            const pid_t pid = ::fork();
            if (pid == 0) {
                volatile std::uint64_t spin = 0;
                for (;;)
                    spin = spin + 1;
            }
            if (pid > 0)
                mPids.push_back(pid);
        }
    }
    ~BusyLoops()
    {
        for (const pid_t pid : mPids)
            ::kill(pid, SIGKILL);
        for (const pid_t pid : mPids)
            ::waitpid(pid, nullptr, 0);
    }
    BusyLoops(const BusyLoops&) = delete;
    BusyLoops& operator=(const BusyLoops&) = delete;
    std::size_t count() const { return mPids.size(); }

private:
    std::vector<pid_t> mPids;
};

// Resets the peak so that the next reading is the peak of what follows.
inline void resetPeak()
{
    std::ofstream clear("/proc/self/clear_refs");
    clear << "5\n";
}

} // namespace bench
