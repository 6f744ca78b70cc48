// Runs the Qt Quick tests of the user interface against the program's real
// scene bridge and resources, offscreen, with HOME and the XDG folders in a
// private temporary folder. Test pages record what the page stack tells
// them in "pageRecorder" (support/QmlHarness).
#include "qml/support/QmlHarness.h"
#include "scene/Bridge.h"

#include <QDir>
#include <QFile>
#include <QQmlContext>
#include <QQmlEngine>
#include <QStringList>
#include <QTemporaryDir>
#include <QtQuickTest>

#include <cstdlib>

class Setup : public QObject {
    Q_OBJECT
public slots:
    void applicationAvailable()
    {
        qmltest::initResources();
    }
    void qmlEngineAvailable(QQmlEngine* engine)
    {
        installBridge(engine);
        engine->rootContext()->setContextProperty(QStringLiteral("pageRecorder"), qmltest::pageRecorder());
        engine->rootContext()->setContextProperty(QStringLiteral("sceneEvents"), qmltest::sceneEventRecorder());
    }
};

int main(int argc, char** argv)
{
    QTemporaryDir sandbox;
    if (!sandbox.isValid())
        return 2;
    for (const char* sub : {"home", "config", "cache", "state", "data", "runtime"})
        QDir(sandbox.path()).mkpath(sub);
    QFile::setPermissions(sandbox.path() + "/runtime", QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    setenv("HOME", qPrintable(sandbox.path() + "/home"), 1);
    setenv("XDG_CONFIG_HOME", qPrintable(sandbox.path() + "/config"), 1);
    setenv("XDG_CACHE_HOME", qPrintable(sandbox.path() + "/cache"), 1);
    setenv("XDG_STATE_HOME", qPrintable(sandbox.path() + "/state"), 1);
    setenv("XDG_DATA_HOME", qPrintable(sandbox.path() + "/data"), 1);
    setenv("XDG_RUNTIME_DIR", qPrintable(sandbox.path() + "/runtime"), 1);
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    setenv("QT_QUICK_BACKEND", "software", 0);
    Setup setup;
    return quick_test_main_with_setup(argc, argv, "orvando_ui", QUICK_TEST_SOURCE_DIR, &setup);
}

#include "main.moc"
