/*
 * Serves picture files to QML from one folder on disk. The constructor fixes that folder as a
 * canonical path, resolve turns an id into a canonical file path below it or an empty string, and
 * requestImage decodes and scales what resolve lets through. Because both paths are canonical,
 * they can be compared as plain text.
 */
#include "scene/AutoImageProvider.h"

#include "foundation/Log.h"
#include "foundation/fileutils/FileUtils.h"

#include <QDir>
#include <QFileInfo>
#include <QImageReader>
#include <QUrl>

AutoImageProvider::AutoImageProvider(const QString& imagesFolder)
    : QQuickImageProvider(QQuickImageProvider::Image)
{
    const QString folder = imagesFolder.isEmpty() ? QString::fromStdString(FileUtils::vehicleImagesPath()) : imagesFolder;
    // Empty when the folder does not exist at this moment; resolve then refuses all ids, even if
    // the folder is created later.
    mImagesFolder = QFileInfo(folder).canonicalFilePath();
    if (mImagesFolder.isEmpty())
        LOG_PRINT(LOG_ERROR, "no images folder: %s", qUtf8Printable(folder));
}

QString AutoImageProvider::resolve(const QString& id) const
{
    if (mImagesFolder.isEmpty())
        return {};
    QString path = QUrl::fromPercentEncoding(id.toUtf8());
    // The path of an absolute source arrives with or without its first "/".
    if (QDir::isRelativePath(path))
        path.prepend('/');
    const QString file = QFileInfo(path).canonicalFilePath(); // follows links, empty when missing
    // The added slash keeps neighbours out: with /data/img as the folder, /data/img2/a.png does
    // not match.
    if (file.isEmpty() || !file.startsWith(mImagesFolder + '/'))
        return {};
    return file;
}

QImage AutoImageProvider::requestImage(const QString& id, QSize* size, const QSize& requestedSize)
{
    QImage image;
    const QString file = resolve(id);
    if (file.isEmpty()) {
        LOG_PRINT(LOG_WARN, "not served: %s", qUtf8Printable(id));
    } else {
        QImageReader reader(file);
        reader.setDecideFormatFromContent(true);
        if (!reader.read(&image))
            LOG_PRINT(LOG_WARN, "cannot read %s: %s", qUtf8Printable(file),
                     qUtf8Printable(reader.errorString()));
    }

    // An invalid size such as -1 x -1 leaves the picture unscaled. For a 400 x 200 picture, both
    // 100 x 0 and 100 x 100 give 100 x 50.
    if (!image.isNull() && requestedSize.width() >= 0 && requestedSize.height() >= 0
        && (requestedSize.width() > 0 || requestedSize.height() > 0)) {
        if (requestedSize.width() == 0)
            image = image.scaledToHeight(requestedSize.height(), Qt::FastTransformation);
        else if (requestedSize.height() == 0)
            image = image.scaledToWidth(requestedSize.width(), Qt::FastTransformation);
        else
            image = image.scaled(requestedSize, Qt::KeepAspectRatio, Qt::FastTransformation);
    }
    if (size)
        *size = image.size();
    return image;
}
