#pragma once
// One running instance per user: a lock file and a local socket, both in
// the user's private temporary folder. The first instance holds the lock
// and listens; a later start finds the lock held and can send the first
// instance a short message.
#include <QLocalServer>
#include <QLockFile>
#include <QObject>
#include <QString>

#include <memory>

class SingleInstance : public QObject {
    Q_OBJECT
public:
    // `folder`: where the lock and the socket live (the private temporary
    // folder); `name`: the program's name.
    SingleInstance(const QString& folder, const QString& name, QObject* parent = nullptr);
    ~SingleInstance() override;

    // True when this process is now the one instance (or no check is
    // possible: no folder); false when another live process holds it.
    // A lock left by a process that died is taken over.
    bool acquire();

    // Gives the instance up: stops listening and frees the lock, so that a
    // new start of the program (a restart) can become the instance.
    void release();

    // Sends a message to the instance that holds the lock; true when it was
    // delivered within the time.
    bool sendMessage(const QString& message, int timeoutMs = 1000);

    QString socketPath() const { return mFolder + "/" + mName + ".socket"; }

signals:
    void messageReceived(const QString& message);

private:
    void onNewConnection();

    QString mFolder;
    QString mName;
    std::unique_ptr<QLockFile> mLock;
    QLocalServer mServer;
};
