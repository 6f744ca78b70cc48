#pragma once
// Real folders for the page tests: a fresh folder of the run, folder trees
// made inside it from relative paths, and whether a path is there.
#include <QObject>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

class TestFolders : public QObject {
    Q_OBJECT
public:
    explicit TestFolders(const QString& root, QObject* parent = nullptr);

    // A new empty folder below the run's folder.
    Q_INVOKABLE QString freshFolder();
    // Makes each of `files` (relative to `folder`, "/" separated) with its
    // folders; an empty path or one ending
    // in "/" is a folder only.
    Q_INVOKABLE bool make(const QString& folder, const QStringList& files);
    Q_INVOKABLE bool exists(const QString& path) const;

private:
    QString mRoot;
    int mNext = 0;
};
