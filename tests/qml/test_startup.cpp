// How the page stack starts, against the local update server (whose sample
// places the user in Korea, where KR, EU, RU and TR are served): the first
// page by region, then the terms while they wait for consent, the brand of
// a Korean start, the notice of a region without service, and the network
// notice when the server gives no service region.
#include "qml/support/QmlHarness.h"

#include "scene/SceneController.h"
#include "testsupport/LocalServer.h"

#include <QGuiApplication>
#include <QQuickWindow>

#include <memory>

QCoreApplication* orvandoCreateApplication(int& argc, char** argv)
{
    qmltest::prepareWebEngine();
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("QT_QUICK_BACKEND", "software");
    return new QGuiApplication(argc, argv);
}

using testsupport::LocalServerTest;

namespace {

class Startup : public LocalServerTest {
protected:
    // Starts the main window; the scene events of its start in `events`
    // ("state:type").
    std::unique_ptr<QObject> start(QStringList& events)
    {
        qmltest::SceneEventRecorder* recorder = qmltest::sceneEventRecorder();
        recorder->clear();
        engine = qmltest::makeEngine();
        QString error;
        std::unique_ptr<QObject> root(qmltest::create(*engine, "qrc:/qml/QebHome.qml", &error));
        EXPECT_TRUE(root) << qPrintable(error);
        QCoreApplication::processEvents();
        events = recorder->events();
        return root;
    }

    std::unique_ptr<QQmlEngine> engine;
};

// The document of the page at the bottom of the window's stack, and of
// what is shown on top ("" when nothing is).
QString pageShown(QObject* root, bool onTop)
{
    QObject* stack = root->findChild<QObject*>(QStringLiteral("stackView"));
    if (!stack)
        return QString();
    QObject* page = nullptr;
    if (onTop) {
        page = stack->property("currentItem").value<QObject*>();
    } else {
        QVariant first;
        QMetaObject::invokeMethod(stack, "get", Q_RETURN_ARG(QVariant, first), Q_ARG(QVariant, 0));
        page = first.value<QObject*>();
    }
    return page ? page->objectName() : QString();
}

} // namespace

TEST_F(Startup, ByRegionAndConsent)
{
    SceneController* scene = SceneController::getInstance();
    const struct {
        int region;
        bool consent;
        const char* firstPage;
        int scene;            // -1: the scene is not changed by the start
        const char* popup;    // what the start shows over the page, or null
        bool selectsBrand;
        bool consentMode;     // the start asks for the terms
    } cases[] = {
        {0, false, "scene/BrandSelection.qml", 32, "popup/SettingsTermsAndConditionsKor.qml", false, true},
        {0, true, "scene/BrandSelection.qml", -1, nullptr, true, false},
        {3, true, "scene/BrandSelectionWithoutLogin.qml", -1, nullptr, false, false},
        // The service notice, loaded without a scene change, makes its own
        // scene current.
        {1, true, "scene/BrandSelectionWithoutLogin.qml", 50621, "popup/RegionServiceDisableInfo.qml", false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.region);
        scene->setRegionType(c.region);
        scene->setProperty("nNaviSoftwareLicenseCheck", c.consent);
        scene->setProperty("nRegionInfoShow", false);
        scene->setProperty("nSceneID", 7);
        QStringList events;
        auto root = start(events);
        ASSERT_TRUE(root);
        EXPECT_EQ(std::string("qrc:/qml/") + c.firstPage, pageShown(root.get(), false).toStdString());
        EXPECT_EQ(c.scene >= 0 ? c.scene : 7, scene->getSceneId());
        EXPECT_EQ(c.consentMode, scene->property("nRegionInfoShow").toBool());
        EXPECT_EQ(std::string("qrc:/qml/") + (c.popup ? c.popup : c.firstPage), pageShown(root.get(), true).toStdString());
        EXPECT_EQ(c.selectsBrand, events.contains(QStringLiteral("4:0"))) << qPrintable(events.join(' '));
    }
}

TEST_F(Startup, WithoutAServiceRegionTheNetworkNoticeComes)
{
    server().setFault({{"status", 500}});
    SceneController* scene = SceneController::getInstance();
    scene->setRegionType(0);
    scene->setProperty("nNaviSoftwareLicenseCheck", true);
    QStringList events;
    auto root = start(events);
    ASSERT_TRUE(root);
    EXPECT_EQ("qrc:/qml/popup/UpdateNetworkError.qml", pageShown(root.get(), true).toStdString());
    EXPECT_EQ(50620, scene->getSceneId());
}
