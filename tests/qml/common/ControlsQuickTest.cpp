// Runs the Qt Quick Tests of the common controls against the program's
// real scene objects and resources, offscreen, in a private HOME.
#include "ControlProbe.h"

#include "foundation/Log.h"
#include "scene/Bridge.h"

#include <QCoreApplication>
#include <QDir>
#include <QQmlContext>
#include <QQmlEngine>
#include <QTemporaryDir>
#include <QtQuickTest>

#include <cstdlib>
#include <memory>

// The program's resources; outside any namespace, as the resource
// functions are declared where the macro stands.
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
        // The document views bring in the web engine, which wants this set
        // before the application object exists.
        QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
        const QString root = mSandbox.path();
        enterSandbox(root);
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    }

public slots:
    void applicationAvailable()
    {
        registerResources();
        mProbe = std::make_unique<ControlProbe>(mSandbox.path() + "/probe");
    }

    void qmlEngineAvailable(QQmlEngine* engine)
    {
        installBridge(engine);
        engine->rootContext()->setContextProperty(QStringLiteral("testProbe"), mProbe.get());
    }

    void cleanupTestCase()
    {
        mProbe->testsOver();
    }

private:
    QTemporaryDir mSandbox;
    std::unique_ptr<ControlProbe> mProbe;
};

} // namespace

QUICK_TEST_MAIN_WITH_SETUP(controls, Setup)

#include "ControlsQuickTest.moc"
