// The real main window, offscreen, shows every scene of the scene table in
// turn through the scene controller, and neither it nor any page or popup
// it shows may print a QML warning or error (a failed binding, a type or
// reference error, a missing file or picture, a binding loop). Scenes whose
// document the program does not hold yet are listed and left out; as pages
// land they are covered without a change here. The two stand-alone
// notification windows load cleanly too.
#include "qml/support/QmlHarness.h"

#include "events/SceneIds.h"
#include "scene/SceneController.h"
#include "scene/SceneTable.h"

#include <QMap>

#include <gtest/gtest.h>

#include <QFile>
#include <QGuiApplication>
#include <QQuickWindow>
#include <QTest>

#include <iostream>
#include <memory>

QCoreApplication* orvandoCreateApplication(int& argc, char** argv)
{
    qmltest::prepareWebEngine();
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("QT_QUICK_BACKEND", "software");
    return new QGuiApplication(argc, argv);
}

namespace {

bool documentExists(const QString& address)
{
    return address.startsWith(QLatin1String("qrc:")) && QFile::exists(address.mid(3));
}

QString joined(const QStringList& lines)
{
    return lines.join(QLatin1Char('\n'));
}

// Documents of the scene table the program does not hold yet.
QStringList missingDocuments()
{
    QStringList missing;
    for (int id : scenetable::sceneIds()) {
        for (bool korea : {false, true}) {
            const QString address = scenetable::documentOf(id, korea);
            if (!address.isEmpty() && !documentExists(address) && !missing.contains(address))
                missing << address;
        }
    }
    return missing;
}

// The warnings left once those that only say a document of `missing` is
// not there yet are taken out (the loader's "not ready" among them).
QStringList unexpected(const QStringList& warnings, const QStringList& missing)
{
    QStringList left;
    bool namedMissing = false;
    for (const QString& w : warnings) {
        bool known = false;
        for (const QString& m : missing)
            known = known || (w.contains(m) && w.contains(QLatin1String("No such file or directory")));
        namedMissing = namedMissing || known;
        if (!known)
            left << w;
    }
    if (namedMissing)
        left.removeAll(QStringLiteral("QQmlComponent: Component is not ready"));
    return left;
}

} // namespace

TEST(CleanLoad, MainWindowShowsEverySceneWithoutAWarning)
{
    qmltest::MessageCatcher catcher;
    auto engine = qmltest::makeEngine();
    QString error;
    std::unique_ptr<QObject> root(qmltest::create(*engine, "qrc:/qml/QebHome.qml", &error));
    ASSERT_TRUE(root) << qPrintable(error);
    auto* window = qobject_cast<QQuickWindow*>(root.get());
    ASSERT_TRUE(window);
    qmltest::settle(window);
    const QStringList notYet = missingDocuments();
    ASSERT_TRUE(unexpected(catcher.warnings(), notYet).isEmpty())
        << "at start:\n" << qPrintable(joined(catcher.warnings()));

    SceneController* scene = SceneController::getInstance();
    QStringList missing;
    int shown = 0;
    // A document already on the stack comes back as it was, with the scene
    // id it was first shown as (the copy page is scenes 65 and 79).
    QMap<QString, int> firstShownAs;
    for (int id : scenetable::sceneIds()) {
        const QString address = scenetable::documentOf(id, scene->getRegionType() == 0);
        if (!documentExists(address)) {
            missing << QStringLiteral("%1 %2").arg(id).arg(address);
            continue;
        }
        catcher.clear();
        scene->sendCurrentViewMode(id);
        qmltest::settle(window);
        const int shownAs = firstShownAs.value(address, id);
        firstShownAs.insert(address, shownAs);
        EXPECT_TRUE(scene->getSceneId() == id || scene->getSceneId() == shownAs)
            << "scene " << id << " shows as " << scene->getSceneId();
        EXPECT_TRUE(unexpected(catcher.warnings(), notYet).isEmpty())
            << "scene " << id << " (" << qPrintable(address) << "):\n" << qPrintable(joined(catcher.warnings()));
        ++shown;
    }
    // Home last: the stack returns to its first page without a complaint.
    catcher.clear();
    scene->sendCurrentViewMode(sceneid::scene_HOME);
    qmltest::settle(window);
    EXPECT_TRUE(unexpected(catcher.warnings(), notYet).isEmpty())
        << "home:\n" << qPrintable(joined(catcher.warnings()));
    std::cout << "scenes shown: " << shown << ", documents not in the program yet: " << missing.size() << "\n";
    for (const QString& m : missing)
        std::cout << "  not yet: " << qPrintable(m) << "\n";
    EXPECT_GT(shown, 0);
}

TEST(CleanLoad, NotificationWindowsLoadWithoutAWarning)
{
    for (const char* url : {"qrc:/qml/notification/DuplicatedExecute.qml",
                            "qrc:/qml/notification/Noti_NoNetworkConnection.qml"}) {
        SCOPED_TRACE(url);
        qmltest::MessageCatcher catcher;
        auto engine = qmltest::makeEngine();
        QString error;
        std::unique_ptr<QObject> root(qmltest::create(*engine, url, &error));
        ASSERT_TRUE(root) << qPrintable(error);
        auto* window = qobject_cast<QQuickWindow*>(root.get());
        ASSERT_TRUE(window);
        qmltest::settle(window);
        EXPECT_TRUE(catcher.warnings().isEmpty()) << qPrintable(joined(catcher.warnings()));
    }
}
