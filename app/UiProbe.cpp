#include "app/UiProbe.h"

#include "foundation/Log.h"
#include "os/Thread.h"

#include <QGuiApplication>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLocalServer>
#include <QLocalSocket>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTimer>

#include <algorithm>

#include <functional>

namespace {

// Adds the processor time of its scope on this thread to a sum.
class CpuTally {
public:
    explicit CpuTally(qint64& sum) : mSum(sum), mStart(os::currentThreadCpuNs()) {}
    ~CpuTally() { mSum += os::currentThreadCpuNs() - mStart; }
    CpuTally(const CpuTally&) = delete;
    CpuTally& operator=(const CpuTally&) = delete;

private:
    qint64& mSum;
    const long long mStart;
};

// Every shown item of every shown window, parents before children and
// siblings in stacking order, so what is drawn on top comes later. An item
// of no size is not shown itself, but its children may be (a row or a
// positioner without a size of its own).
void forEachShownItem(const std::function<void(QQuickItem*)>& visit)
{
    std::function<void(QQuickItem*)> walk = [&](QQuickItem* item) {
        if (!item->isVisible() || item->opacity() <= 0)
            return;
        if (item->width() > 0 && item->height() > 0)
            visit(item);
        for (QQuickItem* child : item->childItems())
            walk(child);
    };
    for (QWindow* window : QGuiApplication::topLevelWindows()) {
        auto* quick = qobject_cast<QQuickWindow*>(window);
        if (quick && quick->isVisible())
            walk(quick->contentItem());
    }
}

QJsonObject describe(QQuickItem* item)
{
    const QPointF topLeft = item->mapToGlobal(QPointF(0, 0));
    QJsonObject o;
    o["x"] = topLeft.x();
    o["y"] = topLeft.y();
    o["width"] = item->width();
    o["height"] = item->height();
    o["enabled"] = item->isEnabled();
    // Qt's own controls say "checked", the program's check boxes "isCheck",
    // its tabs "selected".
    QVariant checked = item->property("checked");
    if (!checked.isValid())
        checked = item->property("isCheck");
    if (!checked.isValid())
        checked = item->property("selected");
    if (checked.isValid())
        o["checked"] = checked.toBool();
    const QVariant echo = item->property("echoMode");
    const bool secret = echo.isValid() && echo.toInt() != 0;  // anything but Normal hides the text
    // A list box shows its chosen entry as its display text.
    QVariant text = item->property("text");
    if (!text.isValid())
        text = item->property("displayText");
    if (text.isValid() && !secret)
        o["text"] = text.toString();
    // A text shown cut short.
    if (item->property("truncated").toBool())
        o["truncated"] = true;
    return o;
}

QQuickWindow* mainWindow()
{
    for (QWindow* window : QGuiApplication::topLevelWindows())
        if (auto* quick = qobject_cast<QQuickWindow*>(window); quick && quick->isVisible())
            return quick;
    return nullptr;
}

} // namespace

UiProbe* UiProbe::startFromEnvironment(QObject* parent)
{
    const QString path = qEnvironmentVariable("ORVANDO_UI_PROBE");
    if (path.isEmpty())
        return nullptr;
    auto* probe = new UiProbe(parent);
    probe->mServer->setSocketOptions(QLocalServer::UserAccessOption);
    QLocalServer::removeServer(path);
    if (!probe->mServer->listen(path)) {
        LOG_PRINT(LOG_ERROR, "cannot listen on %s: %s", qUtf8Printable(path),
                 qUtf8Printable(probe->mServer->errorString()));
        delete probe;
        return nullptr;
    }
    LOG_PRINT(LOG_INFO, "listening on %s", qUtf8Printable(path));
    return probe;
}

UiProbe::UiProbe(QObject* parent)
    : QObject(parent)
    , mServer(new QLocalServer(this))
{
    connect(mServer, &QLocalServer::newConnection, this, [this] {
        const CpuTally tally(mCpuNs);
        while (QLocalSocket* socket = mServer->nextPendingConnection())
            serve(socket);
    });
    // The watchdog: a tick every 10 ms on the GUI thread; a late tick shows
    // how long the loop was held by other work.
    auto* tick = new QTimer(this);
    tick->setTimerType(Qt::PreciseTimer);
    tick->setInterval(10);
    mSinceTick.start();
    connect(tick, &QTimer::timeout, this, [this] {
        const CpuTally tally(mCpuNs);
        const qint64 gap = mSinceTick.restart();
        mLongestGapMs = std::max(mLongestGapMs, gap);
        // A long hold is logged as it ends: the log lines before it show
        // what held the loop.
        if (gap > 100)
            LOG_PRINT(LOG_INFO, "the event loop was held %lld ms", static_cast<long long>(gap));
    });
    tick->start();
}

void UiProbe::serve(QLocalSocket* socket)
{
    connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
    connect(socket, &QLocalSocket::readyRead, socket, [this, socket] {
        const CpuTally tally(mCpuNs);
        while (socket->canReadLine()) {
            const QByteArray request = socket->readLine().trimmed();
            socket->write(answer(request) + '\n');
        }
    });
}

QByteArray UiProbe::answer(const QByteArray& request)
{
    // The probe's own work is not the program's: the time up to here counts,
    // the answer's does not.
    const qint64 held = mSinceTick.elapsed();
    mLongestGapMs = std::max(mLongestGapMs, held);
    if (held > 100)
        LOG_PRINT(LOG_INFO, "the event loop was held %lld ms (up to an ask)",
                 static_cast<long long>(held));
    const QByteArray reply = replyTo(request);
    mSinceTick.restart();
    return reply;
}

QByteArray UiProbe::replyTo(const QByteArray& request)
{
    const int space = request.indexOf(' ');
    const QByteArray verb = space < 0 ? request : request.left(space);
    const QString argument = space < 0 ? QString() : QString::fromUtf8(request.mid(space + 1));
    QJsonObject reply;
    if (verb == "find" && !argument.isEmpty()) {
        QJsonArray found;
        forEachShownItem([&](QQuickItem* item) {
            if (item->objectName() == argument)
                found.append(describe(item));
        });
        reply["items"] = found;
    } else if (verb == "text" && !argument.isEmpty()) {
        // What a person reads and clicks on: a list row, a link.
        QJsonArray found;
        forEachShownItem([&](QQuickItem* item) {
            const QJsonObject shown = describe(item);
            if (shown.value("text").toString() == argument)
                found.append(shown);
        });
        reply["items"] = found;
    } else if (verb == "names") {
        QJsonArray names;
        forEachShownItem([&](QQuickItem* item) {
            if (!item->objectName().isEmpty())
                names.append(item->objectName());
        });
        reply["names"] = names;
    } else if (verb == "gap") {
        reply["longestGapMs"] = mLongestGapMs;
        mLongestGapMs = 0;
    } else if (verb == "shot" && argument.endsWith(QLatin1String(".png"))) {
        QQuickWindow* window = mainWindow();
        const bool saved = window && window->grabWindow().save(argument, "PNG");
        reply["saved"] = saved;
    } else {
        reply["error"] = QStringLiteral("unknown request");
    }
    reply["probeCpuNs"] = static_cast<double>(mCpuNs);
    return QJsonDocument(reply).toJson(QJsonDocument::Compact);
}
