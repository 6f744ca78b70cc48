#pragma once
// A test on the program's objects against the suite's local update server:
// the settings files of the sandbox removed, the connectivity probe saying
// what mOnline says, the program started by startProgram and taken down
// again after the test. Header-only: only the tests that link the local
// server support include it.
#include "foundation/settings/INI.h"
#include "foundation/settings/IniKey.h"
#include "events/PlatformFilter.h"
#include "events/SceneIds.h"
#include "scene/SceneController.h"
#include "server/api/InternetService.h"
#include "testsupport/LocalServer.h"

#include "ManagerRig.h"

#include <QFile>

#include <atomic>
#include <memory>
#include <string>

namespace managertest {

class ProgramTest : public testsupport::LocalServerTest {
protected:
    void TearDown() override
    {
        mProgram.reset();
        InternetService::getInstance().setProbe(nullptr);
        LocalServerTest::TearDown();
    }

    // A program on `services`, without the start's notices.
    void startProgram(const HPlatformInterface::Services& services = serverServices())
    {
        QFile::remove(QString::fromStdString(INI::commonFilePath()));
        QFile::remove(QString::fromStdString(INI::getIniFilePath(0)));
        InternetService::getInstance().setProbe([this] { return mOnline.load(); });
        mProgram = std::make_unique<Program>(services);
        mFacade = mProgram->facade.get();
        mScene = mProgram->scene.get();
        mUpdateScene = mProgram->updateScene.get();
        skipStartNotices(*mFacade);
    }

    void setCommon(eKeyOfINI key, const std::string& value)
    {
        mFacade->setQebINI(toInt(key), value, IniSection::COMMON);
    }
    std::string common(eKeyOfINI key)
    {
        std::string value;
        mFacade->getQebINI(toInt(key), value, IniSection::COMMON);
        return value;
    }
    void vehicleEvent(int type) { mScene->onSceneState(VEHICLEM, type); }

    // Logs in as `account`, picks the first vehicle of the list and the
    // hard disk: on the selected-vehicle page.
    void toSelectedVehicle(const Account& account)
    {
        ASSERT_TRUE(logIn(*mScene, account.brand, account.id, account.password));
        vehicleEvent(kLoginComplete);
        ASSERT_EQ(sceneid::scene_VEHICLE_SELECT, mScene->getSceneId());
        mScene->setSelectedDeviceName(QString::fromStdString(mScene->vehicleInfoList().front().deviceName));
        vehicleEvent(800);
        ASSERT_EQ(sceneid::scene_VEHICLE_SELECT_INFO, mScene->getSceneId());
        mScene->setSelectedDiskIndex(0);
    }

    std::atomic<bool> mOnline{true};
    std::unique_ptr<Program> mProgram;
    HPlatformInterface* mFacade = nullptr;
    SceneController* mScene = nullptr;
    UpdateSceneController* mUpdateScene = nullptr;
};

} // namespace managertest
