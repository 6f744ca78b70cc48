#pragma once
// What the QML tests share: the program's resources, an engine whose root
// context holds the program's real scene objects, and a catcher of every
// QML warning or error.
#include "events/IHSceneListener.h"

#include <QObject>
#include <QQmlEngine>
#include <QString>
#include <QStringList>

class QQuickItem;
class QQuickWindow;

#include <functional>
#include <memory>

namespace qmltest {

// Registers the program's resources (":/qml", ":/Resource").
void initResources();

// Collects every warning, critical and fatal message from the moment it is
// made until it is destroyed; debug and info lines go to `lines`.
class MessageCatcher {
public:
    MessageCatcher();
    ~MessageCatcher();
    QStringList warnings() const;
    QStringList lines() const;
    void clear();
};

// What the web engine of the document views needs before the application
// object exists: shared graphics contexts, and no sandbox for the root
// user the tests run as.
void prepareWebEngine();

// An engine with the program's scene bridge installed, as the program has it.
std::unique_ptr<QQmlEngine> makeEngine();

// Test pages report what the page stack tells them here; engines of the
// harness have it as the context property "pageRecorder".
class PageRecorder : public QObject {
    Q_OBJECT
    Q_PROPERTY(QStringList calls READ calls NOTIFY callsChanged)
public:
    QStringList calls() const { return mCalls; }
    Q_INVOKABLE void add(const QString& call);
    Q_INVOKABLE void clear();
signals:
    void callsChanged();

private:
    QStringList mCalls;
};
PageRecorder* pageRecorder();

// Listens on the real scene controller for every scene event, as a manager
// does, and keeps each as "filter:value"; engines of the quick tests have it
// as the context property "sceneEvents".
class SceneEventRecorder : public QObject, public IHSceneListener {
    Q_OBJECT
    Q_PROPERTY(QStringList events READ events NOTIFY eventsChanged)
public:
    QStringList events() const { return mEvents; }
    Q_INVOKABLE void clear();
    void onSceneState(int nState, int nType) override;
signals:
    void eventsChanged();

private:
    QStringList mEvents;
};
// Created on first use and subscribed to all filters of the scene controller.
SceneEventRecorder* sceneEventRecorder();

// While it lives, the update scene controller's listener (in place of the
// update manager): keeps each event handed on as "state:type", a page's
// event as "page:action".
class UpdateEventRecorder : public IHSceneListener {
public:
    UpdateEventRecorder();
    ~UpdateEventRecorder();
    UpdateEventRecorder(const UpdateEventRecorder&) = delete;
    UpdateEventRecorder& operator=(const UpdateEventRecorder&) = delete;
    void onUpdateSceneState(int nState, int nType) override;
    void onUpdatePageSceneState(int page, int action) override;
    const QStringList& events() const { return mEvents; }
    void clear() { mEvents.clear(); }

private:
    IHSceneListener* mPrevious = nullptr;
    QStringList mEvents;
};

// Creates a document from a resource address; null (with the errors in
// `error`) when it does not load.
QObject* create(QQmlEngine& engine, const QString& url, QString* error = nullptr);

// Lets a window lay out and draw what the last change brought.
void settle(QQuickWindow* window);

// Runs `step` inside the event loop, as a click of the user's runs: the
// program's end is then the loop's end. The loop's exit code, or
// kLoopNotEnded when it had not ended a minute later (a guard that only
// keeps a fault from hanging the run).
constexpr int kLoopNotEnded = 77;
int exitCodeAfter(const std::function<void()>& step);

// The control of that object name the user sees now: found in the window's
// item tree (the stack's pages have no object parent), shown with all its
// parents and not empty, the last one drawn winning; null when none is.
QQuickItem* shownItem(QQuickWindow& window, const char* name);

} // namespace qmltest
