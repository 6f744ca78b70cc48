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
#include "server/download/DownloadService.h"
#include "server/errorlog/ErrorLogRepository.h"
#include "testsupport/LocalServer.h"
#include "testsupport/PopupHost.h"
#include "testsupport/TestFiles.h"

#include "support/ManagerRig.h"

#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QQmlComponent>
#include <QQmlContext>
#include <QQmlEngine>
#include <QUrl>

#include <algorithm>
#include <atomic>
#include <cmath>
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

// Writes until the file system takes no more room in pieces of 1 MiB:
// less than that is left.
void fillNearly(const std::string& folder)
{
    QFile out(QString::fromStdString(folder + "/filler"));
    if (!out.open(QIODevice::Append | QIODevice::Unbuffered))
        return;
    const QByteArray block(1 << 20, 'x');
    for (int i = 0; i < 4096 && out.write(block) == block.size(); ++i) {
    }
}

// Writes until the file system takes no more: in large pieces, then in
// small ones until not even one more fits.
void fill(const std::string& folder)
{
    QFile out(QString::fromStdString(folder + "/filler"));
    if (!out.open(QIODevice::Append | QIODevice::Unbuffered))
        return;
    for (const qint64 piece : {qint64(1) << 20, qint64(4096), qint64(512)}) {
        const QByteArray block(piece, 'x');
        for (int i = 0; i < 4096; ++i)
            if (out.write(block) != piece)
                break;
    }
}

} // namespace

class FullDiskPopup : public testsupport::LocalServerTest {
protected:
    void TearDown() override
    {
        finish();
        LocalServerTest::TearDown();
    }

    // The popup and the program go, in this order (before a drive they
    // used is unmounted).
    void finish()
    {
        mPopup.reset();
        mPopups.close();
        mProgram.reset();
        InternetService::getInstance().setProbe(nullptr);
    }

    // The selected vehicle's download into `folder` started as the user
    // starts it: the selected vehicle's next step on the hard disk, then the
    // save path page's OK (which records itself) and the download page's
    // start. `services` as the program's but for the download service.
    void startDownloadInto(const std::string& folder, const HPlatformInterface::Services& given)
    {
        Q_INIT_RESOURCE(qml);
        Q_INIT_RESOURCE(resources);
        QFile::remove(QString::fromStdString(INI::commonFilePath()));
        QFile::remove(QString::fromStdString(INI::getIniFilePath(0)));
        InternetService::getInstance().setProbe([] { return true; });
        HPlatformInterface::Services services = given;
        const std::string errorLog = testsupport::makeTempDir("errorlog") + "/errorlog.txt";
        services.errorLog = [errorLog] { return std::make_unique<ErrorLogRepository>(errorLog); };
        services.liveUpdate = nullptr;
        mProgram = std::make_unique<managertest::Program>(services);
        ApplicationContext::getInstance().addGuid("KR", "KR00000001test");
        scene = mProgram->scene.get();
        update = mProgram->updateScene.get();
        managertest::skipStartNotices(*mProgram->facade);
        scene->setStorageFolder(QString::fromStdString(folder));
        scene->sendSaveFolderINI();

        ASSERT_TRUE(managertest::logIn(*scene, 0, "lm.driver", "sample-pass-lm"));
        scene->onSceneState(VEHICLEM, QmlSceneController::VMSS_LoginComplete);
        ASSERT_EQ(scene_VEHICLE_SELECT, scene->getSceneId());
        scene->setSelectedDeviceName("Navi 8");
        scene->onSceneState(VEHICLEM, QmlSceneController::VMSS_VehicleInfoList);
        scene->setSelectedDiskIndex(0);
        ASSERT_TRUE(scene->sendSelectVehicleInfo());
        scene->onSceneState(VEHICLEM,
                            QmlSceneController::VMSS_SelectedVehicleInfo + QmlSceneController::VMA_StartRequestUpdateLimited);
        ASSERT_EQ(scene_UPDATE_SAVE_PATH, scene->getSceneId());
        update->setMapFolderError(0, 0);
        scene->sendCurrentViewMode(scene_UPDATE_DOWNLOAD);
        update->onUpdateSceneState(QmlSceneController::US_StartDownload, 0);
    }

    // The popup the shell shows for the current scene.
    void showPopup()
    {
        QString error;
        ASSERT_TRUE(mPopups.open(mProgram->facade.get(), scene, update, &error)) << qPrintable(error);
        mPopup = mPopups.show(scene->getSceneQmlAddress(), &error);
        ASSERT_TRUE(mPopup) << qPrintable(error);
    }

    // What the popup asks to free: the space the download's check of the
    // free space needs, in whole GB rounded up.
    void expectTheNeededSpaceAsked()
    {
        const double needed = mProgram->facade->getNeededSpace();
        ASSERT_GT(needed, 2.0);
        QObject* text = mPopup->findChild<QObject*>(QStringLiteral("neededText"));
        ASSERT_TRUE(text);
        const QString shown = text->property("text").toString();
        const QString figure = QString::number(static_cast<int>(std::ceil(needed)));
        EXPECT_EQ(QString(DefLanguages::textOf("LID_PC_20602_06")).replace("%d", figure), shown);
    }

    std::unique_ptr<managertest::Program> mProgram;
    testsupport::PopupHost mPopups;
    std::unique_ptr<QObject> mPopup;
    SceneController* scene = nullptr;
    UpdateSceneController* update = nullptr;
};

TEST_F(FullDiskPopup, TheFreeSizePopupTakesAnotherFolder)
{
    auto disk = testsupport::LoopDrive::forTest(32, testsupport::DriveFormat::Ext4, "", testsupport::DriveMount::Required);
    if (!disk)
        return;
    fillNearly(disk->mountPoint());

    startDownloadInto(disk->mountPoint(), HPlatformInterface::Services::real());
    ASSERT_TRUE(managertest::waitFor([this] { return scene->getSceneId() == scene_HARDDISK_FREESIZE_ERROR; }, 60000));
    showPopup();
    expectTheNeededSpaceAsked();

    const std::string other = testsupport::makeTempDir("other maps");
    QObject* dialog = mPopup->findChild<QObject*>(QStringLiteral("folderDialog"));
    ASSERT_TRUE(dialog);
    dialog->setProperty("folder", QUrl::fromLocalFile(QString::fromStdString(other)));
    QMetaObject::invokeMethod(dialog, "accepted");

    EXPECT_EQ(scene_UPDATE_SAVE_PATH, scene->getSceneId());
    EXPECT_EQ(other, scene->getStorageFolder().toStdString());
    EXPECT_EQ(other, scene->getSaveFolderINI().toStdString());

    finish();
    EXPECT_TRUE(disk->unmount());
}

TEST_F(FullDiskPopup, ADiskThatFillsDuringTheDownloadIsNamedAsSuch)
{
    auto disk = testsupport::LoopDrive::forTest(32, testsupport::DriveFormat::Ext4, "", testsupport::DriveMount::Required);
    if (!disk)
        return;
    // The start's check finds room; once the journal is written (the
    // journal check asks which files are double-compressed) another
    // program fills the disk, before a file of the package is.
    HPlatformInterface::Services services = HPlatformInterface::Services::real();
    const std::string mount = disk->mountPoint();
    auto filled = std::make_shared<std::atomic<bool>>(false);
    services.download = [mount, filled](HPlatformInterface* facade) {
        DownloadHost host = HPlatformInterface::downloadHostOf(facade);
        host.freeSpace = [](const std::string&, double& total, double& free) { total = free = 1000; };
        host.isDblDecomFile = [facade, mount, filled](const std::string& name) {
            if (!filled->exchange(true))
                fill(mount);
            return facade->isDblDecomFile(name);
        };
        return std::make_unique<DownloadService>(facade, host, deployedDownloadTimings());
    };

    startDownloadInto(disk->mountPoint(), services);
    ASSERT_TRUE(managertest::waitFor(
        [this] {
            const int id = scene->getSceneId();
            return id == scene_HARDDISK_FREESIZE_ERROR || id == scene_UPDATE_ERROR || id == scene_UPDATE_NETWORK_ERROR;
        },
        60000));
    // The free-size popup, not the download error's firewall advice.
    ASSERT_EQ(scene_HARDDISK_FREESIZE_ERROR, scene->getSceneId());
    showPopup();
    expectTheNeededSpaceAsked();

    finish();
    EXPECT_TRUE(disk->unmount());
}
