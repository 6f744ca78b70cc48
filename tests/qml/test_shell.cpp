// The main window's answers to the scene controller and its keys, on the
// real window offscreen: where each kind of document goes, Back, Return and
// Enter, the hidden-menu key sequence, the scene stepping of the tuning
// mode, the test-login key and the close request.
#include "qml/support/QmlHarness.h"

#include "foundation/settings/IniKey.h"
#include "platform/HPlatformInterface.h"
#include "scene/SceneController.h"
#include "scene/SceneTable.h"
#include "scene/UpdateSceneController.h"
#include "testsupport/TestFiles.h"

#include <gtest/gtest.h>

#include <filesystem>

#include <QApplication>
#include <QFile>
#include <QQmlContext>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

#include <memory>

QCoreApplication* orvandoCreateApplication(int& argc, char** argv)
{
    qmltest::prepareWebEngine();
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("QT_QUICK_BACKEND", "software");
    // QTest's key events take the widgets application where widgets are
    // linked in, as they are here.
    auto* app = new QApplication(argc, argv);
    QGuiApplication::setQuitOnLastWindowClosed(false);
    return app;
}

namespace {

QString testPage(const char* path)
{
    return QUrl::fromLocalFile(QString::fromStdString(testsupport::sourceDir()) + "/tests/qml/quick/pages/"
                               + QLatin1String(path))
        .toString();
}

// Every scene asked for while it lives, in order: each request announces
// its id, also one asked again, before the page that shows it is loaded.
class ScenesAsked {
public:
    ScenesAsked()
    {
        SceneController* scene = SceneController::getInstance();
        mConnection = QObject::connect(scene, &SceneController::sceneIdChanged,
                                       [this, scene] { mIds << scene->getSceneId(); });
    }
    ~ScenesAsked() { QObject::disconnect(mConnection); }
    ScenesAsked(const ScenesAsked&) = delete;
    ScenesAsked& operator=(const ScenesAsked&) = delete;
    bool contains(int id) const { return mIds.contains(id); }
    std::string text() const
    {
        std::string out;
        for (int id : mIds)
            out += std::to_string(id) + " ";
        return out;
    }

private:
    QList<int> mIds;
    QMetaObject::Connection mConnection;
};

class Shell : public ::testing::Test {
protected:
    void SetUp() override
    {
        engine = qmltest::makeEngine();
        QString error;
        root.reset(qmltest::create(*engine, "qrc:/qml/QebHome.qml", &error));
        ASSERT_TRUE(root) << qPrintable(error);
        window = qobject_cast<QQuickWindow*>(root.get());
        ASSERT_TRUE(window);
        window->requestActivate();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window, 10000));
        scene = SceneController::getInstance();
        qmltest::pageRecorder()->clear();
    }

    QObject* stackView() const { return root->findChild<QObject*>(QStringLiteral("stackView")); }

    QVariant call(QObject* target, const char* method, const QVariant& a = QVariant(), const QVariant& b = QVariant())
    {
        QVariant result;
        const bool ok = b.isValid()
            ? QMetaObject::invokeMethod(target, method, Q_RETURN_ARG(QVariant, result), Q_ARG(QVariant, a), Q_ARG(QVariant, b))
            : a.isValid() ? QMetaObject::invokeMethod(target, method, Q_RETURN_ARG(QVariant, result), Q_ARG(QVariant, a))
                          : QMetaObject::invokeMethod(target, method, Q_RETURN_ARG(QVariant, result));
        EXPECT_TRUE(ok) << method;
        return result;
    }

    // Shows a test document as the scene `id` through the window's own route.
    QObject* show(int id, const char* page)
    {
        scene->setProperty("nSceneID", id);
        call(root.get(), "setSceneQMLLoad", testPage(page));
        return stackView()->property("currentItem").value<QObject*>();
    }

    void keys(const QKeySequence& sequence)
    {
        for (int i = 0; i < sequence.count(); ++i) {
            const int key = sequence[i];
            QTest::keyClick(window, Qt::Key(key & ~Qt::KeyboardModifierMask),
                            Qt::KeyboardModifiers(key & Qt::KeyboardModifierMask));
        }
        QCoreApplication::processEvents();
    }

    QStringList calls() const { return qmltest::pageRecorder()->calls(); }

    std::unique_ptr<QQmlEngine> engine;
    std::unique_ptr<QObject> root;
    QQuickWindow* window = nullptr;
    SceneController* scene = nullptr;
};

} // namespace

// Only the folder a document lies in makes it a popup: a checkout whose own
// path holds "popup" further up still shows its pages as pages.
TEST_F(Shell, APopupFolderHigherUpThePathLeavesAPageAPage)
{
    const std::string checkout = testsupport::makeTempDir("popup-checkout") + "/popup";
    std::filesystem::create_directories(checkout);
    std::filesystem::copy(testsupport::sourceDir() + "/tests/qml/quick/pages", checkout + "/pages",
                          std::filesystem::copy_options::recursive);
    scene->setProperty("nSceneID", 2);
    call(root.get(), "setSceneQMLLoad",
         QUrl::fromLocalFile(QString::fromStdString(checkout + "/pages/scene/PageA.qml")).toString());
    QObject* layers = stackView();
    EXPECT_EQ("A", layers->property("currentItem").value<QObject*>()->property("pageName").toString());
    EXPECT_EQ(-1, layers->property("currentPopupID").toInt());
    EXPECT_EQ(2, layers->property("depth").toInt());
}

TEST_F(Shell, DocumentsGoToTheirLayersWithTheirSceneIds)
{
    QObject* page = show(2, "scene/PageA.qml");
    ASSERT_TRUE(page);
    EXPECT_EQ("A", page->property("pageName").toString());
    EXPECT_EQ("2", page->property("title").toString());
    QObject* layers = stackView();
    QObject* popup = show(33, "popup/PopupA.qml");
    EXPECT_EQ("PopupA", popup->property("pageName").toString());
    EXPECT_EQ(33, layers->property("currentPopupID").toInt());
    QObject* settings = show(10, "scene/Settings.qml");
    EXPECT_EQ("Settings", settings->property("pageName").toString());
    QObject* settingsLayer = layers->property("settings").value<QObject*>();
    EXPECT_TRUE(settingsLayer->property("visible").toBool());
    // A popup while the settings page is shown goes over it on its layer.
    QObject* over = show(36, "popup/PopupB.qml");
    EXPECT_EQ("PopupB", over->property("pageName").toString());
    EXPECT_EQ(2, settingsLayer->property("depth").toInt());
    // A page closes both layers.
    QObject* again = show(3, "scene/PageB.qml");
    EXPECT_EQ("B", again->property("pageName").toString());
    EXPECT_FALSE(settingsLayer->property("visible").toBool());
    EXPECT_EQ(-1, layers->property("currentPopupID").toInt());
    EXPECT_EQ(3, layers->property("depth").toInt());
    // The home scene returns to the first page.
    scene->sendCurrentViewMode(0);
    EXPECT_EQ(1, layers->property("depth").toInt());
    EXPECT_EQ(0, scene->getSceneId());
}

TEST_F(Shell, BackGoesToThePageOrTheGeneralRoute)
{
    show(2, "scene/PageWithHandlers.qml");
    qmltest::pageRecorder()->clear();
    scene->clickBack();
    EXPECT_EQ(QStringList{"Handlers.backClicked"}, calls());
    // A page without its own Back: the scene controller's way back, which
    // leads home from a scene like this one.
    show(3, "scene/PageB.qml");
    scene->clickBack();
    EXPECT_EQ(0, scene->getSceneId());
    EXPECT_EQ(1, stackView()->property("depth").toInt());
}

TEST_F(Shell, ReturnAndEnterReachTheTopPage)
{
    show(2, "scene/PageWithHandlers.qml");
    qmltest::pageRecorder()->clear();
    keys(QKeySequence(Qt::Key_Return));
    QTest::keyClick(window, Qt::Key_Enter, Qt::KeypadModifier);
    QCoreApplication::processEvents();
    EXPECT_EQ((QStringList{"Handlers.returnKeyPressed", "Handlers.returnKeyPressed"}), calls());
    // A page without the handler: nothing happens.
    show(3, "scene/PageB.qml");
    qmltest::pageRecorder()->clear();
    keys(QKeySequence(Qt::Key_Return));
    EXPECT_TRUE(calls().filter("returnKeyPressed").isEmpty());
}

TEST_F(Shell, HiddenMenuOpensOnlyForItsSequenceFromHome)
{
    const int F2 = Qt::CTRL | Qt::SHIFT | Qt::ALT | Qt::Key_F2;
    const int F4 = Qt::CTRL | Qt::SHIFT | Qt::ALT | Qt::Key_F4;
    const int F6 = Qt::CTRL | Qt::SHIFT | Qt::ALT | Qt::Key_F6;
    const int F8 = Qt::CTRL | Qt::SHIFT | Qt::ALT | Qt::Key_F8;
    const struct {
        std::vector<int> keys;
        int from;
        bool opens;
    } cases[] = {
        {{F2, F4, F8, F6}, 0, true},
        {{F2, F2, F4, F4, F8, F6}, 0, true},  // a repeated key keeps the sequence
        {{F4, F2, F8, F6}, 0, false},
        {{F2, F8, F4, F6}, 0, false},
        {{F2, F4, F6}, 0, false},
        {{F2, F4, F8, F6}, 2, false},         // only from the home scene
        {{F2, F4, F8, F2, F4, F8, F6}, 0, false}, // F2 in the middle resets
        {{F2, F4, F8, F2, F2, F4, F8, F6}, 0, true}, // and starts again
    };
    for (const auto& c : cases) {
        scene->sendCurrentViewMode(0);
        if (c.from != 0)
            scene->sendCurrentViewMode(c.from);
        root->setProperty("hiddenMenuEnterKey", 0);
        for (int key : c.keys)
            keys(QKeySequence(key));
        EXPECT_EQ(c.opens ? 50623 : c.from, scene->getSceneId()) << "case from " << c.from << " with "
                                                                  << c.keys.size() << " keys";
        EXPECT_EQ(0, root->property("hiddenMenuEnterKey").toInt());
    }
}

TEST_F(Shell, TuningStepsThroughEverySceneIdOfTheTable)
{
    scene->sendCurrentViewMode(76);
    keys(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_F12));
    EXPECT_TRUE(root->property("tuningMode").toBool());
    const struct {
        Qt::Key key;
        int expected;
    } steps[] = {
        {Qt::Key_PageDown, 77}, {Qt::Key_PageDown, 79}, {Qt::Key_PageUp, 77}, {Qt::Key_PageUp, 76},
    };
    for (const auto& s : steps) {
        QTest::keyClick(window, s.key);
        QCoreApplication::processEvents();
        EXPECT_EQ(s.expected, root->property("sceneNum").toInt());
        // A scene whose document the program does not hold yet leaves the
        // page below it shown, with its own scene id.
        const QString document = scenetable::documentOf(s.expected, false);
        if (QFile::exists(QLatin1Char(':') + QUrl(document).path())) {
            EXPECT_EQ(s.expected, scene->getSceneId());
        }
    }
    const std::pair<int, int> jumps[] = {{87, 99}, {99, 200}, {201, 500}, {501, 40106}, {40107, 50620}, {50623, 50623}};
    for (const auto& [from, to] : jumps) {
        root->setProperty("sceneNum", from);
        QTest::keyClick(window, Qt::Key_PageDown);
        QCoreApplication::processEvents();
        EXPECT_EQ(to, root->property("sceneNum").toInt()) << from;
    }
    root->setProperty("sceneNum", 0);
    QTest::keyClick(window, Qt::Key_PageUp);
    EXPECT_EQ(0, root->property("sceneNum").toInt());
    // Off again: back to the first page.
    keys(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_F12));
    EXPECT_FALSE(root->property("tuningMode").toBool());
    EXPECT_EQ(0, scene->getSceneId());
    // Page keys do nothing while it is off.
    QTest::keyClick(window, Qt::Key_PageDown);
    EXPECT_EQ(0, scene->getSceneId());
}

TEST_F(Shell, TestLoginKeyOnlyFromTheVehiclePages)
{
    // Elsewhere the key changes nothing: the scene stays what it was after
    // the request (a scene whose document the program does not hold yet
    // falls back to the page beneath).
    const std::pair<int, bool> cases[] = {{2, true}, {3, true}, {7, false}, {0, false}};
    for (const auto& [from, opens] : cases) {
        scene->sendCurrentViewMode(from);
        const int before = scene->getSceneId();
        keys(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_F5));
        EXPECT_EQ(opens ? 80 : before, scene->getSceneId()) << from;
    }
}

TEST_F(Shell, ClosingAsksFirstExceptOnTheClosingScenes)
{
    scene->sendCurrentViewMode(7);
    window->close();
    QCoreApplication::processEvents();
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(99, scene->getSceneId());
    window->close();
    QCoreApplication::processEvents();
    EXPECT_FALSE(window->isVisible());
}

namespace {

// The item of that object name among the window's visual items.
QQuickItem* itemNamed(QQuickItem* under, const QString& name)
{
    if (under->objectName() == name)
        return under;
    for (QQuickItem* child : under->childItems()) {
        if (QQuickItem* found = itemNamed(child, name))
            return found;
    }
    return nullptr;
}

// Clicks the middle of the item of that object name in the window.
bool clickItem(QQuickWindow* window, const char* objectName)
{
    auto* item = itemNamed(window->contentItem(), QLatin1String(objectName));
    if (!item || !item->isVisible())
        return false;
    const QPointF centre = item->mapToScene(QPointF(item->width() / 2, item->height() / 2));
    QTest::mouseClick(window, Qt::LeftButton, Qt::NoModifier, centre.toPoint());
    QCoreApplication::processEvents();
    return true;
}

QString textOf(QQuickWindow* window, const char* objectName)
{
    QObject* text = itemNamed(window->contentItem(), QLatin1String(objectName));
    return text ? text->property("text").toString() : QString();
}

} // namespace

// The close confirmation asks its question, or reminds of the terms while
// they wait for consent; No leads back by the same rules.
TEST_F(Shell, CloseConfirmationGoesBackByItsRules)
{
    auto* update = UpdateSceneController::getInstance();
    const struct {
        bool regionInfo;
        bool dealer;
        int region;
        const char* body;
        int after;
    } cases[] = {
        {false, false, 3,
         "The files downloaded so far are kept: the next update continues the download where it stopped.\n"
         "Do you want to exit the program?",
         7},
        {true, false, 3, "To continue, select 'No' and agree to the terms and conditions. Do you want to exit the program?", 32},
        {true, false, 0, "To continue, select 'No' and agree to the terms and conditions of the program. Do you want to exit the program?", 32},
        {false, true, 3,
         "The files downloaded so far are kept: the next update continues the download where it stopped.\n"
         "Do you want to exit the program?",
         64},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.after);
        scene->sendCurrentViewMode(0);
        scene->setRegionType(c.region);
        scene->setProperty("nRegionInfoShow", c.regionInfo);
        update->setProperty("nDealerModeJoin", c.dealer);
        show(7, "scene/PageA.qml");
        scene->sendCurrentViewMode(99);
        EXPECT_EQ(QString::fromLatin1(c.body), textOf(window, "bodyText"));
        ScenesAsked asked;
        ASSERT_TRUE(clickItem(window, "noButton"));
        if (c.after == 7) {
            // Back from the popup: it is gone and the page below is the scene.
            EXPECT_EQ(7, scene->getSceneId());
            EXPECT_EQ(-1, stackView()->property("currentPopupID").toInt());
        } else {
            // The scene asked for (its document may not be written yet).
            EXPECT_TRUE(asked.contains(c.after)) << asked.text();
        }
    }
    scene->setProperty("nRegionInfoShow", false);
    update->setProperty("nDealerModeJoin", false);
}

// The settings layer's question whether the region was changed there.
TEST_F(Shell, RegionChangedInternalComparesTheSettingsPage)
{
    QObject* settings = show(10, "scene/Settings.qml");
    ASSERT_TRUE(settings);
    settings->setProperty("initialRegion", scene->getRegionType());
    EXPECT_FALSE(call(root.get(), "regionChangedInternal").toBool());
    settings->setProperty("initialRegion", scene->getRegionType() + 1);
    EXPECT_TRUE(call(root.get(), "regionChangedInternal").toBool());
}

// Yes ends the program: the update side is told to close, and the event
// loop ends.
TEST_F(Shell, CloseConfirmationYesEndsTheProgram)
{
    scene->setProperty("nRegionInfoShow", false);
    scene->sendCurrentViewMode(99);
    qmltest::UpdateEventRecorder updates;
    bool clicked = false;
    const int ended = qmltest::exitCodeAfter([&] { clicked = clickItem(window, "yesButton"); });
    ASSERT_TRUE(clicked);
    EXPECT_EQ(0, ended) << "the click did not end the program";
    EXPECT_TRUE(updates.events().contains(QStringLiteral("99:46"))) << qPrintable(updates.events().join(' '));
}

// The scene controller's announcements each bring their scene; a request to
// close the popup closes it; the network check leads to the settings or to
// the network error.
TEST_F(Shell, SignalsOfTheSceneControllerBringTheirScenes)
{
    const std::pair<const char*, int> cases[] = {
        {"storagePathChanged", 42}, {"searchVersionChanged", 44}, {"newMapChanged", 47},
        {"authenticatedVehicleChanged", 41}, {"networkInfoChanged", 48}, {"downloadInfoChanged", 49},
    };
    for (const auto& [signal, expected] : cases) {
        scene->sendCurrentViewMode(0);
        ASSERT_TRUE(QMetaObject::invokeMethod(scene, signal)) << signal;
        EXPECT_EQ(expected, scene->getSceneId()) << signal;
    }

    show(2, "scene/PageA.qml");
    show(33, "popup/PopupA.qml");
    EXPECT_EQ(33, stackView()->property("currentPopupID").toInt());
    ASSERT_TRUE(QMetaObject::invokeMethod(scene, "closingPopupRequested"));
    EXPECT_EQ(-1, stackView()->property("currentPopupID").toInt());
    EXPECT_EQ(2, scene->getSceneId());

    ScenesAsked asked;
    scene->sendNetworkChecking();
    const int expected = scene->property("nNetworkState").toInt() == 1 ? 10 : 33;
    EXPECT_TRUE(asked.contains(expected)) << asked.text();
    // While the settings document is not written, no empty layer stays.
    if (expected == 10 && !QFile::exists(QStringLiteral(":/qml/scene/Settings.qml"))) {
        EXPECT_FALSE(stackView()->property("settings").value<QObject*>()->property("visible").toBool());
    }
}

// A newer version found at the start and not installed is said over the
// window, each reason in its own words, until OK.
TEST_F(Shell, ANewerVersionNotInstalledIsSaidOverTheWindow)
{
    QObject* notice = root->findChild<QObject*>(QStringLiteral("updateNotice"));
    ASSERT_TRUE(notice);
    QObject* text = root->findChild<QObject*>(QStringLiteral("updateNoticeText"));
    QObject* ok = root->findChild<QObject*>(QStringLiteral("updateNoticeOk"));
    ASSERT_TRUE(text && ok);
    QObject* ids = engine->rootContext()->contextProperty(QStringLiteral("idString")).value<QObject*>();
    ASSERT_TRUE(ids);
    EXPECT_FALSE(notice->property("opened").toBool());

    const struct {
        int notice;
        const char* textId;
        const char* words;
    } cases[] = {
        {SceneController::NoticeUpdateNotStarted, "LID_PC_90003_02", "could not start"},
        {SceneController::NoticeNotReplaceable, "LID_PC_90003_03", "cannot be updated"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.textId);
        scene->setUpdateNotice(c.notice);
        EXPECT_TRUE(QTest::qWaitFor([&] { return notice->property("opened").toBool(); }, 5000));
        EXPECT_EQ(ids->property(c.textId).toString(), text->property("text").toString());
        EXPECT_TRUE(text->property("text").toString().contains(QLatin1String(c.words)));
        ASSERT_TRUE(QMetaObject::invokeMethod(ok, "clicked"));
        EXPECT_TRUE(QTest::qWaitFor([&] { return !notice->property("visible").toBool(); }, 5000));
        scene->setUpdateNotice(SceneController::NoUpdateNotice);
    }
    // Nothing to say: nothing shown.
    EXPECT_FALSE(notice->property("visible").toBool());
}

// The header shows the region's name beside the globe, whole while the
// room allows, in both directions; never drawn over the globe.
TEST_F(Shell, TheHeaderShowsTheRegionBesideTheGlobeInBothDirections)
{
    HPlatformInterface::getInstance()->setQebINI(toInt(eKeyOfINI::Region), "KR", IniSection::COMMON);
    scene->setLocationName(0);
    ASSERT_FALSE(scene->getLocation().isEmpty());
    for (bool mirrored : {false, true}) {
        SCOPED_TRACE(mirrored ? "mirrored" : "left to right");
        scene->setLayoutMirroringEnabled(mirrored);
        QCoreApplication::processEvents();
        window->grabWindow();
        auto* name = root->findChild<QQuickItem*>(QStringLiteral("locationName"));
        auto* globe = root->findChild<QQuickItem*>(QStringLiteral("locationGlobe"));
        ASSERT_TRUE(name && globe);
        EXPECT_TRUE(name->isVisible());
        EXPECT_EQ(scene->getLocation(), name->property("text").toString());
        EXPECT_FALSE(name->property("truncated").toBool()) << "the whole name fits without an account";
        const QRectF shownName = name->mapRectToScene(
            QRectF(0, 0, name->property("contentWidth").toReal(), name->height()));
        const QRectF shownGlobe = globe->mapRectToScene(QRectF(0, 0, globe->width(), globe->height()));
        EXPECT_GT(shownName.width(), 0);
        EXPECT_FALSE(shownName.intersects(shownGlobe)) << "the name lies over the globe";
        EXPECT_TRUE(QRectF(0, 0, window->width(), window->height()).contains(shownName));
    }
    scene->setLayoutMirroringEnabled(false);
}
