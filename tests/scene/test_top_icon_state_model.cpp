// The top-bar switches signal only real changes, also through QML.
#include "scene/TopIconStateModel.h"

#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QSignalSpy>

// Starts a GUI application without a display and checks four boolean switches from both sides:
// from C++ by property name with a spy on the notify signal, and from QML through bindings to a
// registered singleton. The platform variable has to be set before QGuiApplication is built,
// because Qt loads its platform plugin in that constructor.
QCoreApplication* orvandoCreateApplication(int& argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    return new QGuiApplication(argc, argv);
}

TEST(TopIconStateModel, EmitsOnlyOnChange)
{
    TopIconStateModel model;
    // The signal is named beside each property because the names differ: settingsEnabled is
    // announced by settingEnabled and bottomsEnabled by bottomEnabled. Only the settings switch
    // starts as true.
    const struct {
        const char* property;
        void (TopIconStateModel::*signal)();
        bool initial;
    } cases[] = {
        {"homeEnabled", &TopIconStateModel::homeEnabled, false},
        {"backEnabled", &TopIconStateModel::backEnabled, false},
        {"settingsEnabled", &TopIconStateModel::settingEnabled, true},
        {"bottomsEnabled", &TopIconStateModel::bottomEnabled, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.property);
        QSignalSpy spy(&model, c.signal);
        EXPECT_EQ(c.initial, model.property(c.property).toBool());
        // Writing the value already held emits nothing. The flipped value then emits once, and
        // repeating it leaves the count at 1.
        model.setProperty(c.property, c.initial);
        EXPECT_EQ(0, spy.count());
        model.setProperty(c.property, !c.initial);
        EXPECT_EQ(1, spy.count());
        EXPECT_EQ(!c.initial, model.property(c.property).toBool());
        model.setProperty(c.property, !c.initial);
        EXPECT_EQ(1, spy.count());
    }
}

TEST(TopIconStateModel, QmlBindingsFollowTheSingleton)
{
    // Registered before the component is created, since its import is resolved then. The QML
    // engine takes ownership of the object the callback returns.
    qmlRegisterSingletonType<TopIconStateModel>("TopIconStateModel", 1, 0, "TopIconStateModel",
                                                [](QQmlEngine*, QJSEngine*) -> QObject* {
                                                    return new TopIconStateModel();
                                                });
    QQmlEngine engine;
    QQmlComponent component(&engine);
    component.setData("import QtQuick 2.15\n"
                      "import TopIconStateModel 1.0\n"
                      "Item {\n"
                      "  property bool home: TopIconStateModel.homeEnabled\n"
                      "  property bool settings: TopIconStateModel.settingsEnabled\n"
                      "  function press() { TopIconStateModel.homeEnabled = true; TopIconStateModel.settingsEnabled = false }\n"
                      "}\n",
                      QUrl());
    std::unique_ptr<QObject> item(component.create());
    ASSERT_TRUE(item) << component.errorString().toStdString();
    EXPECT_FALSE(item->property("home").toBool());
    EXPECT_TRUE(item->property("settings").toBool());
    // press() exists only in the QML text, so it is called by name. The bindings follow the notify
    // signals directly, and no event loop has to run before the checks.
    QMetaObject::invokeMethod(item.get(), "press");
    EXPECT_TRUE(item->property("home").toBool());
    EXPECT_FALSE(item->property("settings").toBool());
}
