// Vantrel's install of a release, as the whole program runs, against what a
// careful person would do by hand, in alternating rounds on a drive of its
// own (a loop device, ext4 or exFAT through FUSE):
//  - ours: the real Vantrel, started as Orvando starts it, from its start
//    until the new program folder is in place and journaled (its stop
//    point "switch-journaled"; what follows is the wait for the new program
//    to run well, which no reference has): the download over https, the
//    package's check, the staging, the switch and every flush on the way;
//  - the durable reference: curl over https, sha1sum -c of the download,
//    cp -a of the installed folder, unzip over the copy, two mv and sync -f
//    of the drive;
//  - the bare steps: the same without the sync.
// The release is the real Orvando and Vantrel, a note and random (packed,
// not compressible) library files up to the size asked; the installation
// holds the current programs and older library files of the same names.
// The page cache is dropped before each side; every side's result is
// checked byte for byte against the release. Prints min/median/max of each
// side and of the ratios, the processor time of each side's processes, and
// the machine's load before and after. A side that fails is said and the
// benchmark exits 1. Needs root (losetup, mount).
//
//   bench_vantrel_install [MiB of the release, default 91] [ext4|exfat, default ext4] [--rounds N, default 5]
//                         [--program-log FILE] [--strace FILE] [--vantrel PROGRAM]
//
// --vantrel installs PROGRAM as the running Vantrel in place of the one
// built beside the benchmark (an older build, to compare).
// --program-log appends Vantrel's log of every round to FILE; --strace runs
// Vantrel under `strace -c -f` (its times are then not comparable) and
// appends the counts of every round to FILE.
#include "bench/BenchSupport.h"
#include "testsupport/LoopDrive.h"
#include "testsupport/NginxServer.h"
#include "testsupport/TestFiles.h"
#include "tools/update-server/harness/LocalUpdateServer.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QProcess>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <random>
#include <string>
#include <thread>
#include <vector>

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

const char* const kOldVersion = "1.0.2025.0601";
const char* const kNewVersion = "9.9.2099.1231";
constexpr int kLibraries = 8;

double seconds(Clock::time_point start) { return std::chrono::duration<double>(Clock::now() - start).count(); }

std::string sha1Hex(const std::string& path)
{
    QFile file(QString::fromStdString(path));
    if (!file.open(QIODevice::ReadOnly))
        return std::string();
    QCryptographicHash hash(QCryptographicHash::Sha1);
    hash.addData(&file);
    return hash.result().toHex().toStdString();
}

void writeRandom(const std::string& path, std::uint64_t size, unsigned seed)
{
    fs::create_directories(fs::path(path).parent_path());
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    std::mt19937_64 random(seed);
    std::vector<std::uint64_t> piece(1 << 17);
    for (std::uint64_t left = size; left > 0;) {
        for (auto& word : piece)
            word = random();
        const std::uint64_t count = std::min<std::uint64_t>(left, piece.size() * 8);
        out.write(reinterpret_cast<const char*>(piece.data()), static_cast<std::streamsize>(count));
        left -= count;
    }
}

// A program folder: the two programs, a note and the library files.
void makeProgramFolder(const std::string& folder, const char* orvando, const std::string& vantrel,
                       const std::string& note, std::uint64_t libraryBytes, unsigned seed)
{
    fs::create_directories(folder + "/doc");
    fs::copy_file(orvando, folder + "/Orvando");
    fs::copy_file(vantrel, folder + "/Vantrel");
    fs::permissions(folder + "/Orvando", fs::perms(0755));
    fs::permissions(folder + "/Vantrel", fs::perms(0755));
    std::ofstream(folder + "/doc/NEWS.txt") << note << "\n";
    for (int i = 0; i < kLibraries; ++i)
        writeRandom(folder + "/lib/libpart" + std::to_string(i) + ".so", libraryBytes / kLibraries, seed + i);
}

bool run(const std::string& program, const QStringList& arguments, const std::string& folder = std::string())
{
    QProcess process;
    if (!folder.empty())
        process.setWorkingDirectory(QString::fromStdString(folder));
    process.setProcessChannelMode(QProcess::ForwardedChannels);
    process.start(QString::fromStdString(program), arguments);
    return process.waitForFinished(-1) && process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
}

// Every file below `folder` (relative path -> sha1), but the marker of a
// program folder not yet confirmed.
std::map<std::string, std::string> contentOf(const std::string& folder)
{
    std::map<std::string, std::string> content;
    std::error_code ec;
    for (fs::recursive_directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = fs::relative(it->path(), folder).string();
        if (name == ".orvando-new" || !it->is_regular_file())
            continue;
        content[name] = sha1Hex(it->path().string());
    }
    return content;
}

struct Release {
    std::string zip;
    std::string source; // its path on the server
    std::uint64_t size = 0;
    std::string sha1;
    std::map<std::string, std::string> content;
};

struct Setup {
    std::string programLog; // where Vantrel's logs go, if anywhere
    std::string strace;     // where the system-call counts go, if anywhere
    std::string vantrel = VANTREL_EXE; // the installed one, which runs
    std::string work;       // the benchmark's own folder
    std::string oldFolder;  // the installed program folder every round starts from
    std::string caFile;
    std::string origin;     // the server's
    std::string drive;      // where the installations go
    Release release;
};

// A fresh installation of the old program folder on the drive.
std::string installOld(const Setup& s, const std::string& name)
{
    const std::string parent = s.drive + "/" + name;
    fs::remove_all(parent);
    fs::create_directories(parent + "/Orvando");
    fs::copy(s.oldFolder, parent + "/Orvando/package", fs::copy_options::recursive);
    std::ofstream(parent + "/Orvando/configInfo.xml")
        << "<?xml version=\"1.0\"?>\n<ConfigInfo><Deployment>"
           "<ServerOrigin>https://127.0.0.1:1</ServerOrigin><ServerOriginEU>https://127.0.0.1:1</ServerOriginEU>"
           "<LiveUpdateOrigin>https://127.0.0.1:1</LiveUpdateOrigin><CaFile>"
        << s.caFile << "</CaFile></Deployment></ConfigInfo>\n";
    return parent + "/Orvando";
}

std::string downloadFolder()
{
    return std::string(std::getenv("XDG_RUNTIME_DIR")) + "/QeB";
}

void writeDescription(const Setup& s)
{
    fs::remove_all(downloadFolder());
    fs::create_directories(downloadFolder());
    fs::permissions(downloadFolder(), fs::perms::owner_all);
    std::ofstream(downloadFolder() + "/packageInfo.xml")
        << "<?xml version=\"1.0\"?>\n<script>\n<release><version>" << kNewVersion
        << "</version><date>2099-12-31</date></release>\n<packages>\n<package><name>orvando</name><hash>"
        << s.release.sha1 << "</hash><host>" << s.origin << "</host><source>" << s.release.source
        << "</source><platform>linux</platform><size>" << s.release.size
        << "</size></package>\n</packages>\n<install>\n<file><name>Orvando</name><package>orvando</package>"
           "<target></target><platform>linux</platform><exec>Orvando</exec><permissions>0755</permissions>"
           "<is-main-binary>true</is-main-binary></file>\n</install>\n</script>\n";
}

bool checked(const Setup& s, const std::string& install, const char* side)
{
    const bool runnable = (fs::status(install + "/package/Orvando").permissions() & fs::perms::owner_exec) != fs::perms::none;
    if (contentOf(install + "/package") == s.release.content && runnable)
        return true;
    std::fprintf(stderr, "%s: the installed folder is not the release's\n", side);
    return false;
}

// Vantrel from its start until the new folder is in place; -1 on failure.
double ours(const Setup& s, double& cpu)
{
    const std::string install = installOld(s, "ours");
    writeDescription(s);
    const std::string marker = s.work + "/reached";
    fs::remove(marker);
    if (!bench::dropPageCache())
        return -1;
    QProcess vantrel;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("QT_QPA_PLATFORM", "offscreen");
    environment.insert("QT_QUICK_BACKEND", "software");
    environment.insert("ORVANDO_STOP_AT", QString::fromStdString("switch-journaled:" + marker));
    vantrel.setProcessEnvironment(environment);
    vantrel.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    vantrel.setStandardOutputFile(QProcess::nullDevice());
    const double cpuBefore = bench::endedChildrenCpuSeconds();
    const Clock::time_point start = Clock::now();
    const QString program = QString::fromStdString(install + "/package/Vantrel");
    const QStringList arguments = {"Orvando", kOldVersion, "0"};
    if (s.strace.empty())
        vantrel.start(program, arguments);
    else
        vantrel.start("/usr/bin/strace", QStringList{"-c", "-f", "-o", QString::fromStdString(s.work + "/strace"),
                                                     "--", program} + arguments);
    double elapsed = -1;
    if (vantrel.waitForStarted(30000)) {
        while (vantrel.state() != QProcess::NotRunning && seconds(start) < 600) {
            if (fs::exists(marker)) {
                elapsed = seconds(start);
                break;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }
    if (s.strace.empty()) {
        vantrel.kill();
    } else {
        // strace writes its counts once Vantrel is gone.
        for (const int pid : bench::descendantsOf(static_cast<int>(vantrel.processId())))
            ::kill(pid, SIGKILL);
    }
    vantrel.waitForFinished(-1);
    cpu = bench::endedChildrenCpuSeconds() - cpuBefore;
    const auto append = [](const std::string& from, const std::string& to) {
        std::ifstream in(from, std::ios::binary);
        std::ofstream(to, std::ios::binary | std::ios::app) << in.rdbuf();
    };
    if (!s.programLog.empty()) {
        for (const fs::directory_entry& log : fs::directory_iterator(install + "/log"))
            if (log.path().filename().string().rfind("Vantrel ", 0) == 0)
                append(log.path().string(), s.programLog);
    }
    if (!s.strace.empty())
        append(s.work + "/strace", s.strace);
    if (elapsed < 0) {
        std::fprintf(stderr, "Vantrel did not reach the switch; its log: %s/log\n", install.c_str());
        return -1;
    }
    return checked(s, install, "Vantrel") ? elapsed : -1;
}

// The reference by hand, with or without the sync; -1 on failure.
double reference(const Setup& s, bool durable, double& cpu)
{
    const std::string install = installOld(s, "reference");
    const std::string work = s.drive + "/reference/.Orvando.update";
    const std::string download = s.work + "/reference-download";
    fs::remove_all(download);
    fs::create_directories(download);
    fs::create_directories(work);
    if (!bench::dropPageCache())
        return -1;
    const std::string script =
        "set -e\n"
        "curl -sSf --cacert \"$CA\" -o \"$DL/release.zip\" \"$URL\"\n"
        "echo \"$SHA  $DL/release.zip\" | sha1sum -c --quiet -\n"
        "cp -a \"$INST/package\" \"$WORK/package\"\n"
        "unzip -qo \"$DL/release.zip\" 'package/*' -d \"$WORK\"\n"
        "mv \"$INST/package\" \"$WORK/old\"\n"
        "mv \"$WORK/package\" \"$INST/package\"\n"
        "if [ \"$DURABLE\" = 1 ]; then sync -f \"$INST/package\"; fi\n";
    QProcess shell;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("CA", QString::fromStdString(s.caFile));
    environment.insert("DL", QString::fromStdString(download));
    environment.insert("URL", QString::fromStdString(s.origin + s.release.source));
    environment.insert("SHA", QString::fromStdString(s.release.sha1));
    environment.insert("INST", QString::fromStdString(install));
    environment.insert("WORK", QString::fromStdString(work));
    environment.insert("DURABLE", durable ? "1" : "0");
    shell.setProcessEnvironment(environment);
    shell.setProcessChannelMode(QProcess::ForwardedChannels);
    const double cpuBefore = bench::endedChildrenCpuSeconds();
    const Clock::time_point start = Clock::now();
    shell.start("/bin/sh", {"-c", QString::fromStdString(script)});
    const bool ok = shell.waitForFinished(-1) && shell.exitStatus() == QProcess::NormalExit && shell.exitCode() == 0;
    const double elapsed = seconds(start);
    cpu = bench::endedChildrenCpuSeconds() - cpuBefore;
    if (!ok) {
        std::fprintf(stderr, "the reference failed\n");
        return -1;
    }
    return checked(s, install, "the reference") ? elapsed : -1;
}

bool makeRelease(Setup& s, std::uint64_t mib)
{
    // The programs alone first, to know what the library files must add.
    const std::string next = s.work + "/next";
    makeProgramFolder(next + "/package", ORVANDO_NEXT_EXE, VANTREL_EXE, "what is new", 0, 0);
    s.release.zip = s.work + "/www/release/orvando-next.zip";
    fs::create_directories(fs::path(s.release.zip).parent_path());
    if (!run("/usr/bin/zip", {"-qrX", QString::fromStdString(s.release.zip), "package"}, next))
        return false;
    const std::uint64_t programs = fs::file_size(s.release.zip);
    const std::uint64_t wanted = mib << 20;
    const std::uint64_t libraries = wanted > programs ? wanted - programs : 0;
    fs::remove_all(next);
    fs::remove(s.release.zip);
    makeProgramFolder(next + "/package", ORVANDO_NEXT_EXE, VANTREL_EXE, "what is new", libraries, 1000);
    if (!run("/usr/bin/zip", {"-qrX", QString::fromStdString(s.release.zip), "package"}, next))
        return false;
    s.release.source = "/release/orvando-next.zip";
    s.release.size = fs::file_size(s.release.zip);
    s.release.sha1 = sha1Hex(s.release.zip);
    s.release.content = contentOf(next + "/package");
    s.oldFolder = s.work + "/old/package";
    makeProgramFolder(s.oldFolder, ORVANDO_EXE, s.vantrel, "what was new", libraries, 2000);
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    Setup s;
    std::uint64_t mib = 91;
    bool exfat = false;
    int rounds = 5;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--rounds" && i + 1 < argc)
            rounds = std::atoi(argv[++i]);
        else if (a == "--program-log" && i + 1 < argc)
            s.programLog = fs::absolute(argv[++i]).string();
        else if (a == "--vantrel" && i + 1 < argc)
            s.vantrel = fs::absolute(argv[++i]).string();
        else if (a == "--strace" && i + 1 < argc)
            s.strace = fs::absolute(argv[++i]).string();
        else if (a == "exfat" || a == "ext4")
            exfat = a == "exfat";
        else
            mib = std::strtoull(a.c_str(), nullptr, 10);
    }
    s.work = fs::temp_directory_path().string() + "/orvando-vantrel-bench-" + std::to_string(::getpid());
    testsupport::enterSandbox(s.work + "/sandbox");
    testsupport::removeAtExit(s.work);
    if (!makeRelease(s, mib)) {
        std::fprintf(stderr, "the release cannot be made (zip)\n");
        return 1;
    }
    std::string error;
    updateserver::TestCertificates certificates;
    if (!updateserver::makeTestCertificates(s.work + "/tls", certificates, error)) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return 1;
    }
    s.caFile = certificates.caFile;
    NginxServer nginx;
    nginx.serveTls(certificates.certFile, certificates.keyFile);
    fs::create_directories(s.work + "/nginx");
    if (!nginx.start(s.work + "/nginx", s.work + "/www", "1m", error)) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return 1;
    }
    s.origin = nginx.origin();

    std::string reason;
    std::unique_ptr<testsupport::LoopDrive> drive =
        testsupport::LoopDrive::create(6 * mib + 256, reason);
    if (!drive || !(exfat ? drive->makeExfat("ORVANDO") : drive->makeExt4()) || !drive->mount()) {
        std::fprintf(stderr, "no drive: %s\n", reason.empty() ? "format or mount failed" : reason.c_str());
        return 1;
    }
    s.drive = drive->mountPoint();
    std::printf("release: %.1f MiB zipped (%zu files), installed onto %s on a loop device\n",
                bench::mib(s.release.size), s.release.content.size(), exfat ? "exFAT (FUSE)" : "ext4");

    bench::SideBySide durable, bare;
    durable.ours = bare.ours = "Vantrel";
    durable.theirs = "curl, sha1sum, cp -a, unzip, mv, sync -f";
    bare.theirs = "the same without sync";
    std::vector<double> oursCpu, durableCpu, bareCpu;
    const std::string loadBefore = bench::loadAverages();
    for (int round = 0; round < rounds; ++round) {
        double o = 0, d = 0, b = 0, oc = 0, dc = 0, bc = 0;
        // Who goes first alternates.
        if (round % 2 == 0) {
            o = ours(s, oc);
            d = reference(s, true, dc);
            b = reference(s, false, bc);
        } else {
            d = reference(s, true, dc);
            b = reference(s, false, bc);
            o = ours(s, oc);
        }
        if (o < 0 || d < 0 || b < 0)
            return 1;
        std::printf("round %d: Vantrel %.3f s, durable %.3f s, bare %.3f s\n", round + 1, o, d, b);
        std::fflush(stdout);
        durable.add(o, d);
        bare.add(o, b);
        oursCpu.push_back(oc);
        durableCpu.push_back(dc);
        bareCpu.push_back(bc);
    }
    fs::remove_all(s.drive + "/ours");
    fs::remove_all(s.drive + "/reference");
    durable.print("Vantrel's install against the durable reference");
    bare.print("Vantrel's install against the bare steps");
    const bench::Figures oc = bench::figuresOf(oursCpu), dc = bench::figuresOf(durableCpu),
                         bc = bench::figuresOf(bareCpu);
    std::printf("   processor time (median): Vantrel %.3f s, durable %.3f s, bare %.3f s\n", oc.median, dc.median,
                bc.median);
    std::printf("   load before: %s, after: %s\n", loadBefore.c_str(), bench::loadAverages().c_str());
    return 0;
}
