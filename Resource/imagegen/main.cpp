// Build-time picture generator: reads the manifest and writes every picture
// it lists as a PNG into the output folder.
//   imagegen MANIFEST OUTDIR FONTFILE
#include "Drawing.h"

#include <QDir>
#include <QFile>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QTextStream>

#include <cstdio>

// Exit status is 2 for a wrong argument count and 1 for any other failure. The first bad line ends
// the run, and pictures already written stay in the output folder.
int main(int argc, char** argv)
{
    // Must come before the application object, which picks its platform plugin while it is
    // constructed; offscreen lets the tool run on a machine without a display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    if (argc != 4) {
        std::fprintf(stderr, "usage: imagegen MANIFEST OUTDIR FONTFILE\n");
        return 2;
    }
    if (QFontDatabase::addApplicationFont(QString::fromLocal8Bit(argv[3])) < 0) {
        std::fprintf(stderr, "imagegen: cannot load font %s\n", argv[3]);
        return 1;
    }
    QFile manifest(QString::fromLocal8Bit(argv[1]));
    if (!manifest.open(QIODevice::ReadOnly | QIODevice::Text)) {
        std::fprintf(stderr, "imagegen: cannot read %s\n", argv[1]);
        return 1;
    }
    const QDir out(QString::fromLocal8Bit(argv[2]));
    // mkpath(".") makes the output folder itself with any missing parents, and also succeeds when
    // the folder already exists.
    if (!out.mkpath(QStringLiteral("."))) {
        std::fprintf(stderr, "imagegen: cannot make %s\n", argv[2]);
        return 1;
    }
    QTextStream in(&manifest);
    int lineNo = 0;
    int written = 0;
    while (!in.atEnd()) {
        const QString line = in.readLine().trimmed();
        ++lineNo;
        if (line.isEmpty() || line.startsWith(QLatin1Char('#')))
            continue;
        QStringList words = line.split(QLatin1Char(' '), Qt::SkipEmptyParts);
        bool okW = false;
        bool okH = false;
        // value() gives an empty string for a missing word, so toInt fails instead of reading past
        // the list: "a.png 32" leaves okH false and ends in the message below.
        const int w = words.value(1).toInt(&okW);
        const int h = words.value(2).toInt(&okH);
        if (words.size() < 4 || !okW || !okH || w <= 0 || h <= 0 || w > 4096 || h > 4096) {
            std::fprintf(stderr, "imagegen: manifest line %d is not \"name width height kind ...\"\n", lineNo);
            return 1;
        }
        const QString name = words.takeFirst();
        // Drops width and height: "a.png 32 16 kind x" is now down to "kind x". The size check
        // above guarantees that at least the kind remains.
        words.removeFirst();
        words.removeFirst();
        QImage image(w, h, QImage::Format_ARGB32_Premultiplied);
        // A new QImage holds uninitialised pixels, so it is cleared before anything is drawn.
        image.fill(Qt::transparent);
        const QString error = drawPicture(image, words);
        if (!error.isEmpty()) {
            std::fprintf(stderr, "imagegen: manifest line %d (%s): %s\n", lineNo, qPrintable(name),
                         qPrintable(error));
            return 1;
        }
        if (!image.save(out.filePath(name), "PNG")) {
            std::fprintf(stderr, "imagegen: cannot write %s\n", qPrintable(out.filePath(name)));
            return 1;
        }
        ++written;
    }
    std::printf("imagegen: %d pictures\n", written);
    return 0;
}
