/*
 * Gives QML tests an engine bound to the real scene controllers and ways to observe what happens
 * in it. Message capture goes through file-wide lists behind a mutex, filled by a Qt message
 * handler that MessageCatcher installs and removes. The recorders register with the scene
 * controllers as listeners and turn each call into a short "a:b" text. The remaining helpers drive
 * the event loop, load documents and search a window's item tree.
 */
#include "qml/support/QmlHarness.h"

#include "scene/Bridge.h"
#include "scene/SceneController.h"
#include "scene/UpdateSceneController.h"

#include <QCoreApplication>
#include <QMutex>
#include <QQmlContext>
#include <QQmlComponent>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTimer>

#include <vector>

// Kept outside the namespace because Q_INIT_RESOURCE declares an external function and does not
// work inside one.
static void registerResources()
{
    Q_INIT_RESOURCE(qml);
    Q_INIT_RESOURCE(resources);
}

namespace qmltest {

void prepareWebEngine()
{
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
}

namespace {

QMutex gMutex;
QStringList gWarnings;
QStringList gLines;
QtMessageHandler gPrevious = nullptr;

// Qt may call this from whichever thread logs, hence the mutex. The inner block releases it before
// forwarding, so the previous handler never runs under the lock.
void catchMessage(QtMsgType type, const QMessageLogContext& context, const QString& text)
{
    {
        QMutexLocker lock(&gMutex);
        (type == QtDebugMsg || type == QtInfoMsg ? gLines : gWarnings) << text;
    }
    if (gPrevious)
        gPrevious(type, context, text);
}

} // namespace

void initResources()
{
    static bool done = false;
    if (!done)
        registerResources();
    done = true;
}

// Only one catcher may live at a time: a second would save catchMessage itself as the previous
// handler, and forwarding would then call itself endlessly.
MessageCatcher::MessageCatcher()
{
    clear();
    gPrevious = qInstallMessageHandler(catchMessage);
}

MessageCatcher::~MessageCatcher()
{
    qInstallMessageHandler(gPrevious);
    gPrevious = nullptr;
}

QStringList MessageCatcher::warnings() const
{
    QMutexLocker lock(&gMutex);
    return gWarnings;
}

QStringList MessageCatcher::lines() const
{
    QMutexLocker lock(&gMutex);
    return gLines;
}

void MessageCatcher::clear()
{
    QMutexLocker lock(&gMutex);
    gWarnings.clear();
    gLines.clear();
}

void PageRecorder::add(const QString& call)
{
    mCalls << call;
    emit callsChanged();
}

void PageRecorder::clear()
{
    mCalls.clear();
    emit callsChanged();
}

PageRecorder* pageRecorder()
{
    static PageRecorder* recorder = new PageRecorder();
    return recorder;
}

void SceneEventRecorder::clear()
{
    mEvents.clear();
    emit eventsChanged();
}

void SceneEventRecorder::onSceneState(int nState, int nType)
{
    mEvents << QStringLiteral("%1:%2").arg(nState).arg(nType);
    emit eventsChanged();
}

SceneEventRecorder* sceneEventRecorder()
{
    // Runs once and the recorder is never deleted, so the pointer registered with the controller
    // stays valid.
    static SceneEventRecorder* recorder = [] {
        auto* created = new SceneEventRecorder();
        SceneController::getInstance()->addSceneListener(created);
        SceneController::getInstance()->subscribeEvent(~0, created);
        return created;
    }();
    return recorder;
}

// Nested recorders must end in reverse order of creation, since each puts back the listener it
// found.
UpdateEventRecorder::UpdateEventRecorder()
    : mPrevious(UpdateSceneController::getInstance()->eventListener())
{
    UpdateSceneController::getInstance()->setEventListener(this);
}

UpdateEventRecorder::~UpdateEventRecorder()
{
    UpdateSceneController::getInstance()->setEventListener(mPrevious);
}

void UpdateEventRecorder::onUpdateSceneState(int nState, int nType)
{
    mEvents << QStringLiteral("%1:%2").arg(nState).arg(nType);
}

void UpdateEventRecorder::onUpdatePageSceneState(int page, int action)
{
    mEvents << QStringLiteral("%1:%2").arg(page).arg(action);
}

int exitCodeAfter(const std::function<void()>& step)
{
    // The zero timer fires only once exec() is running; an exit() called before that would have no
    // effect on the loop.
    QTimer::singleShot(0, step);
    QTimer guard;
    guard.setSingleShot(true);
    QObject::connect(&guard, &QTimer::timeout, [] { QCoreApplication::exit(kLoopNotEnded); });
    guard.start(60000);
    const int code = QCoreApplication::exec();
    guard.stop();
    return code;
}

std::unique_ptr<QQmlEngine> makeEngine()
{
    initResources();
    auto engine = std::make_unique<QQmlEngine>();
    installBridge(engine.get());
    engine->rootContext()->setContextProperty(QStringLiteral("pageRecorder"), pageRecorder());
    return engine;
}

QObject* create(QQmlEngine& engine, const QString& url, QString* error)
{
    QQmlComponent component(&engine, QUrl(url));
    QObject* object = component.create();
    if (!object && error)
        *error = component.errorString();
    return object;
}

void settle(QQuickWindow* window)
{
    // Handling one event can post others, so several passes are made; grabWindow() then forces a
    // frame to be rendered.
    for (int i = 0; i < 5; ++i)
        QCoreApplication::processEvents();
    if (window && window->isVisible())
        window->grabWindow();
    QCoreApplication::processEvents();
}

QQuickItem* shownItem(QQuickWindow& window, const char* name)
{
    QQuickItem* found = nullptr;
    // Depth-first walk with an explicit stack. Children are pushed in reverse, so for siblings A,
    // B the subtree of A is visited first and a match in B replaces one in A. A hidden item drops
    // its whole subtree.
    std::vector<QQuickItem*> pending{window.contentItem()};
    while (!pending.empty()) {
        QQuickItem* item = pending.back();
        pending.pop_back();
        if (!item->isVisible())
            continue;
        if (item->objectName() == QLatin1String(name) && item->width() > 0 && item->height() > 0)
            found = item;
        const QList<QQuickItem*> children = item->childItems();
        for (auto it = children.rbegin(); it != children.rend(); ++it)
            pending.push_back(*it);
    }
    return found;
}

} // namespace qmltest
