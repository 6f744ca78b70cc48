// Runs the Qt Quick tests of the user interface against the program's real
// scene bridge and resources, offscreen, with HOME and the XDG folders in a
// private temporary folder. Test pages record what the page stack tells
// them in "pageRecorder" (support/QmlHarness).
#include "qml/support/QmlHarness.h"
#include "scene/Bridge.h"
#include "testsupport/TestFiles.h"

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
    sandbox.setAutoRemove(false);
    testsupport::removeAtExit(sandbox.path().toStdString());
    testsupport::enterSandbox(sandbox.path().toStdString());
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    setenv("QT_QUICK_BACKEND", "software", 0);
    Setup setup;
    return quick_test_main_with_setup(argc, argv, "orvando_ui", QUICK_TEST_SOURCE_DIR, &setup);
}

#include "main.moc"
