// The screen tour: the order of the scenes it shows and the pictures it
// saves as "<scene id>.png" in the application data folder.
#include "scene/Screenshot.h"

#include "scene/SceneController.h"
#include "scene/SceneTable.h"
#include "scene/UpdateSceneController.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QTest>

QCoreApplication* orvandoCreateApplication(int& argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("QT_QUICK_BACKEND", "software");
    return new QGuiApplication(argc, argv);
}

TEST(Screenshot, TheTourSkipsWhatCannotBeShownAlone)
{
    // Ids without a document (27 to 29, 78, 88 to 98) are stepped over too;
    // the hidden menu comes last.
    const std::pair<int, int> steps[] = {{0, 1},     {4, 6},       {16, 18},       {26, 30},       {42, 44},
                                         {64, 66},   {77, 80},     {78, 80},       {87, 99},       {99, 200},
                                         {201, 500}, {501, 40106}, {40107, 50620}, {50621, 50622}, {50622, 50623},
                                         {50623, -1}};
    for (const auto& s : steps) {
        SCOPED_TRACE(s.first);
        EXPECT_EQ(s.second, Screenshot::nextScene(s.first));
    }
}

// The round in Europe starts on the brand page and shows pages only.
TEST(Screenshot, TheEuropeanRoundShowsPagesFromTheBrandPage)
{
    const std::vector<int>& scenes = Screenshot::europeScenes();
    ASSERT_FALSE(scenes.empty());
    EXPECT_EQ(0, scenes.front());
    for (int id : scenes) {
        SCOPED_TRACE(id);
        EXPECT_FALSE(scenetable::documentOf(id, false).isEmpty());
    }
}

TEST(Screenshot, SavesThePictureOfTheSceneAndShowsTheNext)
{
    SceneController scene(nullptr);
    UpdateSceneController update(nullptr, &scene);
    QQuickWindow window;
    window.resize(90, 68);
    window.setColor(Qt::darkCyan);
    QSignalSpy rendered(&window, &QQuickWindow::frameSwapped);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    ASSERT_TRUE(rendered.count() > 0 || rendered.wait(20000));
    scene.sendCurrentViewMode(25);
    {
        Screenshot tour(&scene, &update);
        tour.takeScreens();
    } // the next round's timer goes with the tour
    const QString picture = Screenshot::folder() + "/25.png";
    ASSERT_TRUE(QFile::exists(picture));
    EXPECT_EQ(QSize(90, 68), QImage(picture).size() / window.devicePixelRatio());
    EXPECT_EQ(26, scene.getSceneId());
    EXPECT_EQ(QString("5: ERR_AG_NUMSPAN"), update.getDownloadErrorCode()); // 26 stores its error code
    scene.sendCurrentViewMode(48);
    Screenshot(&scene, &update).takeScreens();
    EXPECT_EQ(QString("6: ERR_DOWNLOAD"), update.getDownloadErrorCode()); // and 49 its own
}

// The first page in Korea writes the home scene when it shows; the tour
// goes on from the scene it asked for instead of showing it again.
TEST(Screenshot, TheTourGoesOnWhenAPageWritesAnotherSceneId)
{
    SceneController scene(nullptr);
    UpdateSceneController update(nullptr, &scene);
    QQuickWindow window;
    window.resize(90, 68);
    QSignalSpy rendered(&window, &QQuickWindow::frameSwapped);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    ASSERT_TRUE(rendered.count() > 0 || rendered.wait(20000));
    QFile::remove(Screenshot::folder() + "/2.png");
    scene.sendCurrentViewMode(1);
    Screenshot tour(&scene, &update);
    tour.takeScreens();
    EXPECT_EQ(2, scene.getSceneId());
    scene.setSceneIdFromQml(0);
    tour.takeScreens();
    EXPECT_TRUE(QFile::exists(Screenshot::folder() + "/2.png"));
    EXPECT_EQ(3, scene.getSceneId());
}

// Korea offers no Arabic, so the settings page would show no language in
// the round right to left: only that round adds Arabic to its list, and
// the region stays Korea's.
TEST(Screenshot, OnlyTheRoundRightToLeftAddsItsLanguageToTheSettingsList)
{
    SceneController scene(nullptr);
    UpdateSceneController update(nullptr, &scene);
    Screenshot tour(&scene, &update);
    QSignalSpy changed(&tour, &Screenshot::addedLanguagesChanged);
    tour.start();
    EXPECT_TRUE(tour.addedLanguages().isEmpty());
    EXPECT_NE(QString("ar_ME"), scene.getCurrentLanguage());
    // Scene after scene through the rounds in Korea and in Europe.
    int shown = 0;
    while (tour.addedLanguages().isEmpty() && shown < 1000) {
        ASSERT_FALSE(scene.getLayoutMirroringEnabled()) << "mirrored before Arabic is listed, scene "
                                                        << scene.getSceneId();
        tour.takeScreens();
        ++shown;
    }
    EXPECT_GT(shown, 50);
    EXPECT_EQ(QStringList{"ar_ME"}, tour.addedLanguages());
    EXPECT_EQ(QString("ar_ME"), scene.getCurrentLanguage());
    EXPECT_EQ(static_cast<int>(SceneController::region_KOREA), scene.getRegionType());
    EXPECT_EQ(1, changed.count());
}

// The translations hold the English texts for every locale: a program that
// started in Korean ("ko_KR", a first start's language) would show English
// texts under "Korean" on the settings page. Left to right the tour selects
// its region's English entry, right to left Arabic.
TEST(Screenshot, EachRoundSelectsTheLanguageItsTextsAreIn)
{
    SceneController scene(nullptr);
    UpdateSceneController update(nullptr, &scene);
    scene.setCurrentLanguage(QStringLiteral("ko_KR"));
    Screenshot tour(&scene, &update);
    tour.start();
    const std::pair<int, const char*> rounds[] = {{SceneController::region_KOREA, "en_US"},
                                                  {SceneController::region_EUROPE, "en_UK"},
                                                  {SceneController::region_KOREA, "ar_ME"}};
    int shown = 0;
    for (const auto& round : rounds) {
        SCOPED_TRACE(round.second);
        EXPECT_EQ(round.first, scene.getRegionType());
        EXPECT_EQ(QString(round.second), scene.getCurrentLanguage());
        if (&round == &rounds[2])
            break;
        // Scene after scene on to the next round.
        const int region = scene.getRegionType();
        const bool mirrored = scene.getLayoutMirroringEnabled();
        while (scene.getRegionType() == region && scene.getLayoutMirroringEnabled() == mirrored && shown < 1000) {
            EXPECT_EQ(QString(round.second), scene.getCurrentLanguage()) << "scene " << scene.getSceneId();
            tour.takeScreens();
            ++shown;
        }
    }
}
