// The brand fonts' compiled-in bytes handed back after Qt has copied them:
// which fonts qualify, and that a handed-back font reads back byte for
// byte and still loads.
#include "app/FontPages.h"

#include "scene/SceneController.h"
#include "app/support/OffscreenApplication.h"
#include "app/support/ResidentPages.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFontDatabase>

QCoreApplication* orvandoCreateApplication(int& argc, char** argv)
{
    return offscreenApplicationWithResources(argc, argv);
}

namespace {

std::size_t residentPages(const FontResource& font)
{
    return ::residentPages(font.data, font.size);
}

const FontResource* releasable(const QString& url)
{
    const QString path = url.mid(3); // "qrc:/..." to ":/..."
    for (const FontResource& font : releasableFontResources())
        if (font.path == path)
            return &font;
    return nullptr;
}

QByteArray readAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

TEST(FontPages, EveryResourceFontIsReleasableTheBrandFontsFirst)
{
    SceneController* scene = SceneController::getInstance();
    for (const QString& url : {scene->getFontInfo(), scene->getBoldFontInfo()}) {
        SCOPED_TRACE(url.toStdString());
        const FontResource* font = releasable(url);
        ASSERT_NE(nullptr, font);
        EXPECT_EQ(static_cast<std::size_t>(QFile(font->path).size()), font->size);
    }
    // All of them: none is stored compressed, where Qt would read a copy
    // unpacked, and none lies in writable memory.
    const QStringList files = QDir(QStringLiteral(":/Resource/fonts")).entryList({"*.ttf", "*.otf"}, QDir::Files);
    EXPECT_GE(files.size(), 12);
    EXPECT_EQ(static_cast<std::size_t>(files.size()), releasableFontResources().size());
}

TEST(FontPages, HandedBackFontReadsBackWholeAndStillLoads)
{
    const FontResource* font = releasable(SceneController::getInstance()->getFontInfo());
    ASSERT_NE(nullptr, font);
    const QByteArray first = readAll(font->path);
    ASSERT_EQ(font->size, static_cast<std::size_t>(first.size()));
    EXPECT_GT(residentPages(*font), font->size / 4096 / 2);

    EXPECT_GE(releaseFontPages(), font->size - 2 * 4096);
    EXPECT_LE(residentPages(*font), 2u); // the pages shared with its neighbours

    EXPECT_EQ(first, readAll(font->path));
    const int id = QFontDatabase::addApplicationFont(font->path);
    ASSERT_NE(-1, id);
    EXPECT_FALSE(QFontDatabase::applicationFontFamilies(id).isEmpty());
    QFontDatabase::removeApplicationFont(id);
}
