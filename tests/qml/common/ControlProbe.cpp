/*
 * Lets tests watch and steer the running program. Qt messages pass through one process-wide
 * handler into global lists, which the probe's methods read back under a mutex. Opened addresses
 * take another path: a small script placed first in PATH writes them to a file, so a probe has to
 * exist before the code under test opens one. Update events are collected by a temporary listener,
 * and the setters pass their values straight to the program's own singletons.
 */
#include "ControlProbe.h"

#include "foundation/Deployment.h"
#include "foundation/Log.h"
#include "testsupport/TestFiles.h"

#include "scene/SceneController.h"
#include "server/api/InternetService.h"
#include "scene/UpdateSceneController.h"

#include <QCoreApplication>
#include <QDir>
#include <QHoverEvent>
#include <QQuickItem>
#include <QFile>
#include <QMutex>
#include <QTextStream>

#include <cstdio>
#include <cstdlib>

namespace {

// Qt calls a message handler on whichever thread logs, so the lists below are touched only with
// this held.
QMutex gMutex;
QStringList gLog;
QStringList gAll;
QStringList gWarnings;
QtMessageHandler gPrevious = nullptr;
// Once the tests are over, messages go to the standard error stream only.
bool gTestsOver = false;

void catchMessage(QtMsgType type, const QMessageLogContext& context, const QString& text)
{
    {
        QMutexLocker lock(&gMutex);
        if (type == QtDebugMsg || type == QtInfoMsg) {
            gAll << text;
            // Text before the mark is dropped, and one trailing blank with it: "x [qml]clicked "
            // is kept as "clicked". Such a line goes into both gAll and gLog but is not handed on
            // to the previous handler.
            const int mark = text.indexOf(QLatin1String("[qml]"));
            if (mark >= 0) {
                QString entry = text.mid(mark + 5);
                if (entry.endsWith(QLatin1Char(' ')))
                    entry.chop(1);
                gLog << entry;
                return;
            }
        } else {
            gWarnings << text;
        }
    }
    // The lock is released by now: the mutex is not recursive, so a handler that logs a message
    // itself would otherwise block here.
    if (gTestsOver)
        fprintf(stderr, "%s\n", qPrintable(qFormatLogMessage(type, context, text)));
    else if (gPrevious)
        gPrevious(type, context, text);
}

// The test library puts in a handler of its own when a test file starts;
// ours goes in front of whatever handler is current and hands every
// message on to it.
void catchFromNowOn()
{
    const QtMessageHandler previous = qInstallMessageHandler(catchMessage);
    // Taking ourselves as the previous handler would make catchMessage call itself without end.
    if (previous != catchMessage)
        gPrevious = previous;
}

} // namespace

// Stands in for the update manager as the update scene controller's
// listener, and puts the one before it back when it ends.
class ControlProbe::UpdateEvents : public IHSceneListener {
public:
    UpdateEvents() : mPrevious(UpdateSceneController::getInstance()->eventListener())
    {
        UpdateSceneController::getInstance()->setEventListener(this);
    }
    ~UpdateEvents() { UpdateSceneController::getInstance()->setEventListener(mPrevious); }
    void onUpdateSceneState(int nState, int nType) override { add(nState, nType); }
    void onUpdatePageSceneState(int page, int action) override { add(page, action); }
    QStringList events;

private:
    // Both callbacks share this one list in order of arrival: state 1 with type 2 becomes "1:2",
    // and so does page 1 with action 2.
    void add(int state, int type) { events << QStringLiteral("%1:%2").arg(state).arg(type); }
    IHSceneListener* mPrevious;
};

ControlProbe::ControlProbe(const QString& folder, QObject* parent)
    : QObject(parent)
    , mOpenedFile(folder + QStringLiteral("/opened.txt"))
{
    const QString bin = folder + QStringLiteral("/bin");
    QDir().mkpath(bin);
    QFile opener(bin + QStringLiteral("/xdg-open"));
    if (opener.open(QIODevice::WriteOnly)) {
        // Each argument is appended as a line of its own, to the file named by the environment
        // variable set below.
        QTextStream(&opener) << "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\" >> \"$ORVANDO_OPENED\"; done\n";
        opener.close();
        opener.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    }
    const QByteArray path = qgetenv("PATH");
    // Put in front, the script hides the system's xdg-open, while other programs are still found
    // in the rest of PATH.
    qputenv("PATH", (bin.toLocal8Bit() + ':' + path));
    qputenv("ORVANDO_OPENED", mOpenedFile.toLocal8Bit());
    catchFromNowOn();
}

ControlProbe::~ControlProbe()
{
    testsOver();
}

void ControlProbe::testsOver()
{
    QMutexLocker lock(&gMutex);
    gTestsOver = true;
}

QStringList ControlProbe::logLines() const
{
    QMutexLocker lock(&gMutex);
    return gLog;
}

int ControlProbe::logCount(const QString& text) const
{
    // Counts whole entries equal to the text, unlike logHas, which also finds a part of a line.
    QMutexLocker lock(&gMutex);
    return gLog.count(text);
}

void ControlProbe::clearLog()
{
    // A handler installed since the last call is put behind ours again. Warnings outlive the
    // clearing.
    catchFromNowOn();
    QMutexLocker lock(&gMutex);
    gLog.clear();
    gAll.clear();
}

bool ControlProbe::logHas(const QString& text) const
{
    QMutexLocker lock(&gMutex);
    for (const QString& line : gAll) {
        if (line.contains(text))
            return true;
    }
    return false;
}

void ControlProbe::recordUpdateEvents()
{
    // The old listener must go first: made before that, the new one would remember it as its
    // predecessor and later put back a destroyed object.
    mUpdateEvents.reset();
    mUpdateEvents = std::make_unique<UpdateEvents>();
}

QStringList ControlProbe::updateEvents() const
{
    // The events live in the listener, so they have to be read before stopUpdateEvents.
    return mUpdateEvents ? mUpdateEvents->events : QStringList();
}

void ControlProbe::stopUpdateEvents()
{
    mUpdateEvents.reset();
}

QStringList ControlProbe::openedUrls() const
{
    QFile file(mOpenedFile);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

void ControlProbe::clearOpened()
{
    QFile::remove(mOpenedFile);
}

QStringList ControlProbe::warnings() const
{
    QMutexLocker lock(&gMutex);
    return gWarnings;
}

void ControlProbe::hover(QObject* pointerArea)
{
    auto* item = qobject_cast<QQuickItem*>(pointerArea);
    if (!item)
        return;
    const QPointF centre(item->width() / 2, item->height() / 2);
    QHoverEvent enter(QEvent::HoverEnter, centre, centre);
    // sendEvent delivers at once, so the item has handled the hover when this returns.
    QCoreApplication::sendEvent(item, &enter);
}

bool ControlProbe::libraryLoaded(const QString& name) const
{
    QFile maps(QStringLiteral("/proc/self/maps"));
    if (!maps.open(QIODevice::ReadOnly))
        return false;
    return QString::fromLocal8Bit(maps.readAll()).contains(name);
}

QString ControlProbe::galleryFolder() const
{
    return QString::fromLocal8Bit(qgetenv("ORVANDO_GALLERY_DIR"));
}

void ControlProbe::setNetwork(const QString& answer)
{
    if (answer.isEmpty()) {
        InternetService::getInstance().setProbe(nullptr);
        return;
    }
    const bool online = answer == QLatin1String("online");
    // Captured by value, as the probe is called after this method has returned.
    InternetService::getInstance().setProbe([online] { return online; });
}

void ControlProbe::setDeploymentValue(const QString& key, const QString& value)
{
    deployment::setValue(key.toStdString(), value.toStdString());
}

void ControlProbe::setLoginGuideUrl(const QString& url)
{
    SceneController::getInstance()->setLoginGuideUrl(url);
}

void ControlProbe::setLanguage(const QString& code)
{
    SceneController* scene = SceneController::getInstance();
    scene->setCurrentLanguage(code);
    // Set on each call, so leaving "ar_ME" turns the mirroring off again.
    scene->setLayoutMirroringEnabled(code == QLatin1String("ar_ME"));
}

void ControlProbe::setBrandColor(const QString& colour)
{
    SceneController::getInstance()->setBrandColor(colour);
}

void ControlProbe::setCopyPauseState(bool paused)
{
    UpdateSceneController::getInstance()->setCopyPauseState(paused);
}

void ControlProbe::setNotices(const QVariantList& notices)
{
    SceneController::getInstance()->setNotices(notices);
}

void enterSandbox(const QString& root)
{
    testsupport::enterSandbox(root.toStdString());
    for (const char* sub : {"log", "probe"})
        QDir(root).mkpath(QString::fromLatin1(sub));
    setLogDirPath(root + "/log");
}
