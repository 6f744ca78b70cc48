// The download-folder and storage popups reached as a user reaches them, on
// real folders and drives: a folder chosen in the free-size popups' folder
// dialog goes through the real folder check and leads to the popup of its
// result (a folder on a removable drive, a missing or system folder, a
// 150-byte path), a usable one becomes the download folder; the popups'
// OK returns to the page the error came from; a full disk (a small ext4 file
// system on a loop device as the download folder) shows the dealer's
// shortfall; the folder-opening popups open the nearest folder that exists.
#include "qml/support/QmlHarness.h"

#include "testsupport/LoopDrive.h"
#include "testsupport/PopupHost.h"
#include "testsupport/Storage.h"
#include "scene/Bridge.h"
#include "scene/DefLanguages.h"
#include "scene/SceneController.h"
#include "scene/UpdateSceneController.h"
#include "testsupport/TestFiles.h"

#include <gtest/gtest.h>

#include <QDesktopServices>
#include <QFile>
#include <QGuiApplication>
#include <QQmlComponent>
#include <QQmlContext>
#include <QQmlEngine>
#include <QSignalSpy>
#include <QTest>
#include <QUrl>

#include <algorithm>
#include <filesystem>
#include <memory>

namespace fs = std::filesystem;

QCoreApplication* orvandoCreateApplication(int& argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("QT_QUICK_BACKEND", "software");
    return new QGuiApplication(argc, argv);
}

// Takes the folders the popups hand to the file browser: the desktop's
// opener first on PATH writes each argument it is given on a line.
class FolderOpener : public QObject {
    Q_OBJECT
public:
    FolderOpener()
    {
        const std::string bin = testsupport::makeTempDir("opener");
        mRecord = QString::fromStdString(bin + "/opened.txt");
        testsupport::writeFile(bin + "/xdg-open", "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\" >> \""
                                                       + mRecord.toStdString() + "\"; done\n");
        QFile::setPermissions(QString::fromStdString(bin + "/xdg-open"),
                              QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        mPath = qgetenv("PATH");
        qputenv("PATH", QByteArray::fromStdString(bin) + ':' + mPath);
    }
    ~FolderOpener() override { qputenv("PATH", mPath); }
    // The folders opened so far, once `count` have come (the opener runs
    // on its own), or after a short while when fewer come.
    QStringList opened(int count) const
    {
        QStringList lines;
        // Fewer than `count` may come: the lines read so far are the answer.
        (void)QTest::qWaitFor([&] {
            QFile file(mRecord);
            lines = file.open(QIODevice::ReadOnly)
                ? QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts) : QStringList();
            return lines.size() >= count && count > 0;
        }, count > 0 ? 5000 : 200);
        return lines;
    }
    void clear() { QFile::remove(mRecord); }

private:
    QString mRecord;
    QByteArray mPath;
};

namespace {

constexpr int kSelectedVehicle = 3;
constexpr int kSavePath = 6;
constexpr int kDownloadComplete = 8;

QString url(const std::string& path)
{
    return QUrl::fromLocalFile(QString::fromStdString(path)).toString();
}

class FolderPopupRoads : public ::testing::Test {
protected:
    // The program's scene objects, over the program's own platform or, with
    // `loopIsRemovable`, over a facade that sees the test's loop drives as sticks.
    void start(bool loopIsRemovable)
    {
        qmltest::initResources();
        if (loopIsRemovable) {
            mOwnedPlatform = testsupport::storageOnlyFacade();
            mPlatform = mOwnedPlatform.get();
        } else {
            mPlatform = HPlatformInterface::getInstance();
        }
        mScene = std::make_unique<SceneController>(mPlatform);
        mScene->setUpdateSceneController(UpdateSceneController::getInstance());
        QString error;
        ASSERT_TRUE(mPopups.open(mPlatform, mScene.get(), UpdateSceneController::getInstance(), &error))
            << qPrintable(error);
        mBase = testsupport::makeTempDir("roads");
    }
    void TearDown() override
    {
        mPopup.reset();
        mPopups.close();
    }

    // Shows a scene as the shell does: asks for it, loads its document
    // and starts it.
    QObject* show(int sceneId)
    {
        mScene->sendCurrentViewMode(sceneId);
        QString error;
        mPopup = mPopups.show(mScene->property("nSceneQmlAddress").toString(), &error);
        EXPECT_TRUE(mPopup) << qPrintable(error);
        return mPopup.get();
    }

    int sceneId() const { return mScene->property("nSceneID").toInt(); }

    void chooseInDialog(const std::string& folder)
    {
        QObject* dialog = mPopup->findChild<QObject*>(QStringLiteral("folderDialog"));
        ASSERT_TRUE(dialog);
        dialog->setProperty("folder", QUrl(url(folder)));
        QMetaObject::invokeMethod(dialog, "accepted");
    }

    void click(const char* button)
    {
        QObject* target = mPopup->findChild<QObject*>(QLatin1String(button));
        ASSERT_TRUE(target) << button;
        QMetaObject::invokeMethod(target, "clicked");
    }

    std::unique_ptr<HPlatformInterface> mOwnedPlatform;
    HPlatformInterface* mPlatform = nullptr;
    std::unique_ptr<SceneController> mScene;
    testsupport::PopupHost mPopups;
    std::unique_ptr<QObject> mPopup;
    FolderOpener mOpener;
    std::string mBase;
};

} // namespace

// The vehicle flow's free-size popup (56) and the settings' one (74): each
// chosen folder leads to the popup its check result names, whose OK goes
// back by the recorded page; nothing refused becomes the download folder.
TEST_F(FolderPopupRoads, ARefusedFolderLeadsToItsPopupAndBack)
{
    start(false);
    const std::string kept = mBase + "/Kept";
    fs::create_directories(kept);
    mScene->setStorageFolder(QString::fromStdString(kept));
    mScene->sendSaveFolderINI();
    const struct {
        const char* tag;
        std::string folder;
        int vehicleFlowPopup;
        int settingsPopup;
        const char* button;
    } cases[] = {
        {"missing", mBase + "/gone/Maps", 54, 72, "button_retry"},
        {"system folder", "/etc", 54, 72, "button_retry"},
        {"150 bytes", testsupport::folderOfLength(mBase, 150), 201, 501, "button_Confirm"},
    };
    for (const auto& c : cases) {
        for (int recorded : {kSelectedVehicle, 0}) {
            SCOPED_TRACE(std::string(c.tag) + " recorded " + std::to_string(recorded));
            UpdateSceneController::getInstance()->setMapFolderError(recorded, 0);
            show(56);
            chooseInDialog(c.folder);
            EXPECT_EQ(c.vehicleFlowPopup, sceneId());
            EXPECT_EQ(url(c.folder), mScene->property("nTempStorageFolder").toString());
            show(c.vehicleFlowPopup);
            click(c.button);
            EXPECT_EQ(recorded == kSelectedVehicle ? kSelectedVehicle : kSavePath, sceneId());
            EXPECT_EQ((kept), mScene->getStorageFolder().toStdString());
            EXPECT_EQ((kept), mScene->getSaveFolderINI().toStdString());
        }
        SCOPED_TRACE(std::string(c.tag) + " in the settings");
        show(74);
        chooseInDialog(c.folder);
        EXPECT_EQ(c.settingsPopup, sceneId());
        QSignalSpy closed(mScene.get(), SIGNAL(closingPopupRequested()));
        show(c.settingsPopup);
        click(c.button);
        EXPECT_EQ(1, closed.count());
        EXPECT_EQ((kept), mScene->getStorageFolder().toStdString());
    }
}

TEST_F(FolderPopupRoads, AUsableFolderBecomesTheDownloadFolder)
{
    start(false);
    const std::string chosen = mBase + "/My Maps é";
    fs::create_directories(chosen);
    for (int recorded : {kSelectedVehicle, 0}) {
        SCOPED_TRACE(recorded);
        mScene->setStorageFolder(QString::fromStdString(mBase));
        mScene->sendSaveFolderINI();
        UpdateSceneController::getInstance()->setMapFolderError(recorded, 0);
        show(56);
        chooseInDialog(chosen);
        EXPECT_EQ(recorded == kSelectedVehicle ? kSelectedVehicle : kSavePath, sceneId());
        EXPECT_EQ((chosen), mScene->getStorageFolder().toStdString());
        EXPECT_EQ((chosen), mScene->getSaveFolderINI().toStdString());
    }
    // The settings' popup takes it and closes; saving is the settings' own.
    mScene->setStorageFolder(QString::fromStdString(mBase));
    mScene->sendSaveFolderINI();
    QSignalSpy closed(mScene.get(), SIGNAL(closingPopupRequested()));
    show(74);
    chooseInDialog(chosen);
    EXPECT_EQ(1, closed.count());
    EXPECT_EQ((chosen), mScene->getStorageFolder().toStdString());
    EXPECT_EQ((mBase), mScene->getSaveFolderINI().toStdString());
}

// Coming from the selected-vehicle page, the free-size popup shows the
// folder saved in the settings, whole.
TEST_F(FolderPopupRoads, TheFreeSizePopupShowsTheSavedFolder)
{
    start(false);
    const std::string saved = mBase + "/Saved Maps";
    fs::create_directories(saved);
    mScene->setStorageFolder(QString::fromStdString(saved));
    mScene->sendSaveFolderINI();
    UpdateSceneController::getInstance()->setMapFolderError(kSelectedVehicle, 0);
    show(56);
    QObject* text = mPopup->findChild<QObject*>(QStringLiteral("folderText"));
    ASSERT_TRUE(text);
    EXPECT_EQ((saved), text->property("text").toString().toStdString());
}

TEST_F(FolderPopupRoads, AFolderOnARemovableDriveLeadsToTheHardDiskOnlyPopup)
{
    auto drive = testsupport::LoopDrive::forTest(64, testsupport::DriveFormat::Exfat, "MAPSD",
                                                 testsupport::DriveMount::Required);
    if (!drive)
        return;
    start(true);
    // Our drive is listed once the service has seen it (other tests on
    // this machine may have drives of their own attached).
    const auto listed = [this, &drive] {
        StorageDeviceList drives;
        mPlatform->getRemovableDriveInfo(drives);
        return std::any_of(drives.begin(), drives.end(),
                           [&drive](const auto& d) { return d.second.volumePath == drive->mountPoint(); });
    };
    for (int i = 0; i < 200 && !listed(); ++i)
        QTest::qWait(50);
    ASSERT_TRUE(listed());
    const std::string onDrive = drive->mountPoint() + "/Maps";
    fs::create_directories(onDrive);
    mScene->setStorageFolder(QString::fromStdString(mBase));
    for (int recorded : {kSelectedVehicle, 0}) {
        SCOPED_TRACE(recorded);
        UpdateSceneController::getInstance()->setMapFolderError(recorded, 0);
        show(56);
        chooseInDialog(onDrive);
        EXPECT_EQ(55, sceneId());
        show(55);
        click("button_Confirm");
        EXPECT_EQ(recorded == kSelectedVehicle ? kSelectedVehicle : kSavePath, sceneId());
    }
    show(74);
    chooseInDialog(drive->mountPoint());
    EXPECT_EQ(73, sceneId());
    EXPECT_EQ((mBase), mScene->getStorageFolder().toStdString());
    mPopup.reset();
    EXPECT_TRUE(drive->unmount());
}

// A download folder on a nearly full disk: the dealer's shortfall popup
// shows the missing space the scene controller worked out.
TEST_F(FolderPopupRoads, AFullDiskShowsTheDealersShortfall)
{
    auto drive = testsupport::LoopDrive::forTest(64, testsupport::DriveFormat::Ext4, "",
                                                 testsupport::DriveMount::Required);
    if (!drive)
        return;
    start(false);
    mScene->setStorageFolder(QString::fromStdString(drive->mountPoint()));
    ASSERT_TRUE(mScene->getHardDiskFreeSize(qlonglong(1) << 30));
    const QString shortfall = UpdateSceneController::getInstance()->getDealerFreeSize();
    // 1 GB of models and the 30 GB reserve on a disk of 64 MB.
    EXPECT_GT(shortfall.toDouble(), 30.9);
    EXPECT_LE(shortfall.toDouble(), 31.0);
    show(87);
    QObject* text = mPopup->findChild<QObject*>(QStringLiteral("shortfallText"));
    ASSERT_TRUE(text);
    const QString shown = text->property("text").toString();
    EXPECT_TRUE(shown.contains(QStringLiteral(" ") + shortfall + QStringLiteral(" GB"))) << qPrintable(shown);
    EXPECT_FALSE(shown.contains(QStringLiteral("%d")));
    QSignalSpy closed(mScene.get(), SIGNAL(closingPopupRequested()));
    click("button_yes");
    EXPECT_EQ(1, closed.count());
    mPopup.reset();
    EXPECT_TRUE(drive->unmount());
}

// The finished download's folder lost its last two levels: OK opens the
// nearest folder that exists and returns to the download-complete page;
// back returns without opening anything.
TEST_F(FolderPopupRoads, TheCompletePagesPopupsOpenTheNearestExistingFolder)
{
    start(false);
    mScene->setStorageFolder(QString::fromStdString(mBase + "/moved/away"));
    show(40106);
    QMetaObject::invokeMethod(mPopup.get(), "backClicked");
    EXPECT_EQ(kDownloadComplete, sceneId());
    EXPECT_TRUE(mOpener.opened(0).isEmpty());
    show(40106);
    click("button_Confirm");
    EXPECT_EQ(kDownloadComplete, sceneId());
    EXPECT_EQ(QStringList{QString::fromStdString(mBase)}, mOpener.opened(1));

    // The twin only returns.
    mOpener.clear();
    show(40107);
    click("button_Confirm");
    EXPECT_EQ(kDownloadComplete, sceneId());
    EXPECT_TRUE(mOpener.opened(0).isEmpty());

    // In the open-folder mode the save-path popup opens the download folder
    // (here missing, so its nearest parent) and returns to the complete page.
    show(200);
    emit UpdateSceneController::getInstance()->updateCompleteOpenFolder();
    click("button_Confirm");
    EXPECT_EQ(kDownloadComplete, sceneId());
    EXPECT_EQ(QStringList{QString::fromStdString(mBase)}, mOpener.opened(1));
}

#include "test_folder_popup_roads.moc"
