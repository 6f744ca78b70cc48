// Runs the Qt Quick Test cases of tests/scene/qml (offscreen) against the
// real bridge: installBridge on each test engine, the program's controllers
// and the language loader.
#include "scene/Bridge.h"
#include "scene/DefLanguages.h"
#include "scene/LanguageLoader.h"
#include "scene/SceneController.h"
#include "testsupport/TestFiles.h"

#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QQmlEngine>
#include <QTranslator>
#include <QtQuickTest>

QCoreApplication* orvandoCreateApplication(int& argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("QT_QUICK_BACKEND", "software");
    return new QGuiApplication(argc, argv);
}

namespace {

// One text in another language, as a translation would give it.
class OneText : public QTranslator {
public:
    bool isEmpty() const override { return false; }
    QString translate(const char* context, const char* source, const char*, int) const override
    {
        if (qstrcmp(context, "DefLanguages") == 0 && qstrcmp(source, "LID_PC_10000_08") == 0)
            return QStringLiteral("Anmelden");
        return {};
    }
};

} // namespace

class BridgeSetup : public QObject {
    Q_OBJECT
public slots:
    void qmlEngineAvailable(QQmlEngine* engine)
    {
        installBridge(engine);
        mLoader = std::make_unique<LanguageLoader>(SceneController::getInstance(), DefLanguages::getInstance(), engine);
        QCoreApplication::installTranslator(&mOneText);
    }
    void cleanupTestCase()
    {
        QCoreApplication::removeTranslator(&mOneText);
        mLoader.reset();
    }

private:
    OneText mOneText;
    std::unique_ptr<LanguageLoader> mLoader;
};

TEST(QmlBridge, QuickTestCasesPass)
{
    BridgeSetup setup;
    const std::string dir = testsupport::sourceDir() + "/tests/scene/qml";
    char name[] = "qml_bridge";
    char* argv[] = {name, nullptr};
    const int failures = quick_test_main_with_setup(1, argv, "bridge", dir.c_str(), &setup);
    EXPECT_EQ(0, failures);
}

#include "test_qml_bridge.moc"
