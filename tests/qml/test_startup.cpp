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
    // Starts the main window; the log lines of its start in `lines`.
    std::unique_ptr<QObject> start(QStringList& lines)
    {
        qmltest::MessageCatcher catcher;
        engine = qmltest::makeEngine();
        QString error;
        std::unique_ptr<QObject> root(qmltest::create(*engine, "qrc:/qml/QebHome.qml", &error));
        EXPECT_TRUE(root) << qPrintable(error);
        QCoreApplication::processEvents();
        lines = catcher.lines();
        return root;
    }

    std::unique_ptr<QQmlEngine> engine;
};

bool logged(const QStringList& lines, const QString& text)
{
    return !lines.filter(text).isEmpty();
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
        const char* popup;    // the popup the start asks for, or null
        bool selectsBrand;
        bool consentMode;     // the start asks for the terms
    } cases[] = {
        {0, false, "scene/BrandSelection.qml", 32, nullptr, false, true},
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
        QStringList lines;
        auto root = start(lines);
        ASSERT_TRUE(root);
        EXPECT_TRUE(logged(lines, QStringLiteral("page start:  qrc:/qml/") + c.firstPage)) << qPrintable(lines.join('\n'));
        EXPECT_EQ(c.scene >= 0 ? c.scene : 7, scene->getSceneId());
        EXPECT_EQ(c.consentMode, scene->property("nRegionInfoShow").toBool());
        if (c.popup) {
            EXPECT_TRUE(logged(lines, QStringLiteral("push:  qrc:/qml/") + c.popup));
        }
        EXPECT_EQ(c.selectsBrand, logged(lines, QStringLiteral("onSceneState  nState : 4 , 0")));
    }
}

TEST_F(Startup, WithoutAServiceRegionTheNetworkNoticeComes)
{
    server().setFault({{"status", 500}});
    SceneController* scene = SceneController::getInstance();
    scene->setRegionType(0);
    scene->setProperty("nNaviSoftwareLicenseCheck", true);
    QStringList lines;
    auto root = start(lines);
    ASSERT_TRUE(root);
    EXPECT_TRUE(logged(lines, QStringLiteral("push:  qrc:/qml/popup/UpdateNetworkError.qml")));
    EXPECT_EQ(50620, scene->getSceneId());
}
