// Runs the Qt Quick Tests of the pages and popups against the program's
// real scene objects and resources, offscreen, in a private HOME. Besides
// the controls' probe (log lines, opened web pages) the tests see every
// scene event a page sends, and the vehicle pages get their vehicles.
#include "SceneEventRecorder.h"
#include "VehicleFixture.h"
#include "qml/common/ControlProbe.h"

#include "foundation/Deployment.h"
#include "foundation/Log.h"
#include "scene/Bridge.h"

#include <QCoreApplication>
#include <QDir>
#include <QQmlContext>
#include <QQmlEngine>
#include <QTemporaryDir>
#include <QtQuickTest>

#include <memory>

static void registerResources()
{
    Q_INIT_RESOURCE(qml);
    Q_INIT_RESOURCE(resources);
}

namespace {

class Setup : public QObject {
    Q_OBJECT
public:
    Setup()
    {
        // The copy pages bring in the web engine for a guide page, which
        // wants this set before the application object exists.
        QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
        enterSandbox(mSandbox.path());
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    }

public slots:
    void applicationAvailable()
    {
        registerResources();
        mProbe = std::make_unique<ControlProbe>(mSandbox.path() + "/probe");
        // A web host of the deployment, so that the pages' links have an
        // address to hand to the (recording) browser.
        deployment::setValue("ZolOwnerPortalHost", "owners.zo.invalid");
    }

    void qmlEngineAvailable(QQmlEngine* engine)
    {
        installBridge(engine);
        if (!mEvents)
            mEvents = std::make_unique<SceneEventRecorder>();
        engine->rootContext()->setContextProperty(QStringLiteral("testProbe"), mProbe.get());
        engine->rootContext()->setContextProperty(QStringLiteral("sceneEvents"), mEvents.get());
        engine->rootContext()->setContextProperty(QStringLiteral("vehicleFixture"), &mVehicles);
    }

    void cleanupTestCase()
    {
        mProbe->testsOver();
    }

private:
    QTemporaryDir mSandbox;
    std::unique_ptr<ControlProbe> mProbe;
    std::unique_ptr<SceneEventRecorder> mEvents;
    VehicleFixture mVehicles;
};

} // namespace

QUICK_TEST_MAIN_WITH_SETUP(pages, Setup)

#include "ScenePagesQuickTest.moc"
