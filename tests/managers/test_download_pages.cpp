// A download as a user does it: the real main window on the real scene
// controllers, managers and services, against the local update server. The
// user's clicks are real mouse clicks on the pages the shell shows: the
// save path page's OK starts the download, the download page shows it
// moving, Pause and Continue stop and go on, the stop confirmation and the
// error popups answer, and the completion page opens the package's folder.
#include "scene/QmlSceneController.h"
#include "events/SceneIds.h"
#include "managers/UpdateManager.h"

#include "foundation/settings/INI.h"
#include "foundation/settings/IniKey.h"
#include "scene/Bridge.h"
#include "scene/DefLanguages.h"
#include "scene/SceneController.h"
#include "scene/UpdateSceneController.h"
#include "server/api/InternetService.h"
#include "server/download/DownloadService.h"
#include "testsupport/LocalServer.h"
#include "testsupport/TestFiles.h"
#include "events/PlatformFilter.h"
#include "platform/storage/StorageService.h"

#include "support/DamagedServer.h"
#include "support/ManagerRig.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <vector>

using namespace sceneid;

QCoreApplication* orvandoCreateApplication(int& argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("QT_QUICK_BACKEND", "software");
    return new QApplication(argc, argv);
}

// The program's pages and pictures (outside any namespace, as the
// resource registration must be).
static void initResources()
{
    Q_INIT_RESOURCE(qml);
    Q_INIT_RESOURCE(resources);
}

namespace {

// The shown item of that name, the one drawn on top first (a popup over
// a page); pages beneath the top one stay on the stack, hidden.
QQuickItem* shownItem(QQuickItem* from, const QString& name)
{
    if (!from || !from->isVisible())
        return nullptr;
    if (from->objectName() == name)
        return from;
    QList<QQuickItem*> children = from->childItems();
    std::reverse(children.begin(), children.end()); // later siblings are drawn over earlier ones
    std::stable_sort(children.begin(), children.end(),
                     [](const QQuickItem* a, const QQuickItem* b) { return a->z() > b->z(); });
    for (auto it = children.begin(); it != children.end(); ++it) {
        if (QQuickItem* found = shownItem(*it, name))
            return found;
    }
    return nullptr;
}

} // namespace

class DownloadPages : public testsupport::LocalServerTest {
protected:
    void SetUp() override
    {
        LocalServerTest::SetUp();
        initResources();
        QFile::remove(QString::fromStdString(INI::commonFilePath()));
        QFile::remove(QString::fromStdString(INI::getIniFilePath(0)));
        InternetService::getInstance().setProbe([this] { return mOnline.load(); });
        HPlatformInterface::Services services = managertest::updateServices();
        // A transfer of a byte a millisecond is slow, not stalled.
        services.download = [](HPlatformInterface* facade) {
            DownloadTimings timings;
            timings.lowSpeedBytes = 1;
            timings.lowSpeedSeconds = 60;
            return std::make_unique<DownloadService>(facade, HPlatformInterface::downloadHostOf(facade), timings);
        };
        services.storage = [](HPlatformInterface* facade) {
            return std::make_unique<StorageService>(facade, testsupport::storageOptions(false));
        };
        mProgram = std::make_unique<managertest::Program>(services);
        mFacade = mProgram->facade.get();
        mScene = mProgram->scene.get();
        mUpdateScene = mProgram->updateScene.get();
        managertest::skipStartNotices(*mFacade);
        mStorage = managertest::useStorageFolder(*mProgram);

        // The desktop's opener records what it was given, one argument a line.
        const std::string bin = testsupport::makeTempDir("bin");
        mOpened = bin + "/opened.txt";
        testsupport::writeFile(bin + "/xdg-open", "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\" >> \"" + mOpened
                                                       + "\"; done\n");
        std::filesystem::permissions(bin + "/xdg-open", std::filesystem::perms::owner_all);
        mOldPath = std::getenv("PATH") ? std::getenv("PATH") : "";
        setenv("PATH", (bin + ":" + mOldPath).c_str(), 1);

        mEngine = std::make_unique<QQmlEngine>();
        BridgeObjects objects;
        objects.platform = mFacade;
        objects.scene = mScene;
        objects.update = mUpdateScene;
        objects.texts = DefLanguages::getInstance();
        installBridge(mEngine.get(), objects);
        QQmlComponent component(mEngine.get(), QUrl(QStringLiteral("qrc:/qml/QebHome.qml")));
        mRoot.reset(component.create());
        ASSERT_TRUE(mRoot) << qPrintable(component.errorString());
        mWindow = qobject_cast<QQuickWindow*>(mRoot.get());
        ASSERT_TRUE(mWindow);
        mWindow->show();
        // The scene asked for last, whichever page the shell then shows.
        QObject::connect(mScene, &SceneController::sceneQmlAddressChanged, mScene,
                         [this] { mLastRequested = mScene->getSceneQmlAddress(); });
        // Every scene shown, however soon the next one follows.
        QObject::connect(mScene, &SceneController::sceneIdChanged, mScene,
                         [this] { mShown.push_back(mScene->getSceneId()); });
        settle();
    }
    void TearDown() override
    {
        mRoot.reset();
        mEngine.reset();
        mProgram.reset();
        mDamaged.reset();
        setenv("PATH", mOldPath.c_str(), 1);
        InternetService::getInstance().setProbe(nullptr);
        LocalServerTest::TearDown();
    }

    void settle(int ms = 50) { managertest::waitFor([] { return false; }, ms); }

    QQuickItem* item(const char* name) { return shownItem(mWindow->contentItem(), QString::fromLatin1(name)); }
    QString textOf(const char* name)
    {
        QQuickItem* found = item(name);
        return found ? found->property("text").toString() : QString();
    }
    bool waitForScene(int scene, int timeoutMs = 60000)
    {
        return managertest::waitFor([this, scene] { return mScene->getSceneId() == scene; }, timeoutMs);
    }
    // A real click in the middle of the shown control, once it takes one.
    ::testing::AssertionResult click(const char* name)
    {
        QQuickItem* control = nullptr;
        const bool ready = managertest::waitFor([&] {
            control = item(name);
            const QVariant clickable = control ? control->property("clickable") : QVariant();
            return control && control->isEnabled() && control->width() > 0
                && (!clickable.isValid() || clickable.toBool());
        }, 20000);
        if (!ready)
            return ::testing::AssertionFailure() << name << " is not shown or takes no click";
        settle();
        const QPointF centre = control->mapToScene(QPointF(control->width() / 2, control->height() / 2));
        QTest::mouseClick(mWindow, Qt::LeftButton, Qt::NoModifier, centre.toPoint());
        settle();
        return ::testing::AssertionSuccess();
    }
    QStringList opened() const
    {
        QFile file(QString::fromStdString(mOpened));
        if (!file.open(QIODevice::ReadOnly))
            return {};
        return QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    }
    // Where a development run leaves pictures of the window (a display
    // that can be grabbed, e.g. under xvfb-run with QT_QPA_PLATFORM=xcb).
    void picture(const char* name)
    {
        const QString folder = qEnvironmentVariable("ORVANDO_DOWNLOAD_PICTURES");
        if (folder.isEmpty())
            return;
        settle(200);
        QDir().mkpath(folder);
        mWindow->grabWindow().save(folder + QLatin1Char('/') + QLatin1String(name) + QStringLiteral(".png"));
    }

    // The driver's Navi 8, to be downloaded onto the hard disk: the vehicle
    // flow up to the save path page.
    void selectVehicle()
    {
        ASSERT_TRUE(managertest::logIn(*mScene, 0, "lm.driver", "sample-pass-lm"));
        mScene->onSceneState(VEHICLEM, QmlSceneController::VMSS_LoginComplete);
        ASSERT_EQ(scene_VEHICLE_SELECT, mScene->getSceneId());
        mScene->setSelectedDeviceName("Navi 8");
        mScene->onSceneState(VEHICLEM, QmlSceneController::VMSS_VehicleInfoList);
        ASSERT_EQ(scene_VEHICLE_SELECT_INFO, mScene->getSceneId());
        mScene->setSelectedDiskIndex(0);
        ASSERT_TRUE(mScene->sendSelectVehicleInfo());
        mScene->onSceneState(VEHICLEM, QmlSceneController::VMSS_SelectedVehicleInfo + QmlSceneController::VMA_StartRequestUpdateLimited);
        ASSERT_TRUE(waitForScene(scene_UPDATE_SAVE_PATH));
        settle();
    }
    // The save path page's OK: the download page shows the download. A
    // download that fails at once may already have left it for its error.
    void startFromTheSavePathPage()
    {
        mShown.clear();
        ASSERT_TRUE(click("updatesavepathConfirmbtn"));
        ASSERT_TRUE(managertest::waitFor([this] {
            return std::find(mShown.begin(), mShown.end(), scene_UPDATE_DOWNLOAD) != mShown.end();
        }));
        if (mScene->getSceneId() == scene_UPDATE_DOWNLOAD) {
            ASSERT_TRUE(item("update_stop_btn"));
        }
    }
    std::vector<nlohmann::json> rangedRequests(const std::string& path)
    {
        std::vector<nlohmann::json> ranged;
        for (const auto& request : server().requestsTo(path)) {
            if (request["method"] == "GET" && request["headers"].contains("range"))
                ranged.push_back(request);
        }
        return ranged;
    }

    // From now on the package comes from a server of its own whose copy of
    // `file` has the byte at its middle flipped (the size unchanged).
    void serveDamaged(const std::string& file)
    {
        std::string data;
        std::string error;
        mDamaged = managertest::serveDamaged(file, data, error);
        ASSERT_NE(mDamaged, nullptr) << error;
    }

    std::unique_ptr<updateserver::LocalUpdateServer> mDamaged;
    std::atomic<bool> mOnline{true};
    std::unique_ptr<managertest::Program> mProgram;
    HPlatformInterface* mFacade = nullptr;
    SceneController* mScene = nullptr;
    UpdateSceneController* mUpdateScene = nullptr;
    std::string mStorage;
    std::string mOpened;
    std::string mOldPath;
    std::unique_ptr<QQmlEngine> mEngine;
    std::unique_ptr<QObject> mRoot;
    QQuickWindow* mWindow = nullptr;
    QString mLastRequested; // the document of the scene asked for last
    std::vector<int> mShown; // the scenes shown since the download was started
};

TEST_F(DownloadPages, PauseContinueAndTheCompletionPage)
{
    selectVehicle();
    // The first map volume comes a byte every millisecond: slow enough to
    // pause in the middle of it.
    server().setFault({{"path", "/pkg/SAMPLE/MAP/map001.zip"}, {"slow", true}, {"holdMs", 0}, {"byteMs", 1}});
    startFromTheSavePathPage();
    ASSERT_TRUE(managertest::waitFor([this] { return mUpdateScene->getUpdateStatus() == 2; }));
    // The page follows the download: its phase, and a speed once measured.
    ASSERT_TRUE(managertest::waitFor([this] { return textOf("download_label") == DefLanguages::textOf("LID_PC_30000_02"); }));
    EXPECT_TRUE(textOf("showReceiveText").endsWith(QStringLiteral(" (MB)"))) << qPrintable(textOf("showReceiveText"));
    picture("downloading");

    ASSERT_TRUE(click("update_stop_btn"));
    EXPECT_EQ(3, mUpdateScene->getUpdateStatus());
    EXPECT_EQ(DefLanguages::textOf("LID_PC_30000_27"), textOf("download_label"));
    ASSERT_TRUE(item("update_resume_btn"));
    picture("paused");
    settle(1500);
    EXPECT_NE(scene_UPDATE_DOWNLOAD_COMPLETE, mScene->getSceneId());

    server().clearFault();
    server().clearRequests();
    ASSERT_TRUE(click("update_resume_btn"));
    ASSERT_TRUE(waitForScene(scene_UPDATE_DOWNLOAD_COMPLETE));
    // The volume cut short by the pause went on from where it stopped.
    const auto ranged = rangedRequests("/pkg/SAMPLE/MAP/map001.zip");
    ASSERT_FALSE(ranged.empty()) << "the paused volume was fetched again from its start";
    EXPECT_NE("bytes=0-", ranged.front()["headers"]["range"].get<std::string>());
    settle();
    picture("complete");

    // The completion page opens the package's folder in the file manager.
    ASSERT_TRUE(click("button_folderOpen"));
    ASSERT_TRUE(managertest::waitFor([this] { return !opened().isEmpty(); }, 10000));
    const QString name = mScene->getSelectedVehicleNameEng();
    EXPECT_EQ(QStringList{QString::fromStdString(mStorage) + QLatin1Char('/') + name.section(QLatin1Char('.'), 0, 0)},
              opened());
    EXPECT_TRUE(QFileInfo(opened().value(0)).isDir());
}

TEST_F(DownloadPages, StopAskedAndConfirmed)
{
    selectVehicle();
    server().setFault({{"path", "/pkg/SAMPLE/MAP/"}, {"slow", true}, {"holdMs", 0}, {"byteMs", 1}});
    startFromTheSavePathPage();
    ASSERT_TRUE(managertest::waitFor([this] { return mUpdateScene->getUpdateStatus() == 2; }));
    ASSERT_TRUE(click("update_stop_btn"));
    ASSERT_TRUE(click("update_cancel_btn"));
    ASSERT_TRUE(waitForScene(scene_UPDATE_STOP_CHECK));
    // No goes back to the paused download.
    ASSERT_TRUE(click("button_no"));
    ASSERT_TRUE(waitForScene(scene_UPDATE_DOWNLOAD));
    ASSERT_TRUE(click("update_cancel_btn"));
    ASSERT_TRUE(waitForScene(scene_UPDATE_STOP_CHECK));
    ASSERT_TRUE(click("button_yes"));
    ASSERT_TRUE(waitForScene(scene_UPDATE_DOWNLOAD_ABORT_INFO));
    EXPECT_FALSE(mUpdateScene->getCopyPauseState());
    server().clearFault();
    settle(2000);
    EXPECT_NE(scene_UPDATE_DOWNLOAD_COMPLETE, mScene->getSceneId()) << "the stopped download went on";
    // OK asks for the selected-vehicle page (whichever page the shell then
    // shows).
    ASSERT_TRUE(click("button_yes"));
    EXPECT_EQ("qrc:/qml/scene/SelectedVehicleinfo.qml", mLastRequested.toStdString());
}

TEST_F(DownloadPages, TheNetworkGoesAndComesBack)
{
    selectVehicle();
    server().setFault({{"path", "/pkg/"}, {"status", 503}});
    mOnline = false;
    startFromTheSavePathPage();
    ASSERT_TRUE(waitForScene(scene_UPDATE_NETWORK_ERROR));
    ASSERT_TRUE(item("button_yes"));
    // The service region is known: the popup's one button is OK, not
    // "Close Program".
    ASSERT_EQ(DefLanguages::textOf("LID_PC_10502_04"), textOf("button_yes"));
    picture("network-error");
    server().clearFault();
    mOnline = true;
    // OK closes the popup; the download page waits, paused, for Continue.
    ASSERT_TRUE(click("button_yes"));
    ASSERT_TRUE(waitForScene(scene_UPDATE_DOWNLOAD));
    EXPECT_EQ(3, mUpdateScene->getUpdateStatus());
    ASSERT_TRUE(click("update_resume_btn"));
    ASSERT_TRUE(waitForScene(scene_UPDATE_DOWNLOAD_COMPLETE));
}

// A file whose check sum does not match (the download service counts it a
// file size error): the download error popup, over
// the download page, names the error; Cancel gives up for the selected
// vehicle.
TEST_F(DownloadPages, AFileThatArrivesDamaged)
{
    serveDamaged("/pkg/SAMPLE/INFO/readme.txt");
    selectVehicle();
    startFromTheSavePathPage();
    ASSERT_TRUE(waitForScene(scene_UPDATE_ERROR));
    ASSERT_TRUE(managertest::waitFor([this] { return item("codeLine") != nullptr; }));
    EXPECT_EQ((DefLanguages::textOf("LID_PC_30301_08") + QStringLiteral(" 1: ERR_FILE_SIZE")).toStdString(),
              textOf("codeLine").toStdString());
    picture("download-error");
    ASSERT_TRUE(click("button_no"));
    EXPECT_EQ("qrc:/qml/scene/SelectedVehicleinfo.qml", mLastRequested.toStdString());
    settle(1500);
    EXPECT_NE(scene_UPDATE_DOWNLOAD_COMPLETE, mScene->getSceneId());
}

// An archive volume that does not unpack: the decompression popup; Try
// Again goes back to the download page and runs the download again, which
// meets the same damage and says so again.
TEST_F(DownloadPages, AnArchiveThatDoesNotUnpack)
{
    serveDamaged("/pkg/SAMPLE/MAP/map002.zip");
    selectVehicle();
    startFromTheSavePathPage();
    ASSERT_TRUE(waitForScene(scene_DECOMPRESSION_ERROR3));
    ASSERT_TRUE(managertest::waitFor([this] { return item("codeLine") != nullptr; }));
    EXPECT_EQ(DefLanguages::textOf("LID_PC_30301_08") + QStringLiteral("3 : ERR_UNZIP_FAIL_MODULE"), textOf("codeLine"));
    ASSERT_TRUE(click("button_retry"));
    ASSERT_TRUE(item("update_stop_btn") || waitForScene(scene_DECOMPRESSION_ERROR3));
    ASSERT_TRUE(waitForScene(scene_DECOMPRESSION_ERROR3));
    EXPECT_NE(scene_UPDATE_DOWNLOAD_COMPLETE, mScene->getSceneId());
}
