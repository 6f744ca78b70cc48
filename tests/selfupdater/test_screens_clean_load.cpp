// Vantrel's real start-up set-up (engine, root document, scene controller,
// texts), offscreen: every screen in every state, for every brand and in
// a left-to-right and a right-to-left language, loads and draws without a
// QML warning or error, and only one screen window is shown at a time.
// With VANTREL_SCREENS_DIR set, a picture of each screen and state goes
// there (scripts/screens).
#include "selfupdater/AppEngine.h"
#include "selfupdater/SceneController.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QMutex>
#include <QElapsedTimer>
#include <QQuickItem>
#include <QQuickItemGrabResult>
#include <QQuickWindow>

#include <map>
#include <functional>
#include <vector>

QCoreApplication* orvandoCreateApplication(int& argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("QT_QUICK_BACKEND", "software");
    return new QGuiApplication(argc, argv);
}

namespace {

QMutex gMutex;
QStringList gWarnings;

void catchMessage(QtMsgType type, const QMessageLogContext&, const QString& text)
{
    if (type == QtDebugMsg || type == QtInfoMsg)
        return;
    QMutexLocker lock(&gMutex);
    gWarnings << text;
}

QStringList takeWarnings()
{
    QMutexLocker lock(&gMutex);
    QStringList w = gWarnings;
    gWarnings.clear();
    return w;
}

// The screen windows on show (the root window is 0 x 0 and transparent).
std::vector<QQuickWindow*> shownScreens()
{
    std::vector<QQuickWindow*> shown;
    for (QWindow* w : QGuiApplication::topLevelWindows()) {
        auto* q = qobject_cast<QQuickWindow*>(w);
        if (q && q->isVisible() && q->width() == 500 && q->height() == 250)
            shown.push_back(q);
    }
    return shown;
}

QImage settle()
{
    QImage picture;
    for (int i = 0; i < 5; ++i) {
        QCoreApplication::processEvents();
        // The screen a loader let go of goes as the event loop would take it.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    const std::vector<QQuickWindow*> shown = shownScreens();
    if (shown.size() != 1)
        return picture;
    // The offscreen platform draws an item's picture but not a window's.
    const QSharedPointer<QQuickItemGrabResult> grab = shown.front()->contentItem()->grabToImage();
    if (!grab)
        return picture;
    bool ready = false;
    QObject::connect(grab.data(), &QQuickItemGrabResult::ready, [&ready] { ready = true; });
    QElapsedTimer timer;
    timer.start();
    while (!ready && timer.elapsed() < 30000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    return ready ? grab->image() : picture;
}

struct Screen {
    const char* name;
    const char* address;
    // The states to show on it: each a name and what sets it.
    std::vector<std::pair<const char*, std::function<void(vantrel::SceneController*)>>> states;
};

} // namespace

TEST(VantrelScreens, EveryScreenInEveryStateLoadsWithoutAWarning)
{
    qInstallMessageHandler(catchMessage);
    vantrel::SceneController* scene = vantrel::SceneController::getInstance();
    int finishes = 0;
    scene->setQuitHandler([&finishes] { ++finishes; });
    vantrel::AppEngine* engine = vantrel::AppEngine::getInstance();
    engine->initialize(qobject_cast<QGuiApplication*>(QCoreApplication::instance()));
    ASSERT_TRUE(scene->hasWindow()) << qPrintable(takeWarnings().join('\n'));
    settle();
    ASSERT_TRUE(takeWarnings().isEmpty());

    auto progress = [](int download, int install) {
        return [download, install](vantrel::SceneController* s) {
            s->setDownloadProgressBar(download);
            s->setInstallProgressBar(install);
        };
    };
    auto nothing = [](vantrel::SceneController*) {};
    const std::vector<Screen> screens = {
        {"downloading", "qrc:/qml/Proc_Downloading.qml", {{"0", progress(0, 0)}, {"50", progress(50, 0)}, {"100", progress(100, 0)}}},
        {"installing", "qrc:/qml/Proc_Installing.qml", {{"0", progress(100, 0)}, {"100", progress(100, 100)}}},
        {"no_network", "qrc:/qml/Noti_NoNetworkConnection.qml", {{"shown", nothing}}},
        {"no_update_file", "qrc:/qml/Noti_NoUpdateFile.qml", {{"shown", nothing}}},
        {"update_stopped", "qrc:/qml/Noti_UpdateStopped.qml", {{"shown", nothing}}},
        {"fail_retry", "qrc:/qml/Noti_UpdateFailRetry.qml", {{"shown", nothing}}},
        {"input_auth", "qrc:///qml/Proc_InputAuth.qml", {{"shown", nothing}}},
    };
    const QString pictures = qEnvironmentVariable("VANTREL_SCREENS_DIR");
    if (!pictures.isEmpty())
        QDir().mkpath(pictures);

    for (const char* language : {"en_US", "ar_ME", "ko_KR"}) {
        engine->changeLanguage(QString::fromLatin1(language));
        scene->setLayoutMirroringEnabled(QString::fromLatin1(language) == "ar_ME");
        for (int brand : {0, 1, 2, 3}) {
            scene->setBrandType(brand);
            scene->setFontInfo(vantrel::AppEngine::fontFor(brand, QString::fromLatin1(language)));
            for (const Screen& screen : screens) {
                SCOPED_TRACE(std::string(language) + " brand " + std::to_string(brand) + " " + screen.name);
                scene->setSceneQmlUrl(QString::fromLatin1(screen.address));
                settle();
                EXPECT_EQ(shownScreens().size(), 1u);
                for (const auto& state : screen.states) {
                    state.second(scene);
                    const QImage picture = settle();
                    const QStringList warnings = takeWarnings();
                    EXPECT_TRUE(warnings.isEmpty()) << state.first << ":\n" << qPrintable(warnings.join('\n'));
                    EXPECT_FALSE(picture.isNull());
                    if (!pictures.isEmpty() && brand < 3 && std::string(language) != "ko_KR")
                        picture.save(QStringLiteral("%1/vantrel_%2_%3_b%4_%5.png")
                                         .arg(pictures, screen.name, language)
                                         .arg(brand)
                                         .arg(state.first));
                }
            }
        }
    }
    // Leaving the last screen closes its window: none stays behind.
    scene->setSceneQmlUrl(QString());
    settle();
    EXPECT_TRUE(shownScreens().empty());
    EXPECT_EQ(finishes, 0);
    qInstallMessageHandler(nullptr);
}

namespace {

void collectShown(QQuickItem* item, std::vector<QQuickItem*>& into)
{
    if (!item->isVisible() || item->opacity() <= 0)
        return;
    if (item->width() > 0 && item->height() > 0)
        into.push_back(item);
    for (QQuickItem* child : item->childItems())
        collectShown(child, into);
}

std::map<QQuickItem*, QRectF> boxesOf(QQuickWindow* window)
{
    std::vector<QQuickItem*> items;
    collectShown(window->contentItem(), items);
    std::map<QQuickItem*, QRectF> boxes;
    for (QQuickItem* item : items)
        boxes[item] = item->mapRectToScene(QRectF(0, 0, item->width(), item->height()));
    return boxes;
}

} // namespace

// Right to left every screen is the mirror image of its left-to-right form:
// each item shown in both stands where its mirror image about the window's
// middle would, its size unchanged (to a pixel); so the bars fill from the
// right.
TEST(VantrelScreens, EveryScreenIsTheMirrorImageOfItsLeftToRightForm)
{
    vantrel::SceneController* scene = vantrel::SceneController::getInstance();
    vantrel::AppEngine* engine = vantrel::AppEngine::getInstance();
    // The first test's handler counts into a variable gone with it.
    scene->setQuitHandler([] {});
    if (!scene->hasWindow()) {
        engine->initialize(qobject_cast<QGuiApplication*>(QCoreApplication::instance()));
    }
    ASSERT_TRUE(scene->hasWindow());
    engine->changeLanguage(QStringLiteral("en_US"));
    scene->setBrandType(0);
    scene->setFontInfo(vantrel::AppEngine::fontFor(0, QStringLiteral("en_US")));
    int compared = 0;
    for (const char* address : {"qrc:/qml/Proc_Downloading.qml", "qrc:/qml/Proc_Installing.qml",
                                "qrc:/qml/Noti_NoNetworkConnection.qml", "qrc:/qml/Noti_NoUpdateFile.qml",
                                "qrc:/qml/Noti_UpdateStopped.qml", "qrc:/qml/Noti_UpdateFailRetry.qml",
                                "qrc:///qml/Proc_InputAuth.qml"}) {
        SCOPED_TRACE(address);
        scene->setLayoutMirroringEnabled(false);
        scene->setSceneQmlUrl(QString());
        settle();
        scene->setSceneQmlUrl(QString::fromLatin1(address));
        scene->setDownloadProgressBar(30);
        scene->setInstallProgressBar(30);
        settle();
        ASSERT_EQ(shownScreens().size(), 1u);
        QQuickWindow* window = shownScreens().front();
        const std::map<QQuickItem*, QRectF> before = boxesOf(window);
        std::map<QQuickItem*, int> aligned;
        for (const auto& [item, box] : before) {
            // Only a text with room to spare shows where it is aligned.
            if (item->inherits("QQuickText") && item->width() > item->property("contentWidth").toReal() + 4)
                aligned[item] = item->property("effectiveHorizontalAlignment").toInt();
        }
        scene->setLayoutMirroringEnabled(true);
        settle();
        const std::map<QQuickItem*, QRectF> after = boxesOf(window);
        QStringList faults;
        // Each text aligned to the other side (a centred one stays).
        for (const auto& [item, was] : aligned) {
            const int now = item->property("effectiveHorizontalAlignment").toInt();
            const int mirrored = was == Qt::AlignLeft ? Qt::AlignRight : was == Qt::AlignRight ? Qt::AlignLeft : was;
            if (now != mirrored)
                faults << QStringLiteral("text \"%1\" aligned %2, left to right %3")
                              .arg(item->property("text").toString()).arg(now).arg(was);
        }
        for (const auto& [item, was] : before) {
            const auto now = after.find(item);
            if (now == after.end())
                continue;
            // The retry notice's pair keeps its order in every language.
            bool keepsOrder = false;
            for (const QQuickItem* i = item->parentItem(); i; i = i->parentItem())
                keepsOrder = keepsOrder || i->objectName() == QLatin1String("retryButtons");
            if (keepsOrder)
                continue;
            const QRectF mirrored(window->width() - was.right(), was.top(), was.width(), was.height());
            ++compared;
            const QRectF& is = now->second;
            if (qAbs(is.left() - mirrored.left()) > 1 || qAbs(is.top() - mirrored.top()) > 1
                || qAbs(is.width() - mirrored.width()) > 1 || qAbs(is.height() - mirrored.height()) > 1)
                faults << QStringLiteral("%1 %2 at %3,%4 %5x%6, its mirror image at %7,%8")
                              .arg(QString::fromLatin1(item->metaObject()->className()), item->objectName())
                              .arg(is.left()).arg(is.top()).arg(is.width()).arg(is.height())
                              .arg(mirrored.left()).arg(mirrored.top());
        }
        EXPECT_TRUE(faults.isEmpty()) << qPrintable(faults.join('\n'));
    }
    EXPECT_GT(compared, 20);
    scene->setLayoutMirroringEnabled(false);
    scene->setSceneQmlUrl(QString());
    settle();
}
