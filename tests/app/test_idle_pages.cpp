// The main window hands the idle pages back after the frame that follows
// what brings them in (a font added to the font database); a frame with
// nothing new leaves them.
#include "app/IdlePages.h"

#include "app/FontPages.h"
#include "app/support/OffscreenApplication.h"
#include "app/support/ResidentPages.h"
#include "scene/SceneController.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QFile>
#include <QFontDatabase>
#include <QQuickWindow>
#include <QSignalSpy>


QCoreApplication* orvandoCreateApplication(int& argc, char** argv)
{
    return offscreenApplicationWithResources(argc, argv);
}

namespace {

const FontResource* boldFont()
{
    const QString path = SceneController::getInstance()->getBoldFontInfo().mid(3); // "qrc:/..." to ":/..."
    for (const FontResource& font : releasableFontResources())
        if (font.path == path)
            return &font;
    return nullptr;
}

bool mostlyResident(const FontResource& font) { return residentPages(font.data, font.size) > font.size / 4096 / 2; }

void touch(const FontResource& font)
{
    QFile file(font.path);
    if (file.open(QIODevice::ReadOnly))
        file.readAll();
}

// The window drawn once more, and what the frame set going done.
bool nextFrame(QQuickWindow& window, QSignalSpy& frames)
{
    frames.clear();
    window.update();
    const bool drawn = frames.wait(10000);
    QCoreApplication::processEvents();
    return drawn;
}

} // namespace

TEST(IdlePages, HandedBackAfterTheFrameThatFollowsAFont)
{
    const FontResource* font = boldFont();
    ASSERT_NE(nullptr, font);
    QQuickWindow window;
    window.resize(64, 64);
    window.show();
    releaseIdlePagesAfterUse(&window);
    QSignalSpy frames(&window, &QQuickWindow::frameSwapped);
    ASSERT_TRUE(frames.wait(10000)); // the first frame's hand-back
    QCoreApplication::processEvents();

    touch(*font);
    ASSERT_TRUE(nextFrame(window, frames));
    EXPECT_TRUE(mostlyResident(*font)) << "a frame with nothing new";

    const int id = QFontDatabase::addApplicationFont(font->path);
    ASSERT_NE(-1, id);
    EXPECT_TRUE(mostlyResident(*font));
    ASSERT_TRUE(nextFrame(window, frames));
    EXPECT_LE(residentPages(font->data, font->size), 2u);
    QFontDatabase::removeApplicationFont(id);
}
