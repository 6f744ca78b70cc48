/*
 * A lock file settles which process is the instance, and only then does that process open the
 * local socket for messages. Because acquire() takes the lock before touching the socket, a start
 * that is turned away leaves the holder's socket alone and can reach it with sendMessage(). A
 * complete line arriving on a connection leaves onNewConnection() as the messageReceived signal,
 * which needs a running event loop.
 */
#include "app/SingleInstance.h"

#include "foundation/Log.h"
#include "foundation/fileutils/LockFiles.h"

#include <QLocalSocket>

namespace {
// A message is one short line; anything longer is cut off.
constexpr qint64 kMaxMessageBytes = 1024;
}

SingleInstance::SingleInstance(const QString& folder, const QString& name, QObject* parent)
    : QObject(parent)
    , mFolder(folder)
    , mName(name)
{
    connect(&mServer, &QLocalServer::newConnection, this, &SingleInstance::onNewConnection);
}

SingleInstance::~SingleInstance()
{
    mServer.close();
}

void SingleInstance::release()
{
    // Closed while the lock is still held: after the unlock a new start may already be listening
    // on the same path.
    mServer.close();
    if (mLock)
        mLock->unlock();
    mLock.reset();
}

bool SingleInstance::acquire()
{
    if (mFolder.isEmpty()) {
        LOG_PRINT(LOG_ERROR, "no private folder: the instance check is skipped");
        return true;
    }
    const QString path = mFolder + "/" + mName + ".lock";
    mLock = std::make_unique<QLockFile>(path);
    // Only the owner's end frees the lock, never its age.
    mLock->setStaleLockTime(0);
    if (!lockfiles::take(*mLock, path)) {
        // Only this error means a live holder; any other lets the program start, but without
        // listening for messages.
        if (mLock->error() == QLockFile::LockFailedError) {
            LOG_PRINT(LOG_INFO, "another instance is running");
            return false;
        }
        LOG_PRINT(LOG_ERROR, "lock file error %d: the instance check is skipped", static_cast<int>(mLock->error()));
        return true;
    }
    // A socket file left by a dead instance would block the listener.
    QLocalServer::removeServer(socketPath());
    mServer.setSocketOptions(QLocalServer::UserAccessOption);
    if (!mServer.listen(socketPath()))
        LOG_PRINT(LOG_ERROR, "cannot listen on %s: %s", qUtf8Printable(socketPath()),
                 qUtf8Printable(mServer.errorString()));
    return true;
}

bool SingleInstance::sendMessage(const QString& message, int timeoutMs)
{
    QLocalSocket socket;
    socket.connectToServer(socketPath());
    if (!socket.waitForConnected(timeoutMs))
        return false;
    // At most 1023 bytes of text plus the newline make 1024, so a full-length message still passes
    // the receiver's limit.
    socket.write(message.toUtf8().left(kMaxMessageBytes - 1) + '\n');
    if (!socket.waitForBytesWritten(timeoutMs))
        return false;
    socket.disconnectFromServer();
    return true;
}

void SingleInstance::onNewConnection()
{
    while (QLocalSocket* socket = mServer.nextPendingConnection()) {
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] {
            // A partial line stays buffered until more arrives; 1024 bytes without a newline end
            // the connection.
            if (!socket->canReadLine()) {
                if (socket->bytesAvailable() >= kMaxMessageBytes)
                    socket->abort();
                return;
            }
            const QString message = QString::fromUtf8(socket->readLine(kMaxMessageBytes)).trimmed();
            socket->disconnectFromServer();
            emit messageReceived(message);
        });
    }
}
