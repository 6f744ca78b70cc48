// The vehicle list page on the program's own managers against the local
// update server: a member logs in, the page lists the account's vehicles,
// a software-version search finds a device, and OK hands that device on:
// its description is fetched and the selected vehicle page is asked for
// with it; a device whose description the server cannot give stays on the
// page behind the notice.
#include "scene/QmlSceneController.h"
#include "qml/support/QmlHarness.h"

#include "foundation/ApplicationContext.h"
#include "foundation/settings/INI.h"
#include "foundation/settings/IniKey.h"
#include "events/PlatformFilter.h"
#include "events/SceneIds.h"
#include "managers/support/ProgramTest.h"
#include "scene/Bridge.h"
#include "scene/DefLanguages.h"
#include "scene/SceneController.h"
#include "scene/UpdateSceneController.h"
#include "server/api/InternetService.h"
#include "testsupport/LocalServer.h"
#include "testsupport/TestFiles.h"

#include <QFile>
#include <QGuiApplication>
#include <QQmlComponent>
#include <QQmlEngine>

#include <memory>

using namespace sceneid;

QCoreApplication* orvandoCreateApplication(int& argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("QT_QUICK_BACKEND", "software");
    return new QGuiApplication(argc, argv);
}

class VehicleListChoice : public managertest::ProgramTest {
protected:
    void SetUp() override
    {
        LocalServerTest::SetUp();
        // The program's own storage service, to which loop devices are no
        // removable drives.
        HPlatformInterface::Services services = managertest::updateServices();
        services.storage = HPlatformInterface::Services::real().storage;
        startProgram(services);
        ApplicationContext::getInstance().addGuid("KR", "KR00000001test");
        mScene->setStorageFolder(QString::fromStdString(testsupport::makeTempDir("maps")));
    }
    void TearDown() override
    {
        mHost.reset();
        mEngine.reset();
        ProgramTest::TearDown();
    }

    // The page in an engine on the program's objects, started as the shell does.
    QObject* showPage()
    {
        BridgeObjects objects;
        objects.platform = mProgram->facade.get();
        objects.scene = mScene;
        objects.update = mProgram->updateScene.get();
        objects.texts = &mTexts;
        qmltest::initResources();
        mEngine = std::make_unique<QQmlEngine>();
        installBridge(mEngine.get(), objects);
        QQmlComponent component(mEngine.get());
        component.setData("import QtQuick 2.15\n"
                          "import \"qrc:/qml/system\"\n"
                          "import \"qrc:/qml/scene\"\n"
                          "Item { width: 900; height: 680\n"
                          "  DLTLog { id: dltLog }\n"
                          "  VehicleInfoList { objectName: \"page\"; anchors.fill: parent } }\n",
                          QUrl(QStringLiteral("qrc:/qml/VehicleListHost.qml")));
        mHost.reset(component.create());
        EXPECT_TRUE(mHost) << qPrintable(component.errorString());
        if (!mHost)
            return nullptr;
        QObject* page = mHost->findChild<QObject*>(QStringLiteral("page"));
        QMetaObject::invokeMethod(page, "start");
        return page;
    }

    DefLanguages mTexts;
    std::unique_ptr<QQmlEngine> mEngine;
    std::unique_ptr<QObject> mHost;
};

TEST_F(VehicleListChoice, OkAfterASearchHandsOnTheDeviceFound)
{
    ASSERT_TRUE(managertest::logIn(*mScene, 0, "lm.driver", "sample-pass-lm"));
    mScene->onSceneState(VEHICLEM, QmlSceneController::VMSS_LoginComplete);
    ASSERT_TRUE(managertest::waitFor([this] { return mScene->getSceneId() == scene_VEHICLE_SELECT; }));

    QObject* page = showPage();
    ASSERT_TRUE(page);
    QObject* field = mHost->findChild<QObject*>(QStringLiteral("idControl"));
    QObject* ok = mHost->findChild<QObject*>(QStringLiteral("button_ok"));
    ASSERT_TRUE(field && ok);

    // The other vehicle's description cannot be had (the server refuses the
    // second of its two files): the notice shows, the page keeps the choice.
    server().setFault({{"path", "/inf/LM_CORVO_DATA.inf"}, {"status", 404}});
    field->setProperty("text", QStringLiteral("LC12"));
    QMetaObject::invokeMethod(page, "selectFindVehicleNameList", Q_ARG(QVariant, 0));
    ASSERT_EQ(QStringLiteral("Navi 12"), mScene->getSelectedDeviceName());
    QMetaObject::invokeMethod(ok, "clicked");
    EXPECT_EQ(scene_INF_DOWNLOAD_ERROR, mScene->getSceneId());
    EXPECT_EQ(QStringLiteral("LC12"), field->property("text").toString());
    EXPECT_EQ(QStringLiteral("Navi 12"), mScene->getSelectedDeviceName());

    server().clearFault();
    field->setProperty("text", QStringLiteral("LA8"));
    QMetaObject::invokeMethod(page, "selectFindVehicleNameList", Q_ARG(QVariant, 0));
    ASSERT_EQ(QStringLiteral("Navi 8"), mScene->getSelectedDeviceName());
    QMetaObject::invokeMethod(ok, "clicked");
    EXPECT_EQ(QString(), field->property("text").toString()) << "OK empties the search";
    ASSERT_TRUE(managertest::waitFor([this] { return mScene->getSceneId() == scene_VEHICLE_SELECT_INFO; }))
        << "scene " << mScene->getSceneId();
    EXPECT_EQ("Navi 8", mScene->selectedVehicle().deviceName);
}
