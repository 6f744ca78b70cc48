// The top bar's Close icon where it ends the program without asking: on
// the close confirmation and on the two region-service notices. (The
// control tests cannot take this road: ending the program ends their run.)
#include "qml/support/QmlHarness.h"

#include "scene/SceneController.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QQmlComponent>
#include <QQuickItem>

#include <memory>

QCoreApplication* orvandoCreateApplication(int& argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("QT_QUICK_BACKEND", "software");
    auto* app = new QApplication(argc, argv);
    QGuiApplication::setQuitOnLastWindowClosed(false);
    return app;
}

namespace {

// The bar as the main window holds it, with the ids it reaches.
const char* kHolder = R"(
import QtQuick 2.15
import "qrc:/qml/system"
import "qrc:/qml/common"
Item {
    SystemInfo { id: systemInfo }
    DLTLog { id: dltLog }
    SizeInfo { id: sizeInfo }
    ImageInfo { id: imageInfo }
    FontInfo { id: fontInfo }
    FontLoader { id: qebFont; source: SceneController.nFontInfo }
    Item { id: header; height: 60 }
    QtObject { id: window; function showMinimized() {} }
    QtObject { id: stackView; property int depth: 1; function get(i) { return null } function clear() {} }
    CustomTopType { objectName: "bar" }
}
)";

bool hasLine(const QStringList& lines, const QString& text)
{
    for (const QString& line : lines) {
        if (line.contains(text))
            return true;
    }
    return false;
}

} // namespace

TEST(TopBarClose, EndsTheProgramAtOnceWhereTheQuestionIsAlreadyShown)
{
    for (int scene : {99, 50620, 50621}) {
        SCOPED_TRACE(scene);
        auto engine = qmltest::makeEngine();
        qmltest::MessageCatcher catcher;
        QQmlComponent component(engine.get());
        component.setData(kHolder, QUrl(QStringLiteral("qrc:/qml/common/TopBarCloseTest.qml")));
        std::unique_ptr<QObject> holder(component.create());
        ASSERT_TRUE(holder) << component.errorString().toStdString();
        QObject* exitImg = holder->findChild<QObject*>(QStringLiteral("exitImg"));
        ASSERT_TRUE(exitImg);

        SceneController::getInstance()->setProperty("nSceneID", scene);
        catcher.clear();
        qmltest::UpdateEventRecorder updates;
        bool clicked = false;
        const int ended = qmltest::exitCodeAfter([&] { clicked = QMetaObject::invokeMethod(exitImg, "clicked"); });
        ASSERT_TRUE(clicked);
        EXPECT_EQ(ended, 0) << "the click did not end the program";

        const QStringList lines = catcher.lines();
        EXPECT_TRUE(hasLine(lines, QStringLiteral("[qml]Qeb Update Finish Start%1").arg(scene)));
        // The downloads and the copy were closed, not paused.
        EXPECT_TRUE(updates.events().contains(QStringLiteral("99:46"))) << qPrintable(updates.events().join(' '));
        EXPECT_FALSE(updates.events().contains(QStringLiteral("65:41"))) << qPrintable(updates.events().join(' '));
        EXPECT_EQ(catcher.warnings(), QStringList());
    }
}
