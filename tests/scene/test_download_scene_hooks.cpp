// The download service reaches the scene controller through the hooks the
// program gives the facade: the selected target and drive are read on the
// service's threads, and a scene request arrives on the GUI thread.
#include "scene/DownloadSceneHooks.h"

#include "events/HDownloadState.h"
#include "platform/HPlatformInterface.h"
#include "events/PlatformFilter.h"
#include "scene/SceneController.h"
#include "server/api/VehicleInfo.h"
#include "server/download/DownloadService.h"
#include "testsupport/TestFiles.h"
#include "tools/update-server/harness/LocalUpdateServer.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>

#include <cmath>
#include <condition_variable>
#include <mutex>

namespace {

// The sample vehicle of the local update server; no request is made here.
VehicleInfo sampleVehicle()
{
    VehicleInfo v;
    v.commonInfoName = "LM_ASTER_NAV.inf";
    v.infUrl = "https://127.0.0.1:9/inf/LM_ASTER_NAV.inf";
    v.brand = "LUSTREM";
    v.m_code = "LA8";
    v.swVersion = "LA8.KOR.S5W_M.V001.001.240101";
    return v;
}

std::string sampleInf()
{
    std::string text = testsupport::readFile(updateserver::sampleDataDir() + "/files/inf/LM_ASTER_NAV.inf");
    const std::string marker = "@ORIGIN@";
    for (size_t at = text.find(marker); at != std::string::npos; at = text.find(marker, at))
        text.replace(at, marker.size(), "https://127.0.0.1:9");
    return text;
}

struct CopyStates : IHPlatformListener {
    std::mutex mutex;
    std::condition_variable changed;
    std::vector<int> states;
    void onFileCopyState(int& state, int&, std::uint64_t&, std::uint64_t&, std::uint64_t&, int&, int&,
                         std::string&) override
    {
        std::lock_guard<std::mutex> lock(mutex);
        states.push_back(state);
        changed.notify_all();
    }
    bool waitFor(int state)
    {
        std::unique_lock<std::mutex> lock(mutex);
        return changed.wait_for(lock, std::chrono::seconds(20), [&] {
            return std::find(states.begin(), states.end(), state) != states.end();
        });
    }
};

class DownloadSceneHooksTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        mScene = SceneController::getInstance();
        mScene->sendCurrentViewMode(0);
        mScene->setSelectedDiskIndex(0);
        mScene->setSelectedDrivePaths({});
    }
    void TearDown() override
    {
        mScene->setSelectedDiskIndex(0);
        mScene->setSelectedDrivePaths({});
    }

    // A facade whose only service is a download service on the sample INF,
    // with the program's own host but the disk space and drive check given.
    std::unique_ptr<HPlatformInterface> makeFacade(double freeGb)
    {
        HPlatformInterface::Services services;
        services.download = [this, freeGb](HPlatformInterface* facade) {
            DownloadHost host = HPlatformInterface::downloadHostOf(facade);
            host.freeSpace = [freeGb](const std::string&, double& total, double& free) { total = free = freeGb; };
            host.removableDriveValid = [this](const std::string& drive) {
                std::lock_guard<std::mutex> lock(mDriveMutex);
                mCheckedDrives.push_back(drive);
                mCheckThread = QThread::currentThread();
                return false;
            };
            DownloadTimings timings;
            timings.driveRetryMs = 1;
            auto service = std::make_unique<DownloadService>(facade, host, timings);
            const std::string save = testsupport::makeTempDir("save");
            service->setDownloadSavePath(save);
            EXPECT_TRUE(service->requestINFFileParser(sampleInf(), sampleVehicle()));
            service->setDownloadSavePath(save);
            return service;
        };
        auto facade = std::make_unique<HPlatformInterface>(services);
        facade->setDownloadSceneHooks(downloadSceneHooksOf(mScene));
        return facade;
    }

    SceneController* mScene = nullptr;
    std::mutex mDriveMutex;
    std::vector<std::string> mCheckedDrives;
    QThread* mCheckThread = nullptr;
};

} // namespace

TEST_F(DownloadSceneHooksTest, TooLittleSpaceAsksForTheFreeSpacePopupOnTheGuiThread)
{
    auto facade = makeFacade(0.001);
    int type = 0;
    facade->startDownloadThreadFunction(type);

    QElapsedTimer timer;
    timer.start();
    while (mScene->getSceneId() != 56 && timer.elapsed() < 20000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    EXPECT_EQ(56, mScene->getSceneId());
    // The popup asks for the space the check asked for, in whole GB rounded
    // up: freeing that much lets the next start pass.
    const double needed = facade->getNeededSpace();
    ASSERT_GT(needed, 2.0);
    EXPECT_EQ(QString("at least %1 GB").arg(static_cast<int>(std::ceil(needed))),
              mScene->sendInsertStringRequest(3, "at least %d GB"));
    facade->release();
}

TEST_F(DownloadSceneHooksTest, TheSelectedDriveReachesTheService)
{
    mScene->setSelectedDiskIndex(1);
    mScene->setSelectedDrivePaths({QStringLiteral("file:///media/user/STICK"), QStringLiteral("/media/user/OTHER")});
    auto facade = makeFacade(1000);
    CopyStates copy;
    facade->setEventListener(&copy);
    facade->subscribeEvent(PLATFORM_FILTER_COPY, &copy);

    int type = 0;
    facade->startDownloadThreadFunction(type);
    // The drive cannot be written: the service says so and does not start.
    ASSERT_TRUE(copy.waitFor(FileCopyStateDriveInvalid));
    facade->release();

    std::lock_guard<std::mutex> lock(mDriveMutex);
    ASSERT_FALSE(mCheckedDrives.empty());
    EXPECT_EQ("/media/user/STICK", mCheckedDrives.front());
    EXPECT_NE(QCoreApplication::instance()->thread(), mCheckThread);
}

TEST_F(DownloadSceneHooksTest, WithoutHooksThePackageStaysOnTheComputer)
{
    HPlatformInterface facade{HPlatformInterface::Services{}};
    const DownloadHost host = HPlatformInterface::downloadHostOf(&facade);
    mScene->setSelectedDiskIndex(2);
    EXPECT_EQ(0, host.selectedDiskIndex());
    EXPECT_EQ("", host.selectedDrivePath());
    host.showLackOfSpace(3.5); // only logged
    facade.setDownloadSceneHooks(downloadSceneHooksOf(mScene));
    EXPECT_EQ(2, host.selectedDiskIndex());
}
