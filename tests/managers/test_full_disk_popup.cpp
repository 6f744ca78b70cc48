// A download folder on a full disk, as a user meets it: the folder is on a
// small ext4 file system on a loop device with no room left, the download
// of the selected vehicle is started against the local update server, the
// download service refuses and asks for the free-size popup, and in the
// popup another folder (on the hard disk) is chosen: it passes the folder
// check, becomes the download folder, and the user is back on the save
// path page to start again.
#include "managers/UpdateManager.h"

#include "foundation/ApplicationContext.h"
#include "foundation/settings/INI.h"
#include "foundation/settings/IniKey.h"
#include "events/PlatformFilter.h"
#include "events/SceneIds.h"
#include "testsupport/LoopDrive.h"
#include "scene/Bridge.h"
#include "scene/DefLanguages.h"
#include "scene/QmlSceneController.h"
#include "scene/SceneController.h"
#include "scene/UpdateSceneController.h"
#include "server/api/InternetService.h"
#include "server/errorlog/ErrorLogRepository.h"
#include "testsupport/LocalServer.h"
#include "testsupport/PopupHost.h"
#include "testsupport/TestFiles.h"

#include "support/ManagerRig.h"

#include <QFile>
#include <QGuiApplication>
#include <QQmlComponent>
#include <QQmlContext>
#include <QQmlEngine>
#include <QUrl>

#include <fstream>
#include <vector>

using namespace sceneid;

QCoreApplication* orvandoCreateApplication(int& argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("QT_QUICK_BACKEND", "software");
    return new QGuiApplication(argc, argv);
}

namespace {

// Writes until the file system takes no more.
void fill(const std::string& folder)
{
    std::ofstream out(folder + "/filler", std::ios::binary);
    const std::vector<char> block(1 << 20, 'x');
    for (int i = 0; i < 4096 && out.write(block.data(), static_cast<std::streamsize>(block.size())); ++i)
        out.flush();
}

} // namespace

class FullDiskPopup : public testsupport::LocalServerTest {};

TEST_F(FullDiskPopup, TheFreeSizePopupTakesAnotherFolder)
{
    auto disk = testsupport::LoopDrive::forTest(32, testsupport::DriveFormat::Ext4, "", testsupport::DriveMount::Required);
    if (!disk)
        return;
    fill(disk->mountPoint());

    Q_INIT_RESOURCE(qml);
    Q_INIT_RESOURCE(resources);
    QFile::remove(QString::fromStdString(INI::commonFilePath()));
    QFile::remove(QString::fromStdString(INI::getIniFilePath(0)));
    InternetService::getInstance().setProbe([] { return true; });
    HPlatformInterface::Services services = HPlatformInterface::Services::real();
    const std::string errorLog = testsupport::makeTempDir("errorlog") + "/errorlog.txt";
    services.errorLog = [errorLog] { return std::make_unique<ErrorLogRepository>(errorLog); };
    services.liveUpdate = nullptr;
    auto program = std::make_unique<managertest::Program>(services);
    ApplicationContext::getInstance().addGuid("KR", "KR00000001test");
    HPlatformInterface* facade = program->facade.get();
    SceneController* scene = program->scene.get();
    UpdateSceneController* update = program->updateScene.get();
    managertest::skipStartNotices(*facade);
    scene->setStorageFolder(QString::fromStdString(disk->mountPoint()));
    scene->sendSaveFolderINI();

    // The selected vehicle's next step on the hard disk, then the save path
    // page's OK (which records itself) and the download page's start.
    ASSERT_TRUE(managertest::logIn(*scene, 0, "lm.driver", "sample-pass-lm"));
    scene->onSceneState(VEHICLEM, QmlSceneController::VMSS_LoginComplete);
    ASSERT_EQ(scene_VEHICLE_SELECT, scene->getSceneId());
    scene->setSelectedDeviceName("Navi 8");
    scene->onSceneState(VEHICLEM, QmlSceneController::VMSS_VehicleInfoList);
    scene->setSelectedDiskIndex(0);
    ASSERT_TRUE(scene->sendSelectVehicleInfo());
    scene->onSceneState(VEHICLEM, QmlSceneController::VMSS_SelectedVehicleInfo + QmlSceneController::VMA_StartRequestUpdateLimited);
    ASSERT_EQ(scene_UPDATE_SAVE_PATH, scene->getSceneId());
    update->setMapFolderError(0, 0);
    scene->sendCurrentViewMode(scene_UPDATE_DOWNLOAD);
    update->onUpdateSceneState(QmlSceneController::US_StartDownload, 0);
    ASSERT_TRUE(managertest::waitFor([scene] { return scene->getSceneId() == scene_HARDDISK_FREESIZE_ERROR; }, 60000));

    // The popup the shell shows for it.
    testsupport::PopupHost popups;
    QString error;
    ASSERT_TRUE(popups.open(facade, scene, update, &error)) << qPrintable(error);
    std::unique_ptr<QObject> popup = popups.show(scene->getSceneQmlAddress(), &error);
    ASSERT_TRUE(popup) << qPrintable(error);

    const std::string other = testsupport::makeTempDir("other maps");
    QObject* dialog = popup->findChild<QObject*>(QStringLiteral("folderDialog"));
    ASSERT_TRUE(dialog);
    dialog->setProperty("folder", QUrl::fromLocalFile(QString::fromStdString(other)));
    QMetaObject::invokeMethod(dialog, "accepted");

    EXPECT_EQ(scene_UPDATE_SAVE_PATH, scene->getSceneId());
    EXPECT_EQ(other, scene->getStorageFolder().toStdString());
    EXPECT_EQ(other, scene->getSaveFolderINI().toStdString());

    popup.reset();
    popups.close();
    program.reset();
    InternetService::getInstance().setProbe(nullptr);
    EXPECT_TRUE(disk->unmount());
}
