// The end of a deletion of downloaded map data that could not remove a
// folder, as the settings' result popup shows it: the folder named exactly
// as it is, also where its name holds the characters a text replacement
// reads as its own ("$&", "$'", "$1", "$$"). The folder stays because a
// file in it is immutable, on a real ext4 drive.
#include "qml/support/QmlHarness.h"

#include "managers/support/ManagerRig.h"
#include "testsupport/LoopDrive.h"
#include "scene/Bridge.h"
#include "scene/DefLanguages.h"
#include "scene/SceneController.h"
#include "scene/UpdateSceneController.h"
#include "testsupport/TestFiles.h"

#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QProcess>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QSignalSpy>

#include <filesystem>
#include <memory>

QCoreApplication* orvandoCreateApplication(int& argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("QT_QUICK_BACKEND", "software");
    return new QGuiApplication(argc, argv);
}

namespace fs = std::filesystem;

TEST(TempFileFailure, TheFolderThatStaysIsNamedAsItIs)
{
    auto drive = testsupport::LoopDrive::forTest(64, testsupport::DriveFormat::Ext4, "",
                                                 testsupport::DriveMount::WhereDriverPresent);
    if (!drive)
        return;
    const std::string root = drive->mountPoint() + "/maps $& $' $` $1 $$ end";
    const std::string folder = root + "/LM_ASTER_NAV";
    fs::create_directories(folder);
    const std::string locked = folder + "/LM_ASTER_NAV.ver";
    testsupport::writeFile(locked, "x");
    // Even root cannot remove an immutable file.
    if (QProcess::execute("chattr", {"+i", QString::fromStdString(locked)}) != 0)
        GTEST_SKIP() << "chattr is not available";

    managertest::Program program(managertest::serverServices());
    SceneController* scene = program.scene.get();
    scene->setStorageFolder(QString::fromStdString(root));
    QSignalSpy ended(scene, &SceneController::tempFileDeletingStatusChanged);
    scene->sendTempFileDelete();
    const bool done = ended.wait(20000);
    QProcess::execute("chattr", {"-i", QString::fromStdString(locked)});
    ASSERT_TRUE(done);
    ASSERT_EQ(QString::fromStdString(folder), scene->getTempFileDeleteFailedFolder());

    DefLanguages texts;
    BridgeObjects objects;
    objects.platform = program.facade.get();
    objects.scene = scene;
    objects.update = program.updateScene.get();
    objects.texts = &texts;
    qmltest::initResources();
    QQmlEngine engine;
    installBridge(&engine, objects);
    QQmlComponent component(&engine);
    component.setData("import QtQuick 2.15\n"
                      "import \"qrc:/qml/system\"\n"
                      "import \"qrc:/qml/popup\"\n"
                      "Item { width: 900; height: 620\n"
                      "  DLTLog { id: dltLog }\n"
                      "  TempFileDeleteInfo { anchors.fill: parent } }\n",
                      QUrl(QStringLiteral("qrc:/qml/TempFileFailureHost.qml")));
    std::unique_ptr<QObject> host(component.create());
    ASSERT_TRUE(host) << qPrintable(component.errorString());
    QObject* shown = host->findChild<QObject*>(QStringLiteral("resultText"));
    ASSERT_TRUE(shown);
    const QString expected = texts.property("LID_PC_50250_05").toString().replace(
        QStringLiteral("%s"), QString::fromStdString(folder));
    EXPECT_EQ(expected, shown->property("text").toString());
    EXPECT_TRUE(shown->property("text").toString().contains(QString::fromStdString(folder)));
}
