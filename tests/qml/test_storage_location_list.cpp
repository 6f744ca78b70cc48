// The selected vehicle page's storage location list with a real drive: an
// exFAT image on a loop device, mounted while the page shows, joins the
// list and is chosen; chosen and confirmed with Next it becomes the drive
// the update writes to; unmounted, it leaves the list again. The program's
// own managers carry the drive events to the page.
#include "qml/support/QmlHarness.h"

#include "managers/support/ManagerRig.h"
#include "testsupport/LoopDrive.h"
#include "platform/storage/StorageService.h"
#include "scene/Bridge.h"
#include "scene/DefLanguages.h"
#include "scene/SceneController.h"
#include "scene/UpdateSceneController.h"
#include "testsupport/TestFiles.h"

#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QQmlComponent>
#include <QQmlEngine>

#include <memory>

// Runs the storage combo box of a QML page against the program's own managers and reads it back
// from outside, through its properties. The service set is adjusted so that loop devices are
// offered, two helpers turn the combo box into text and find the test drive in it, and a single
// test walks through the states in order: absent, mounted, chosen, confirmed, unmounted. Each
// state builds on the one before, so the waits between them are fatal assertions.
QCoreApplication* orvandoCreateApplication(int& argc, char** argv)
{
    // Both variables have to be set before the application object exists, because its constructor
    // picks the platform plugin.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("QT_QUICK_BACKEND", "software");
    return new QGuiApplication(argc, argv);
}

namespace {

// Serves both as the volume label of the image and as the text that identifies its entry in the
// list. exFAT allows at most 11 characters.
const char* kLabel = "VEHPAGE";

HPlatformInterface::Services servicesWithLoopDrives()
{
    HPlatformInterface::Services services = managertest::serverServices();
    // Only the storage factory is replaced; the other services stay as serverServices() set them
    // up.
    services.storage = [](HPlatformInterface* facade) {
        return std::make_unique<StorageService>(facade, testsupport::storageOptions());
    };
    return services;
}

QStringList entries(QObject* combo)
{
    QStringList texts;
    const int count = combo->property("count").toInt();
    for (int i = 0; i < count; ++i) {
        QString text;
        // If the call fails, text stays empty but is still appended, so positions in the result
        // match the combo box's indexes.
        QMetaObject::invokeMethod(combo, "textAt", Q_RETURN_ARG(QString, text), Q_ARG(int, i));
        texts << text;
    }
    return texts;
}

int indexOfDrive(QObject* combo)
{
    const QStringList texts = entries(combo);
    for (int i = 0; i < texts.size(); ++i) {
        // The blank after the label is part of the match, so an entry starting with "VEHPAGE2" is
        // not taken for this drive.
        if (texts[i].startsWith(QLatin1String(kLabel) + QLatin1Char(' ')))
            return i;
    }
    return -1;
}

} // namespace

TEST(StorageLocationList, ADriveMountedWhileThePageShowsJoinsAndLeavesIt)
{
    auto drive = testsupport::LoopDrive::forTest(64, testsupport::DriveFormat::Exfat, kLabel,
                                                 testsupport::DriveMount::No);
    if (!drive)
        return;

    // Declared after the drive and before the engine: locals are destroyed in reverse, so the QML
    // objects go first, then the managers, then the drive.
    managertest::Program program(servicesWithLoopDrives());
    program.scene->setStorageFolder(QString::fromStdString(testsupport::makeTempDir("maps")));
    DefLanguages texts;
    BridgeObjects objects;
    objects.platform = program.facade.get();
    objects.scene = program.scene.get();
    objects.update = program.updateScene.get();
    objects.texts = &texts;
    qmltest::initResources();
    qmltest::MessageCatcher messages;
    QQmlEngine engine;
    installBridge(&engine, objects);

    QQmlComponent component(&engine);
    // The page finds dltLog by its id through the context of this host document, so the log object
    // must be declared here.
    component.setData("import QtQuick 2.15\n"
                      "import \"qrc:/qml/system\"\n"
                      "import \"qrc:/qml/scene\"\n"
                      "Item { width: 900; height: 680\n"
                      "  DLTLog { id: dltLog }\n"
                      "  SelectedVehicleinfo { objectName: \"page\"; anchors.fill: parent } }\n",
                      QUrl(QStringLiteral("qrc:/qml/StorageListHost.qml")));
    std::unique_ptr<QObject> host(component.create());
    ASSERT_TRUE(host) << qPrintable(component.errorString());
    QObject* page = host->findChild<QObject*>(QStringLiteral("page"));
    QObject* combo = host->findChild<QObject*>(QStringLiteral("disk_combobox"));
    QObject* next = host->findChild<QObject*>(QStringLiteral("button_no"));
    ASSERT_TRUE(page && combo && next);

    VehicleInfo vehicle;
    vehicle.deviceName = vehicle.deviceNameEn = "Navi 8";
    vehicle.type = "SD";
    vehicle.platform = "14";
    program.scene->setSelectedVehicle(vehicle, {});
    QMetaObject::invokeMethod(page, "start");
    // The drive must be absent at first, or the wait below could succeed without any mount event.
    ASSERT_EQ(-1, indexOfDrive(combo)) << qPrintable(entries(combo).join('\n'));

    ASSERT_TRUE(drive->mount());
    ASSERT_TRUE(managertest::waitFor([&] { return indexOfDrive(combo) >= 1; }))
        << qPrintable(entries(combo).join('\n'));
    EXPECT_EQ(1, combo->property("currentIndex").toInt()) << "a new list chooses its first drive";
    EXPECT_TRUE(combo->property("enabled").toBool());

    // The index is looked up, since other drives of the machine may come before this one.
    const int mine = indexOfDrive(combo);
    combo->setProperty("currentIndex", mine);
    EXPECT_EQ(mine, program.scene->getDiskIndex());
    QMetaObject::invokeMethod(next, "clicked");
    EXPECT_EQ(mine, program.scene->getSelectedDiskIndex());
    const StorageDeviceList selected = program.scene->getSelectedDriveList();
    ASSERT_EQ(1u, selected.size());
    EXPECT_EQ(kLabel, selected.front().second.volumeLabel);
    EXPECT_EQ(drive->mountPoint(), selected.front().second.volumePath);

    ASSERT_TRUE(drive->unmount());
    ASSERT_TRUE(managertest::waitFor([&] { return indexOfDrive(combo) < 0; }))
        << qPrintable(entries(combo).join('\n'));
    // Other drives may remain. With two or more entries the first drive, index 1, is chosen again;
    // with a single entry index 0 is.
    const int count = combo->property("count").toInt();
    EXPECT_EQ(count >= 2 ? 1 : 0, combo->property("currentIndex").toInt());
    // The page's own documents warn about nothing (the services may log).
    const QStringList pageWarnings = messages.warnings().filter(QStringLiteral("qrc:/qml/"));
    EXPECT_TRUE(pageWarnings.isEmpty()) << qPrintable(pageWarnings.join('\n'));
}
