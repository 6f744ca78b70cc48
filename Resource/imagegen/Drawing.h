#pragma once
// Draws one picture of the manifest: a kind word and its arguments onto a
// transparent image of the listed size.
#include <QImage>
#include <QString>
#include <QStringList>

// Empty when the kind or one of its arguments is unknown.
QString drawPicture(QImage& image, const QStringList& kind);
