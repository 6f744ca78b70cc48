/*
 * Builds numbered folders below one root and fills them with one-byte files, so page tests work on
 * a real file system.
 */
#include "TestFolders.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

TestFolders::TestFolders(const QString& root, QObject* parent)
    : QObject(parent)
    , mRoot(root)
{
    QDir().mkpath(mRoot);
}

QString TestFolders::freshFolder()
{
    // The counter rises before use, so the first folder is "folder1".
    const QString folder = mRoot + QStringLiteral("/folder%1").arg(++mNext);
    QDir().mkpath(folder);
    return folder;
}

bool TestFolders::make(const QString& folder, const QStringList& files)
{
    for (const QString& relative : files) {
        const QString path = folder + QLatin1Char('/') + relative;
        // For "a/b.txt" the folder "a" is made, then the file; "a/" stops here. The first failure
        // ends the call and leaves earlier entries on disk.
        if (relative.isEmpty() || relative.endsWith(QLatin1Char('/'))) {
            if (!QDir().mkpath(path))
                return false;
            continue;
        }
        if (!QDir().mkpath(QFileInfo(path).absolutePath()))
            return false;
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write("x") != 1)
            return false;
    }
    return true;
}

bool TestFolders::exists(const QString& path) const
{
    return QFileInfo::exists(path);
}
