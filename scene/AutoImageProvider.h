#pragma once
// Pictures from the local disk for the QML image sources "image://auto/" +
// file path: the vehicle and device pictures the image downloader stores.
// Only files inside the vehicle-images folder are served; anything else
// gives a null image. The QML engine calls it from its loading threads; it
// keeps nothing but the folder it was made with.
#include <QObject>
#include <QQuickImageProvider>
#include <QString>

class AutoImageProvider : public QObject, public QQuickImageProvider {
    Q_OBJECT
public:
    // `imagesFolder` empty: the program's vehicle-images folder.
    explicit AutoImageProvider(const QString& imagesFolder = QString());

    // `id` is the percent-encoded UTF-8 file path. The format comes from
    // the content, not the name. A valid requested size scales the picture
    // into it with the aspect ratio kept; a 0 in one dimension leaves that
    // dimension free, 0 x 0 keeps the picture as read.
    QImage requestImage(const QString& id, QSize* size, const QSize& requestedSize) override;

    // The file an id names, when it lies inside the images folder; empty otherwise.
    QString resolve(const QString& id) const;

private:
    QString mImagesFolder; // canonical, without a final "/"
};
