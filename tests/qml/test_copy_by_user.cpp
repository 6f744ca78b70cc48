// The copy onto a removable drive as the user makes it, through the real
// main window offscreen, the real managers and services, the local update
// server and an exFAT drive on a loop device: the SD card guide, the format
// confirmation naming the drive, the format, the copy and its completion;
// a drive pulled during the copy, reported by its popup; and Pause and
// Continue clicked on the copy page in the middle of the copy.
#include "qml/support/QmlHarness.h"

#include "foundation/ApplicationContext.h"
#include "foundation/settings/INI.h"
#include "foundation/settings/IniKey.h"
#include "events/SceneIds.h"
#include "managers/UpdateManager.h"
#include "events/PlatformFilter.h"
#include "platform/CopyHost.h"
#include "platform/copy/CopyService.h"
#include "server/download/DownloadService.h"
#include "platform/storage/StorageService.h"
#include "scene/Bridge.h"
#include "scene/QmlSceneController.h"
#include "scene/DefLanguages.h"
#include "scene/SceneController.h"
#include "scene/SceneTable.h"
#include "scene/UpdateSceneController.h"
#include "server/api/InternetService.h"
#include "testsupport/LocalServer.h"
#include "testsupport/TestFiles.h"
#include "managers/support/ProgramTest.h"
#include "managers/support/SeenDrive.h"

#include "support/ManagerRig.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QMetaProperty>
#include <QProcess>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <map>
#include <mutex>

using namespace sceneid;

QCoreApplication* orvandoCreateApplication(int& argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("QT_QUICK_BACKEND", "software");
    // QTest's mouse events take the widgets application where widgets are
    // linked in, as they are here.
    auto* app = new QApplication(argc, argv);
    QGuiApplication::setQuitOnLastWindowClosed(false);
    return app;
}

namespace {

class CopyByUser : public managertest::ProgramTest {
protected:
    void SetUp() override
    {
        LocalServerTest::SetUp();
        startProgram(services());
        ApplicationContext::getInstance().addGuid("KR", "KR00000001test");
        mStorage = managertest::useStorageFolder(*mProgram);
        // The document of each scene asked for. (The window answers a scene
        // first, and one whose document the program does not hold yet leaves
        // the page below shown with its own id.)
        QObject::connect(mScene, &SceneController::sceneQmlAddressChanged,
                         [this] { mScenes.push_back(mScene->getSceneQmlAddress()); });

        qmltest::initResources();
        mEngine = std::make_unique<QQmlEngine>();
        installBridge(mEngine.get(), {mFacade, mScene, mUpdateScene, DefLanguages::getInstance()});
        QString error;
        mRoot.reset(qmltest::create(*mEngine, "qrc:/qml/QebHome.qml", &error));
        ASSERT_TRUE(mRoot) << qPrintable(error);
        // The window's first page is up before the test goes on.
        ASSERT_TRUE(managertest::waitFor([this] { return shown() != nullptr; }));
    }
    // The program's services for the test; the download and copy services
    // are kept at hand, for the tests that wait until they are at rest.
    virtual HPlatformInterface::Services services()
    {
        HPlatformInterface::Services services = managertest::updateServices();
        services.download = [this, make = services.download](HPlatformInterface* facade) {
            std::unique_ptr<DownloadService> service = make(facade);
            mDownload = service.get();
            return service;
        };
        services.copy = [this, make = services.copy](HPlatformInterface* facade) {
            std::unique_ptr<CopyService> service = make(facade);
            mCopy = service.get();
            return service;
        };
        return services;
    }
    // Waits until the download and the copy service are at rest: whatever
    // the last action set going has been done and reported.
    bool servicesAtRest()
    {
        DownloadService* download = mDownload.load();
        CopyService* copy = mCopy.load();
        const bool rest = (!download || download->waitUntilIdle(std::chrono::seconds(60)))
            && (!copy || copy->waitUntilIdle(std::chrono::seconds(60)));
        // Their last events reach the pages through the event loop.
        QCoreApplication::processEvents();
        return rest;
    }
    void TearDown() override
    {
        mRoot.reset();
        mEngine.reset();
        mProgram.reset();
        mDrive.reset();
        ProgramTest::TearDown();
    }

    // A fresh exFAT drive on a loop device, mounted and seen by the
    // storage service; false (the test was skipped or failed) without.
    bool attachDrive()
    {
        mDrive = managertest::attachSeenDrive(*mFacade);
        return mDrive != nullptr;
    }

    // Logs in, picks the sample's SD-card vehicle and the loop drive on the
    // selected-vehicle page, and starts its update there.
    void startTheUpdateOntoTheDrive()
    {
        ASSERT_TRUE(managertest::logIn(*mScene, 0, "lm.sdcard", "sample-pass-sd"));
        mScene->onSceneState(VEHICLEM, QmlSceneController::VMSS_LoginComplete);
        mScene->setSelectedDeviceName("Navi 10");
        mScene->onSceneState(VEHICLEM, QmlSceneController::VMSS_VehicleInfoList);
        ASSERT_GT(count(scene_VEHICLE_SELECT_INFO), 0);
        mScene->setSelectedDiskIndex(1);
        StorageDeviceInfo info;
        ASSERT_TRUE(mFacade->getRemovableDriveInfo(mDrive->mountPoint(), &info));
        mScene->setSelectedDriveList({{mDrive->mountPoint(), info}});
        ASSERT_TRUE(mScene->sendSelectVehicleInfo());
        mScenes.clear();
        mScene->onSceneState(VEHICLEM, QmlSceneController::VMSS_SelectedVehicleInfo + QmlSceneController::VMA_StartRequestUpdateLimited);
    }

    // A first update onto the drive, which leaves the whole package on the
    // hard disk too; its services at rest after it.
    void leaveThePackageOnTheHardDisk()
    {
        startTheUpdateOntoTheDrive();
        ASSERT_TRUE(click("buttonSDCardInfoConfirm"));
        ASSERT_TRUE(click("button_yes"));
        ASSERT_TRUE(waitForScene(scene_UPDATE_DOWNLOAD));
        ASSERT_TRUE(managertest::waitFor([this] { return mUpdateScene->getUpdateStatus() >= 10; }, 60000));
        ASSERT_TRUE(servicesAtRest());
    }

    // The item on top of the window's stack (the popup when one is shown).
    QObject* shown() const
    {
        QObject* stack = mRoot->findChild<QObject*>(QStringLiteral("stackView"));
        return stack ? stack->property("currentItem").value<QObject*>() : nullptr;
    }
    QObject* control(const char* name) const
    {
        QObject* top = shown();
        return top ? top->findChild<QObject*>(QLatin1String(name)) : nullptr;
    }
    // Clicks a control of the shown item as the mouse would: its `clicked`.
    bool click(const char* name)
    {
        QObject* target = control(name);
        return target && target->property("enabled").toBool() && QMetaObject::invokeMethod(target, "clicked");
    }
    // Waits until `scene` has been asked for since the update started.
    bool waitForScene(int scene, int timeoutMs = 60000)
    {
        return managertest::waitFor([this, scene] { return count(scene) > 0; }, timeoutMs);
    }
    // The update onto the drive confirmed and started; the map's volumes
    // are held back and the drive goes while they are: the removal popup.
    void pullTheDriveDuringTheDownload()
    {
        startTheUpdateOntoTheDrive();
        ASSERT_TRUE(click("buttonSDCardInfoConfirm"));
        // The map's volumes never come; the drive goes while they wait. The
        // download starts by itself once the drive is formatted.
        server().setFault({{"path", "/pkg/SAMPLE/MAP/"}, {"hang", true}});
        ASSERT_TRUE(click("button_yes"));
        ASSERT_TRUE(waitForScene(scene_UPDATE_DOWNLOAD));
        ASSERT_TRUE(managertest::waitFor([this] { return mUpdateScene->getUpdateStatus() >= 1; }));
        ASSERT_TRUE(mDrive->unmount());
        ASSERT_TRUE(waitForScene(scene_PORTABLE_DEVICE_COPY_REMOVE_ERROR));
    }
    std::string drivePath() const { return managertest::listedPathOf(*mFacade, *mDrive); }
    std::string scenesShown() const
    {
        return mScenes.join(QLatin1Char(' ')).toStdString();
    }
    int count(int scene) const
    {
        return mScenes.count(scenetable::documentOf(scene, mScene->getRegionType() == 0));
    }

    std::atomic<DownloadService*> mDownload{nullptr};
    std::atomic<CopyService*> mCopy{nullptr};
    std::string mStorage;
    QStringList mScenes;
    std::unique_ptr<testsupport::LoopDrive> mDrive;
    std::unique_ptr<QQmlEngine> mEngine;
    std::unique_ptr<QObject> mRoot;
};

TEST_F(CopyByUser, GuideFormatConfirmationFormatAndCopy)
{
    if (!attachDrive())
        return;
    startTheUpdateOntoTheDrive();
    ASSERT_EQ(scene_UPDATE_SD_CARD_INFO, mScene->getSceneId());
    ASSERT_TRUE(click("buttonSDCardInfoConfirm"));
    ASSERT_EQ(scene_UPDATE_SD_CARD_FORMAT_INFO, mScene->getSceneId());
    // The confirmation names the drive about to be wiped: label and size.
    QObject* driveText = control("driveText");
    ASSERT_TRUE(driveText);
    EXPECT_TRUE(driveText->property("text").toString().contains("'ORVTEST (0.06 GB)'"))
        << driveText->property("text").toString().toStdString();
    EXPECT_EQ(0, count(scene_UPDATE_DOWNLOAD)) << "nothing formatted before Yes";
    EXPECT_FALSE(mUpdateScene->getFormatState());

    ASSERT_TRUE(click("button_yes"));
    ASSERT_TRUE(waitForScene(scene_UPDATE_DOWNLOAD));
    EXPECT_TRUE(mUpdateScene->getFormatState());
    // The download starts by itself once the drive is formatted; the
    // package goes onto the drive.
    ASSERT_TRUE(managertest::waitFor([this] {
        return count(scene_UPDATE_DOWNLOAD_COMPLETE) + count(scene_NO_IDLLING) > 0;
    })) << scenesShown();
    // The copy is done (10); the download page beneath marks the update
    // complete (11) as soon as it hears so.
    EXPECT_GE(mUpdateScene->getUpdateStatus(), 10);
    const QString drive = QString::fromStdString(drivePath());
    ASSERT_FALSE(drive.isEmpty());
    QDirIterator files(drive, QDir::Files, QDirIterator::Subdirectories);
    EXPECT_TRUE(files.hasNext()) << "the package is on the drive";
}

TEST_F(CopyByUser, APulledDriveIsReportedAndTryAgainWaitsForIt)
{
    if (!attachDrive())
        return;
    ASSERT_NO_FATAL_FAILURE(pullTheDriveDuringTheDownload());
    QObject* code = control("errorCode");
    ASSERT_TRUE(code);
    EXPECT_TRUE(code->property("text").toString().endsWith(" 204 : ERR_REMOVED_FLASH"))
        << code->property("text").toString().toStdString();

    // Our drive is gone: Try Again never resumes the copy. With no
    // removable drive at all it leaves the popup up; with another one (the
    // machine's other loop drives count, and they come and go) it gives the
    // copy up as Cancel does.
    ASSERT_NE(QmlSceneController::RemovableStorageSelected, mUpdateScene->getStorageDeviceInfoRemoveState());
    ASSERT_TRUE(click("button_retry"));
    ASSERT_TRUE(servicesAtRest());
    EXPECT_NE(10, mUpdateScene->getUpdateStatus());
    if (mScene->getSceneId() == scene_PORTABLE_DEVICE_COPY_REMOVE_ERROR) {
        // Cancel gives the copy up and returns to the selected vehicle.
        ASSERT_TRUE(click("button_cancel"));
    }
    EXPECT_EQ(1, count(scene_VEHICLE_SELECT_INFO));
    // Whatever the answers set going has ended: nothing completes.
    ASSERT_TRUE(servicesAtRest());
    EXPECT_EQ(0, count(scene_UPDATE_DOWNLOAD_COMPLETE));
    EXPECT_EQ(0, count(scene_NO_IDLLING));
    EXPECT_EQ(1, count(scene_PORTABLE_DEVICE_COPY_REMOVE_ERROR));
}

// The drive put back in: Try Again goes on with the copy, which finishes.
TEST_F(CopyByUser, TryAgainWithTheDriveBackFinishesTheCopy)
{
    if (!attachDrive())
        return;
    ASSERT_NO_FATAL_FAILURE(pullTheDriveDuringTheDownload());
    server().clearFault();

    ASSERT_TRUE(mDrive->mount());
    ASSERT_TRUE(managertest::waitFor([this] {
        return mUpdateScene->getStorageDeviceInfoRemoveState() == QmlSceneController::RemovableStorageSelected;
    }));
    ASSERT_TRUE(click("button_retry"));
    ASSERT_TRUE(managertest::waitFor([this] {
        return count(scene_UPDATE_DOWNLOAD_COMPLETE) + count(scene_NO_IDLLING) > 0;
    })) << scenesShown();
    EXPECT_EQ(1, count(scene_PORTABLE_DEVICE_COPY_REMOVE_ERROR));
    // The copy is done (10); the download page beneath marks the update
    // complete (11) as soon as it hears so.
    EXPECT_GE(mUpdateScene->getUpdateStatus(), 10);
}

TEST_F(CopyByUser, ThePackageOnTheHardDiskIsCopiedOnTheCopyPage)
{
    if (!attachDrive())
        return;
    ASSERT_NO_FATAL_FAILURE(leaveThePackageOnTheHardDisk());

    // Again onto the drive: formatted, then the copy page copies it.
    startTheUpdateOntoTheDrive();
    ASSERT_TRUE(click("buttonSDCardInfoConfirm"));
    ASSERT_TRUE(click("button_yes"));
    ASSERT_TRUE(waitForScene(scene_PORTABLE_DEVICE_COPY));
    QObject* page = shown();
    ASSERT_TRUE(page);
    EXPECT_EQ("qrc:/qml/scene/PortableDeviceCopy.qml", page->objectName().toStdString());
    ASSERT_TRUE(managertest::waitFor([this] {
        return count(scene_UPDATE_DOWNLOAD_COMPLETE) + count(scene_NO_IDLLING) > 0;
    })) << scenesShown();
    EXPECT_EQ(0, count(scene_UPDATE_DOWNLOAD)) << "nothing left to download";
    EXPECT_GE(mUpdateScene->getUpdateStatus(), 10);
    EXPECT_TRUE(managertest::waitFor([this] {
        return !QDir(QString::fromStdString(drivePath())).entryList(QDir::Dirs | QDir::NoDotAndDotDot).isEmpty();
    })) << "the package is on the drive";
}

// Asked for a copy from the download complete page with no drive attached:
// the insert confirmation offers OK once a drive is put in.
TEST_F(CopyByUser, TheInsertConfirmationWaitsForTheDrive)
{
    // An earlier test's drive may still be going away.
    const auto noDrive = [this] {
        StorageDeviceList drives;
        mFacade->getRemovableDriveInfo(drives);
        return drives.empty();
    };
    if (!managertest::waitFor(noDrive, 5000))
        GTEST_SKIP() << "another removable drive is attached to this machine";
    ASSERT_TRUE(managertest::logIn(*mScene, 0, "lm.sdcard", "sample-pass-sd"));
    mScene->onSceneState(VEHICLEM, QmlSceneController::VMSS_LoginComplete);
    mScene->setSelectedDeviceName("Navi 10");
    mScene->onSceneState(VEHICLEM, QmlSceneController::VMSS_VehicleInfoList);
    mScenes.clear();
    mUpdateScene->setPortableDeviceCompleteMode(true);
    mScene->onSceneState(UPDATEM, QmlSceneController::UMA_COPY);
    if (count(scene_SDCARD_INSERT_CONFIRM) == 0 && count(scene_VEHICLE_SELECT_INFO) == 1)
        GTEST_SKIP() << "another removable drive came in meanwhile";
    ASSERT_EQ(1, count(scene_SDCARD_INSERT_CONFIRM));
    QObject* ok = control("button_yes");
    ASSERT_TRUE(ok);
    EXPECT_FALSE(ok->property("enabled").toBool());

    if (!attachDrive())
        return;
    ASSERT_TRUE(managertest::waitFor([this] {
        QObject* button = control("button_yes");
        return button && button->property("enabled").toBool();
    })) << "OK follows the drive as it comes";
    ASSERT_TRUE(click("button_yes"));
    EXPECT_EQ(1, count(scene_VEHICLE_SELECT_INFO));
}

// The copy of a package whose map is large enough for the copy page to
// show its megabytes, held at a point the test chooses: the map's copy
// waits, half of it on the drive, until the test lets it go on. So the
// Pause lands in the middle of that file however fast or slow the machine.
class CopyPausedByUser : public CopyByUser {
protected:
    static constexpr int kMapMiB = 8;
    static constexpr std::int64_t kHoldAt = std::int64_t(kMapMiB / 2) << 20;

    static void SetUpTestSuite()
    {
        updateserver::LocalServerSetup setup;
        setup.dataDir = testsupport::makeTempDir("larger") + "/data";
        QProcess maker;
        maker.start("python3", {QString::fromStdString(testsupport::sourceDir() + "/tools/update-server/make-sample"),
                                QString::fromStdString(setup.dataDir), QString::number(kMapMiB)});
        ASSERT_TRUE(maker.waitForFinished(300000) && maker.exitStatus() == QProcess::NormalExit
                    && maker.exitCode() == 0)
            << maker.readAllStandardError().toStdString();
        sDataDir = setup.dataDir;
        startSuiteServer(setup);
    }

    // Where the map's copy waits, and every copy the workers began.
    struct Hold {
        std::mutex mutex;
        std::condition_variable changed;
        bool armed = false;
        bool reached = false;
        bool released = false;
        std::map<std::string, int> copies; // started, by the file's name on the drive

        void begun(const std::string& dest)
        {
            std::lock_guard<std::mutex> lock(mutex);
            ++copies[dest];
        }
        // On the worker's thread, as each piece of the map is written.
        void piece(std::int64_t copied)
        {
            std::unique_lock<std::mutex> lock(mutex);
            if (!armed || reached || copied < kHoldAt)
                return;
            reached = true;
            changed.notify_all();
            changed.wait(lock, [this] { return released; });
        }
        void release()
        {
            std::lock_guard<std::mutex> lock(mutex);
            released = true;
            changed.notify_all();
        }
    };

    HPlatformInterface::Services services() override
    {
        HPlatformInterface::Services services = CopyByUser::services();
        services.copy = [this, hold = mHold](HPlatformInterface* facade) {
            CopyFileOps ops = CopyFileOps::real();
            ops.copy = [hold, copy = ops.copy](const std::string& source, const std::string& dest,
                                               const CopyFileOps::Progress& progress, CopyFileOps::Flush flush,
                                               int& error) {
                hold->begun(dest);
                CopyFileOps::Progress watched = progress;
                if (progress && QFileInfo(QString::fromStdString(dest)).fileName() == "map.bin")
                    watched = [hold, progress](std::int64_t copied) {
                        hold->piece(copied);
                        return progress(copied);
                    };
                return copy(source, dest, watched, flush, error);
            };
            // The map counts as a large file: it reports its bytes as they
            // are written, and a pause holds it between two pieces.
            CopyTimings timings;
            timings.largeFileBytes = 1 << 20;
            auto service = std::make_unique<CopyService>(facade, copyHostOf(facade), ops, timings);
            mCopy = service.get();
            return service;
        };
        return services;
    }
    void SetUp() override
    {
        CopyByUser::SetUp();
        if (HasFatalFailure())
            return;
        mWindow = qobject_cast<QQuickWindow*>(mRoot.get());
        ASSERT_TRUE(mWindow);
        mWindow->requestActivate();
        ASSERT_TRUE(QTest::qWaitForWindowActive(mWindow, 10000));
    }
    void TearDown() override
    {
        // A failed test leaves no worker waiting for it.
        mHold->release();
        CopyByUser::TearDown();
    }

    bool holdReached()
    {
        std::lock_guard<std::mutex> lock(mHold->mutex);
        return mHold->reached;
    }
    int copiesOf(const std::string& name)
    {
        std::lock_guard<std::mutex> lock(mHold->mutex);
        int count = 0;
        for (const auto& copy : mHold->copies)
            count += QFileInfo(QString::fromStdString(copy.first)).fileName().toStdString() == name ? copy.second : 0;
        return count;
    }

    QQuickItem* seen(const char* name) const { return qmltest::shownItem(*mWindow, name); }
    // Waits until the button is shown and takes clicks, and clicks the
    // middle of it with the mouse.
    bool clickWithMouse(const char* name)
    {
        QQuickItem* button = nullptr;
        if (!managertest::waitFor([&] {
                button = seen(name);
                return button && button->property("clickable").toBool();
            }, 60000))
            return false;
        const QPointF middle = button->mapToScene(QPointF(button->width() / 2, button->height() / 2));
        QTest::mouseClick(mWindow, Qt::LeftButton, Qt::KeyboardModifiers(), middle.toPoint());
        return true;
    }
    QString pageText(const char* name) const
    {
        QObject* item = control(name);
        return item ? item->property("text").toString() : QString();
    }

    // Every file below the folder: its path below it and its bytes.
    static std::map<QString, QByteArray> filesBelow(const QString& folder)
    {
        std::map<QString, QByteArray> files;
        QDirIterator it(folder, QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            QFile file(it.next());
            if (file.open(QIODevice::ReadOnly))
                files[QDir(folder).relativeFilePath(file.fileName())] = file.readAll();
        }
        return files;
    }
    std::int64_t bytesOnDrive() const
    {
        std::int64_t bytes = 0;
        QDirIterator it(QString::fromStdString(drivePath()), QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            it.next();
            bytes += it.fileInfo().size();
        }
        return bytes;
    }

    static inline std::string sDataDir;
    std::shared_ptr<Hold> mHold = std::make_shared<Hold>();
    QQuickWindow* mWindow = nullptr;
};

// Collects each text a label shows.
class ShownTexts : public QObject {
    Q_OBJECT
public:
    ShownTexts(QObject* label, QStringList& texts) : QObject(label), mLabel(label), mTexts(texts) {}
public slots:
    void take() { mTexts << mLabel->property("text").toString(); }

private:
    QObject* mLabel;
    QStringList& mTexts;
};

// The copied megabytes of the capacity line ("...: 1,234 / 5,678 (MB)").
long megabytesOf(const QString& line)
{
    const int slash = line.lastIndexOf(QLatin1String(" / "));
    const int colon = line.lastIndexOf(QLatin1Char(':'), slash);
    QString digits;
    for (const QChar c : line.mid(colon + 1, slash - colon - 1))
        if (c.isDigit())
            digits += c;
    return slash > 0 && !digits.isEmpty() ? digits.toLong() : -1;
}

TEST_F(CopyPausedByUser, PauseInTheMiddleHoldsTheBytesAndContinueFinishesTheCopy)
{
    if (!attachDrive())
        return;
    ASSERT_NO_FATAL_FAILURE(leaveThePackageOnTheHardDisk());

    // Again onto the drive: formatted, then the copy page copies it, and
    // the map's copy holds half way.
    {
        std::lock_guard<std::mutex> lock(mHold->mutex);
        mHold->armed = true;
        mHold->copies.clear();
    }
    startTheUpdateOntoTheDrive();
    ASSERT_TRUE(click("buttonSDCardInfoConfirm"));
    ASSERT_TRUE(click("button_yes"));
    ASSERT_TRUE(waitForScene(scene_PORTABLE_DEVICE_COPY));
    ASSERT_TRUE(managertest::waitFor([this] { return holdReached(); }, 60000));

    // Pause takes clicks once the page shows copied megabytes.
    ASSERT_TRUE(clickWithMouse("update_stop_btn")) << pageText("showReceiveText").toStdString();
    mHold->release();
    ASSERT_TRUE(managertest::waitFor([this] { return seen("update_resume_btn") && seen("pause_label"); }));
    EXPECT_FALSE(seen("update_stop_btn"));
    EXPECT_TRUE(mUpdateScene->getCopyPauseState());
    ASSERT_TRUE(servicesAtRest());
    CopyService* copy = mCopy.load();
    ASSERT_TRUE(copy && copy->isPaused());
    const std::int64_t written = bytesOnDrive();
    const QString figure = pageText("showReceiveText");
    const QVariant percent = control("showProgress")->property("value");
    EXPECT_GE(written, kHoldAt);
    EXPECT_LT(written, std::int64_t(kMapMiB) << 20);
    EXPECT_FALSE(figure.contains(QLatin1String(": 0 /"))) << figure.toStdString();
    // Nothing more reaches the drive or the page when the copy's threads
    // have looked again at what they wait for, and what they sent is shown.
    const std::uint64_t rounds = copy->restRounds();
    ASSERT_TRUE(managertest::waitFor([&] { return copy->restRounds() >= rounds + 4; }));
    ASSERT_TRUE(servicesAtRest());
    EXPECT_EQ(bytesOnDrive(), written);
    EXPECT_EQ(pageText("showReceiveText"), figure);
    EXPECT_EQ(control("showProgress")->property("value"), percent);
    EXPECT_EQ(0, count(scene_UPDATE_DOWNLOAD_COMPLETE) + count(scene_NO_IDLLING));

    // Continue takes clicks a second after Pause; the copy goes on and
    // finishes, the map copied once. The capacity line never shows fewer
    // megabytes than it did when the copy paused.
    QStringList shown;
    QObject* capacity = control("showReceiveText");
    ASSERT_TRUE(capacity);
    auto* texts = new ShownTexts(capacity, shown);
    const QMetaProperty text = capacity->metaObject()->property(capacity->metaObject()->indexOfProperty("text"));
    const QMetaObject::Connection watch = QObject::connect(
        capacity, text.notifySignal(), texts, texts->metaObject()->method(texts->metaObject()->indexOfSlot("take()")));
    ASSERT_TRUE(watch);
    ASSERT_TRUE(clickWithMouse("update_resume_btn"));
    ASSERT_TRUE(managertest::waitFor([this] {
        return count(scene_UPDATE_DOWNLOAD_COMPLETE) + count(scene_NO_IDLLING) > 0;
    }, 60000)) << scenesShown();
    ASSERT_TRUE(servicesAtRest());
    QObject::disconnect(watch);
    for (const QString& text : shown)
        EXPECT_GE(megabytesOf(text), megabytesOf(figure)) << text.toStdString() << " after " << figure.toStdString();
    EXPECT_GE(mUpdateScene->getUpdateStatus(), 10);
    EXPECT_EQ(1, copiesOf("map.bin"));

    // The drive holds the package's files as the hard disk has them.
    const std::string vehicle = mFacade->getINFFileDataList().front().getVehicleName();
    const std::map<QString, QByteArray> onDrive = filesBelow(QString::fromStdString(drivePath()));
    const std::map<QString, QByteArray> unpacked = filesBelow(QString::fromStdString(mStorage + "/" + vehicle));
    for (const auto& file : onDrive) {
        const auto source = unpacked.find(file.first);
        ASSERT_NE(source, unpacked.end()) << file.first.toStdString();
        EXPECT_TRUE(file.second == source->second) << file.first.toStdString();
    }
    const nlohmann::json package = nlohmann::json::parse(testsupport::readFile(sDataDir + "/package.json"));
    for (const char* kind : {"plain", "split"}) {
        const QString name = QString::fromStdString(package[kind]["name"].get<std::string>());
        const auto found = std::find_if(onDrive.begin(), onDrive.end(), [&](const auto& file) {
            return QFileInfo(file.first).fileName() == name;
        });
        ASSERT_NE(found, onDrive.end()) << name.toStdString();
        EXPECT_EQ(found->second.size(), package[kind]["size"].get<int>()) << name.toStdString();
    }
}

} // namespace

#include "test_copy_by_user.moc"
