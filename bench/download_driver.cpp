// A program that starts as Orvando starts and downloads one package, for the
// download benchmark, which times it as a user's run of the program is
// timed: from the process's start to its end. The process and Qt start up
// (a GUI application, the log in its folder), the vehicle's description is
// fetched and parsed, the package is downloaded with the product's timings,
// and every file is checked on disk (its size; the download itself has
// checked its CRC-32). Running the whole program would add its window,
// login and choices, which no curl process has to match.
//
//   bench_download_driver INF_URL SAVE_DIR LOG_DIR [CA_FILE]
//
// Exits 0 when every file of the package is on disk with its size, and
// prints its peak memory as "peak KiB N"; says what failed and exits 1
// otherwise.
#include <QDirIterator>
#include <QFileInfo>
#include <QGuiApplication>

#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <mutex>
#include <string>

#include "foundation/Deployment.h"
#include "foundation/Log.h"
#include "events/HDownloadState.h"
#include "events/IHPlatformListener.h"
#include "server/api/InternetService.h"
#include "server/api/VehicleInfo.h"
#include "server/download/DownloadService.h"
#include "server/inf/INFFileData.h"

namespace {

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

// Every entry's file below `folder` with the size the description gives it.
bool filesOnDisk(const INFFileData& inf, const std::string& folder)
{
    for (int i = 0; i < inf.getEntryCount(); ++i) {
        const QString name = QString::fromStdString(inf.getAgFileName(i));
        bool found = false;
        for (QDirIterator it(QString::fromStdString(folder), {name}, QDir::Files, QDirIterator::Subdirectories);
             it.hasNext();) {
            found = QFileInfo(it.next()).size() == inf.getAgFileSize(i);
            if (found)
                break;
        }
        if (!found) {
            std::fprintf(stderr, "%s is not on disk with %lld bytes\n", name.toUtf8().constData(),
                         static_cast<long long>(inf.getAgFileSize(i)));
            return false;
        }
    }
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 4) {
        std::fprintf(stderr, "usage: bench_download_driver INF_URL SAVE_DIR LOG_DIR [CA_FILE]\n");
        return 1;
    }
    QGuiApplication app(argc, argv);
    setLogDirPath(QString::fromLocal8Bit(argv[3]));
    deployment::setValue("AllowPlainHttp", "true");
    if (argc > 4)
        deployment::setValue("CaFile", argv[4]);
    // Loopback only: the connectivity probe would look beyond it.
    InternetService::getInstance().setProbe([] { return true; });

    DoneListener listener;
    DownloadHost host;
    host.showLackOfSpace = [](double neededGb) {
        std::fprintf(stderr, "the download needs %0.2f GB of disk space\n", neededGb);
        std::exit(1);
    };
    DownloadService service(&listener, host);
    const std::string save = argv[2];
    service.setDownloadSavePath(save);
    VehicleInfo vehicle;
    vehicle.commonInfoName = "BENCH.inf";
    vehicle.infUrl = argv[1];
    if (!service.requestINFFileDownload(vehicle)) {
        std::fprintf(stderr, "the description %s was not fetched and parsed\n", argv[1]);
        return 1;
    }
    INFFileData inf;
    if (!service.getINFFileDataList(0, inf)) {
        std::fprintf(stderr, "no description after the parse\n");
        return 1;
    }
    int diskType = 1; // a disk that takes one thread per core
    service.startDownloadThreadFunction(diskType);
    if (!listener.wait() || !filesOnDisk(inf, save))
        return 1;
    std::printf("peak KiB %ld\n", peakKiB());
    std::fflush(stdout);
    // A user's run ends here: the files are checked, and the program goes
    // on to unpack and copy them. What a return would add is no part of
    // the download: the service's and the application's teardown (the
    // offscreen platform loads the font configuration only to let go of
    // it), which the program pays when the user closes it.
    flushLog();
    std::_Exit(0);
}
