// Vantrel's scene controller: the customer-service and guide links it
// opens, the tuning list's steps, the change signals of every write, the
// text width, the retry, and the text ids with and without a translation.
#include "foundation/Deployment.h"
#include "selfupdater/DefLanguages.h"
#include "selfupdater/SceneController.h"
#include "selfupdater/VantrelResources.h"
#include "testsupport/TestFiles.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QSignalSpy>
#include <QTranslator>

#include <algorithm>
#include <vector>

#include <sys/stat.h>

// The platform has to be chosen before the application object exists, as Qt loads its platform
// plugin in the constructor; offscreen needs no display. It is a QGuiApplication because the text
// width test measures fonts, which a plain QCoreApplication does not support.
QCoreApplication* orvandoCreateApplication(int& argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    return new QGuiApplication(argc, argv);
}

namespace {

using vantrel::SceneController;

// The controller is a singleton that keeps its values from one test to the next, so SetUp puts
// back the tuning index and the screen and gives it a quit handler that counts instead of ending
// the program. Brand, region and language are not reset; the link tests set them as needed.
class SceneControllerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        mScene = SceneController::getInstance();
        mScene->setQuitHandler([this] { ++mFinishes; });
        mScene->setHasWindow(true);
        mScene->setTuningSceneIndex(-1);
        mScene->setSceneQmlUrl(QString());
        // The desktop opener is a recorder first on PATH.
        const std::string folder = testsupport::makeTempDir("opener");
        mOpened = folder + "/opened.txt";
        // Each start appends its first argument as one line, so several openers running at once
        // add to the record instead of replacing it, and the number of line ends tells how many
        // have run.
        testsupport::writeFile(folder + "/xdg-open",
                               "#!/bin/sh\nprintf '%s\\n' \"$1\" >> \"" + mOpened + "\"\n");
        ::chmod((folder + "/xdg-open").c_str(), 0755);
        mPath = qgetenv("PATH");
        qputenv("PATH", QByteArray::fromStdString(folder) + ":" + mPath);
        deployment::clear();
        // One host for each of the brands 0, 1 and 2, in that order. Names under .invalid never
        // resolve, so a link that got past the recorder would reach no server.
        deployment::setValues({{"LustremUpdatePortalHost", "update.lm.invalid"},
                               {"ZolUpdatePortalHost", "update.zo.invalid"},
                               {"PravenuUpdatePortalHost", "update.pv.invalid"}});
    }
    void TearDown() override
    {
        qputenv("PATH", mPath);
        deployment::clear();
    }

    // The addresses the opener was started with, once `count` arrived (the
    // opener runs detached) or the generous limit passed.
    std::string opened(size_t count)
    {
        QElapsedTimer timer;
        timer.start();
        std::string text;
        // Events are processed between the reads so that Qt's work goes on while the file is
        // watched. After 30 seconds the text is returned as it stands, and the caller's comparison
        // then shows which lines are missing.
        while (timer.elapsed() < 30000) {
            text = QFile::exists(QString::fromStdString(mOpened)) ? testsupport::readFile(mOpened) : std::string();
            if (static_cast<size_t>(std::count(text.begin(), text.end(), '\n')) >= count)
                break;
            QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        }
        return text;
    }

    SceneController* mScene = nullptr;
    int mFinishes = 0;
    std::string mOpened;
    QByteArray mPath;
};

TEST_F(SceneControllerTest, WebLinksFollowBrandRegionAndLanguage)
{
    struct Case {
        int brand, region, language, type;
        const char* link;
    };
    // A link is made of the brand's host, a region segment, a language segment and a page. In the
    // third row brand 0 gives update.lm.invalid, region 0 KR, language 2 ko and type 0 the page
    // updateGuide/01, while type 1 gives csCenter. The languages 10 and -1 become nil, unlike an
    // unknown region, which leaves nothing between the slashes.
    const Case cases[] = {
        {2, 3, 0, 1, "https://update.pv.invalid/EU/en/csCenter"},
        {1, 3, 0, 1, "https://update.zo.invalid/EU/en/csCenter"},
        {0, 0, 2, 0, "https://update.lm.invalid/KR/ko/updateGuide/01"},
        // A region start-up did not know leaves its path segment empty.
        {1, -1, 0, 1, "https://update.zo.invalid//en/csCenter"},
        {0, 4, 10, 1, "https://update.lm.invalid/RU/nil/csCenter"},
        {0, 9, 21, 1, "https://update.lm.invalid/ME/tr/csCenter"},
        {2, 10, -1, 1, "https://update.pv.invalid//nil/csCenter"},
    };
    std::vector<std::string> expected;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.link);
        mScene->setBrandType(c.brand);
        mScene->setRegionType(c.region);
        mScene->setCurrentLanguageValue(c.language);
        EXPECT_EQ(mScene->sendOpenUrlRequest(c.type).toStdString(), c.link);
        expected.push_back(c.link);
    }
    // Each opener runs detached: they may record in any order.
    const QStringList lines = QString::fromStdString(opened(expected.size())).split('\n', Qt::SkipEmptyParts);
    std::vector<std::string> seen;
    for (const QString& line : lines)
        seen.push_back(line.toStdString());
    std::sort(seen.begin(), seen.end());
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(seen, expected);
}

TEST_F(SceneControllerTest, NoBrandOrAnotherLinkTypeOpensNothing)
{
    struct Case {
        int brand, type;
    };
    // Either value alone is enough to stop the link: brands 3, -1 and 7 come with valid types, and
    // types 2 and -1 with valid brands. The caller learns of it by the empty string.
    for (const Case& c : {Case{3, 1}, Case{-1, 0}, Case{7, 1}, Case{0, 2}, Case{1, -1}}) {
        mScene->setBrandType(c.brand);
        mScene->setRegionType(3);
        mScene->setCurrentLanguageValue(0);
        EXPECT_EQ(mScene->sendOpenUrlRequest(c.type), QString()) << c.brand << " " << c.type;
    }
    // A link that is opened afterwards is the first the opener sees.
    mScene->setBrandType(0);
    mScene->sendOpenUrlRequest(1);
    EXPECT_EQ(opened(1), "https://update.lm.invalid/EU/en/csCenter\n");
}

TEST_F(SceneControllerTest, AMissingSiteOpensNothing)
{
    // Brand 0 and type 1 give a link in the tests above; here the host is gone, so a missing
    // deployment value alone stops it.
    deployment::clear();
    mScene->setBrandType(0);
    EXPECT_EQ(mScene->sendOpenUrlRequest(1), QString());
}

TEST_F(SceneControllerTest, TuningStepsStopAtTheEndsAndOutsideTheMode)
{
    const QStringList& list = SceneController::tuningScenes();
    ASSERT_EQ(list.size(), 5);
    EXPECT_EQ(list.first(), "qrc:/qml/Proc_Downloading.qml");
    EXPECT_EQ(list.last(), "qrc:/qml/Noti_UpdateFailRetry.qml");
    // The installation and credential windows are no tuning screens.
    for (const QString& screen : list) {
        EXPECT_FALSE(screen.contains(QLatin1String("Proc_Installing")));
        EXPECT_FALSE(screen.contains(QLatin1String("Proc_InputAuth")));
    }
    struct Case {
        const char* name;
        int startIndex;        // -1: the tuning mode is off
        std::function<void()> step;
        int index;             // afterwards
        int shown;             // list entry shown afterwards, -1 none
    };
    // The list has the indexes 0 to 4. A step to an index outside it changes neither index nor
    // screen: next at 4 would be 5 and stays 4. Next and previous do nothing while the mode is
    // off, but setTuningScene with a valid index works from there too, as the first row shows.
    const Case cases[] = {
        {"start", -1, [this] { mScene->setTuningScene(0); }, 0, 0},
        {"jump", 0, [this] { mScene->setTuningScene(3); }, 3, 3},
        {"past the end", 2, [this] { mScene->setTuningScene(5); }, 2, -1},
        {"before the start", 2, [this] { mScene->setTuningScene(-1); }, 2, -1},
        {"next", 1, [this] { mScene->setNextTuningScene(); }, 2, 2},
        {"next at the last", 4, [this] { mScene->setNextTuningScene(); }, 4, -1},
        {"next while off", -1, [this] { mScene->setNextTuningScene(); }, -1, -1},
        {"previous", 3, [this] { mScene->setPrevTuningScene(); }, 2, 2},
        {"previous at the first", 0, [this] { mScene->setPrevTuningScene(); }, 0, -1},
        {"previous while off", -1, [this] { mScene->setPrevTuningScene(); }, -1, -1},
        {"next beyond the list", 9, [this] { mScene->setNextTuningScene(); }, 9, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        mScene->setTuningSceneIndex(c.startIndex);
        // A marker that is no list entry, so an address left alone can be told from one that was
        // set.
        mScene->setSceneQmlUrl(QStringLiteral("before"));
        QSignalSpy urlChanges(mScene, &SceneController::sceneQmlUrlChanged);
        QSignalSpy indexChanges(mScene, &SceneController::tuningSceneIndexChanged);
        c.step();
        EXPECT_EQ(mScene->getTuningSceneIndex(), c.index);
        EXPECT_EQ(mScene->sceneQmlUrl(), c.shown < 0 ? QStringLiteral("before") : list.at(c.shown));
        EXPECT_EQ(urlChanges.count(), c.shown < 0 ? 0 : 1);
        // A step moves the index without tuningSceneIndexChanged; that signal comes from a write
        // to the property, as the next test shows. Code that follows the steps has to watch
        // sceneQmlUrlChanged.
        EXPECT_EQ(indexChanges.count(), 0);
    }
}

TEST_F(SceneControllerTest, EveryWriteAnnouncesItselfAlsoWhenNothingChanged)
{
    struct Case {
        const char* property;
        QVariant value;
        const char* signal;
    };
    const Case cases[] = {
        {"qsSceneQmlUrl", QStringLiteral("qrc:/qml/Proc_Installing.qml"), SIGNAL(sceneQmlUrlChanged())},
        {"nCurrentLanguage", QStringLiteral("de_DE"), SIGNAL(currentLanguageChanged())},
        {"nCurrentLanguageValue", 12, SIGNAL(currentLanguageValueChanged())},
        {"nFontInfo", QStringLiteral("qrc:/Resource/fonts/NotoSans-Regular.ttf"), SIGNAL(fontInfoChanged())},
        {"nBrandType", 1, SIGNAL(brandChanged())},
        {"nRegionType", 4, SIGNAL(regionChanged())},
        {"nLayoutMirroringEnabled", true, SIGNAL(layoutMirroringEnabledChanged())},
        {"nDownloadProgressBar", 42, SIGNAL(downloadProgressBarChanged())},
        {"nInstallProgressBar", 100, SIGNAL(installProgressBarChanged())},
        {"nTuningSceneIndex", 2, SIGNAL(tuningSceneIndexChanged())},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.property);
        QSignalSpy spy(mScene, c.signal);
        // setProperty returns true only for a declared property, so a misspelt name stops the test
        // instead of making a dynamic property. The second write repeats the first value and still
        // has to be announced, hence two signals.
        ASSERT_TRUE(mScene->setProperty(c.property, c.value));
        ASSERT_TRUE(mScene->setProperty(c.property, c.value));
        EXPECT_EQ(spy.count(), 2);
        EXPECT_EQ(mScene->property(c.property), c.value);
    }
}

TEST_F(SceneControllerTest, TextWidthGrowsWithTheTextAndItsWeight)
{
    EXPECT_EQ(mScene->getStringWidth(QString(), 16), 0);
    const int normal = mScene->getStringWidth(QStringLiteral("Program Update"), 16);
    EXPECT_GT(normal, 0);
    EXPECT_GT(mScene->getStringWidth(QStringLiteral("Program Update"), 32), normal);
    // Bold is only asked to be no narrower, since a font's bold face need not be wider.
    EXPECT_GE(mScene->getStringWidth(QStringLiteral("Program Update"), 16, true), normal);
    // A size that is no size keeps the default font's size instead of failing.
    EXPECT_GT(mScene->getStringWidth(QStringLiteral("Program Update"), 0), 0);
}

TEST_F(SceneControllerTest, RetryShowsTheDownloadScreenAndRunsTheUpdateAgain)
{
    // No package description in the download folder: the update finds no
    // package and shows that notice, after the download screen.
    QStringList shown;
    QObject::connect(mScene, &SceneController::sceneQmlUrlChanged, mScene,
                     [this, &shown] { shown << mScene->sceneQmlUrl(); });
    mScene->setSceneQmlUrl(QStringLiteral("qrc:/qml/Noti_UpdateFailRetry.qml"));
    shown.clear();
    mScene->sendRetryUpdate();
    // The lambda refers to the local list while the controller lives on, so the connection must go
    // before the test ends.
    QObject::disconnect(mScene, &SceneController::sceneQmlUrlChanged, mScene, nullptr);
    // Both screens are expected right after the call, with no event loop between, so the retry
    // gets as far as its notice before sendRetryUpdate returns.
    EXPECT_EQ(shown, QStringList({QStringLiteral("qrc:/qml/Proc_Downloading.qml"),
                                  QStringLiteral("qrc:/qml/Noti_NoUpdateFile.qml")}));
    EXPECT_EQ(mFinishes, 0);
}

TEST_F(SceneControllerTest, FinishingEndsTheProgram)
{
    mScene->sendFinishComplete();
    mScene->sendFinishComplete();
    EXPECT_EQ(mFinishes, 2);
}

TEST(VantrelTexts, EveryIdReadsItsTranslationOrItself)
{
    // The translations are read from resource paths, so the resources have to be registered before
    // a translator loads from them.
    initVantrelResources();
    vantrel::DefLanguages* texts = vantrel::DefLanguages::getInstance();
    ASSERT_EQ(vantrel::DefLanguages::count(), 41); // 40 and the wait for the new program
    EXPECT_EQ(texts->property("LID_PC_60000_05").toString(), "LID_PC_60000_05");

    const char* locales[] = {"ar_ME", "bg_BG", "cs_CZ", "da_DK", "de_DE", "el_GR", "en_UK", "en_US",
                             "es_EU", "et_EE", "fi_FI", "fr_CA", "fr_EU", "hr_HR", "hu_HU", "is_IS",
                             "it_IT", "ko_KR", "lt_LT", "lv_LV", "nb_NO", "nl_NL", "pl_PL", "pt_PT",
                             "ro_RO", "ru_RU", "sk_SK", "sl_SI", "sv_SE", "tr_TR", "uk_UA"};
    for (const char* locale : locales) {
        SCOPED_TRACE(locale);
        QTranslator translator;
        ASSERT_TRUE(translator.load(QStringLiteral(":/translations/vantrel_%1.qm").arg(locale)));
        QCoreApplication::installTranslator(&translator);
        for (int i = 0; i < vantrel::DefLanguages::count(); ++i) {
            const QString text = texts->property(vantrel::DefLanguages::id(i)).toString();
            EXPECT_FALSE(text.isEmpty());
            // An id without a translation reads as itself, so equality here means the locale lacks
            // that text.
            EXPECT_NE(text, QString::fromLatin1(vantrel::DefLanguages::id(i)));
        }
        // Qt asks earlier translators when the latest has no answer, so one left installed could
        // hide a gap in the next locale.
        QCoreApplication::removeTranslator(&translator);
    }
    QTranslator english;
    ASSERT_TRUE(english.load(QStringLiteral(":/translations/vantrel_en_US.qm")));
    QCoreApplication::installTranslator(&english);
    EXPECT_EQ(texts->property("LID_PC_60000_05").toString(), "OK");
    EXPECT_EQ(texts->property("LID_PC_60100_02").toString(), "Network is not connected. \nUpdate cannot proceed.");
    EXPECT_EQ(texts->property("LID_PC_60100_16").toString(), "Cancel");
    QCoreApplication::removeTranslator(&english);
    // The text is looked up at each read, not kept: without the translator the same property gives
    // its id again.
    EXPECT_EQ(texts->property("LID_PC_60100_16").toString(), "LID_PC_60100_16");
}

} // namespace
