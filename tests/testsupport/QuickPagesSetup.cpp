#include "testsupport/QuickPagesSetup.h"

#include "qml/common/ControlProbe.h"
#include "scene/Bridge.h"
#include "testsupport/TestFiles.h"

#include <QCoreApplication>
#include <QQmlContext>
#include <QQmlEngine>

// The program's resources; outside any namespace, as the resource
// functions are declared where the macro stands.
static void registerResources()
{
    Q_INIT_RESOURCE(qml);
    Q_INIT_RESOURCE(resources);
}

QuickPagesSetup::QuickPagesSetup()
{
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    mSandbox.setAutoRemove(false);
    testsupport::removeAtExit(mSandbox.path().toStdString());
    enterSandbox(mSandbox.path());
    // Temporary folders of the test helpers go into the sandbox too.
    testsupport::setSandboxRoot(mSandbox.path().toStdString());
    qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
}

QuickPagesSetup::~QuickPagesSetup() = default;

void QuickPagesSetup::applicationAvailable()
{
    registerResources();
    mProbe = std::make_unique<ControlProbe>(mSandbox.path() + "/probe");
    prepare();
}

void QuickPagesSetup::qmlEngineAvailable(QQmlEngine* engine)
{
    installBridge(engine);
    engine->rootContext()->setContextProperty(QStringLiteral("testProbe"), mProbe.get());
    addContextProperties(engine->rootContext());
}

void QuickPagesSetup::cleanupTestCase()
{
    finish();
    mProbe->testsOver();
}
