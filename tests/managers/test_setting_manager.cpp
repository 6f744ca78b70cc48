// Saving the settings page's set on real settings files in the sandbox,
// through the scene controller as the page calls it, and the deletion of
// downloaded map data on a real folder tree. The scene tests hold the cancel,
// the consent mode and the brand change; these add what the managers rely
// on: the notices of the saved language for the brand in use, every row of
// the agreements' carry-over, and the deletion's edges.
#include "managers/SettingManager.h"

#include "foundation/ApplicationContext.h"
#include "foundation/settings/INI.h"
#include "foundation/settings/IniKey.h"
#include "managers/LoginManager.h"
#include "scene/SceneController.h"
#include "testsupport/LocalServer.h"
#include "testsupport/TestFiles.h"

#include "support/ManagerRig.h"

#include <QDir>
#include <QFile>

#include <unistd.h>

namespace {

constexpr int kKorea = 0;
constexpr int kEurope = 3;
constexpr int kRussia = 4;

const char* flag(bool on)
{
    return on ? "1" : "0";
}

} // namespace

class Settings : public testsupport::LocalServerTest {
protected:
    void SetUp() override
    {
        LocalServerTest::SetUp();
        for (int region : {kKorea, kEurope, kRussia, 5})
            QFile::remove(QString::fromStdString(INI::getIniFilePath(region)));
        QFile::remove(QString::fromStdString(INI::commonFilePath()));
        mFacade = std::make_unique<HPlatformInterface>(managertest::serverServices());
        mFacade->initSystem();
        mScene = std::make_unique<SceneController>(mFacade.get());
        mLogin = std::make_unique<LoginManager>(mFacade.get(), mScene.get());
        mSettings = std::make_unique<SettingManager>(mFacade.get(), mScene.get());
        mScene->setRegionType(kKorea);
        mScene->setBrandType(0);
    }
    void TearDown() override
    {
        mFacade->release();
        mSettings.reset();
        mLogin.reset();
        mScene.reset();
        mFacade.reset();
        LocalServerTest::TearDown();
    }

    std::string common(eKeyOfINI key)
    {
        std::string value;
        mFacade->getQebINI(toInt(key), value, IniSection::COMMON);
        return value;
    }
    std::string ofRegion(int region, eKeyOfINI key, int section = IniSection::COMMON)
    {
        // A fresh reader: what the file holds, not what memory holds.
        INI file(region);
        return file.get(key, section);
    }
    void storeAgreements(int region, bool terms, bool consignment, bool license)
    {
        mFacade->setQebINI(region, toInt(eKeyOfINI::TermsAgreeCheck), flag(terms), IniSection::COMMON);
        mFacade->setQebINI(region, toInt(eKeyOfINI::ConsignmentAgreeCheck), flag(consignment), IniSection::COMMON);
        mFacade->setQebINI(region, toInt(eKeyOfINI::NaviSoftwareLicenseCheck), flag(license), IniSection::COMMON);
    }
    void useAgreements(bool terms, bool consignment, bool license)
    {
        mScene->setTermsAgreeCheck(terms);
        mScene->setConsignmentAgreeCheck(consignment);
        mScene->setNaviSoftwareLicenseCheck(license);
    }

    std::unique_ptr<HPlatformInterface> mFacade;
    std::unique_ptr<SceneController> mScene;
    std::unique_ptr<LoginManager> mLogin;
    std::unique_ptr<SettingManager> mSettings;
};

TEST_F(Settings, SaveWritesTheSetAndAsksForTheLanguagesNotices)
{
    const std::string folder = testsupport::makeTempDir("storage");
    mScene->setStorageFolder(QString::fromStdString(folder));
    mScene->sendCurrentLanguage("en_UK");
    mScene->setAutoLogin(true);
    mScene->sendSettingsSave(kKorea, 1);

    EXPECT_FALSE(mScene->getRegionInfoShow());
    // Korea keeps the brand in use.
    EXPECT_FALSE(mScene->getBrandInfoShow());
    EXPECT_EQ("KR", common(eKeyOfINI::Region));
    EXPECT_EQ("LM", common(eKeyOfINI::Brand));
    EXPECT_EQ(folder, common(eKeyOfINI::StorageFolder));
    EXPECT_EQ("en_UK", common(eKeyOfINI::CurrentLanguage));
    // Auto-login goes to the brand's section, where the login and the cancel read it.
    EXPECT_EQ("1", ofRegion(kKorea, eKeyOfINI::AutoLogin, IniSection::LM));
    EXPECT_EQ(1u, server().waitForRequests("/api/KR/LM/en_UK/GetNotice", 1).size());
}

TEST_F(Settings, ARegionChangeCarriesTheAgreementsOver)
{
    const struct {
        const char* what;
        bool inUse;       // the page's value
        bool storedKorea; // what the previous region's file held
        bool storedEurope;
        bool afterInUse;  // the value in use after the save
        bool afterEurope; // what the saved region's file holds after it
    } cases[] = {
        {"changed on the page: written for the new region", true, false, false, true, true},
        {"withdrawn on the page: written for the new region", false, true, true, false, false},
        {"unchanged: the new region's own value is loaded", false, false, true, true, true},
        {"unchanged and unset there too", true, true, false, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        mFacade->setQebINI(toInt(eKeyOfINI::Region), "KR", IniSection::COMMON);
        mFacade->initSystem();
        mScene->setRegionType(kKorea);
        storeAgreements(kKorea, c.storedKorea, c.storedKorea, c.storedKorea);
        mFacade->setQebINI(toInt(eKeyOfINI::Region), "EU", IniSection::COMMON);
        mFacade->initSystem();
        storeAgreements(kEurope, c.storedEurope, c.storedEurope, c.storedEurope);
        mFacade->setQebINI(toInt(eKeyOfINI::Region), "KR", IniSection::COMMON);
        mFacade->initSystem();
        useAgreements(c.inUse, c.inUse, c.inUse);

        int termsSignals = 0;
        auto connection = QObject::connect(mScene.get(), &SceneController::termsAgreeCheckChanged,
                                           [&termsSignals] { ++termsSignals; });
        mScene->sendSettingsSave(kEurope, 0);
        QObject::disconnect(connection);

        EXPECT_TRUE(mScene->getRegionInfoShow());
        EXPECT_EQ("EU", common(eKeyOfINI::Region));
        EXPECT_EQ("EU", ApplicationContext::getInstance().getRegion().code());
        EXPECT_EQ(c.afterInUse, mScene->getTermsAgreeCheck());
        EXPECT_EQ(c.afterInUse, mScene->getConsignmentAgreeCheck());
        EXPECT_EQ(c.afterInUse, mScene->getNaviSoftwareLicenseCheck());
        EXPECT_EQ(flag(c.afterEurope), ofRegion(kEurope, eKeyOfINI::TermsAgreeCheck));
        EXPECT_EQ(flag(c.afterEurope), ofRegion(kEurope, eKeyOfINI::ConsignmentAgreeCheck));
        EXPECT_EQ(flag(c.afterEurope), ofRegion(kEurope, eKeyOfINI::NaviSoftwareLicenseCheck));
        // The previous region's file keeps its own answers.
        EXPECT_EQ(flag(c.storedKorea), ofRegion(kKorea, eKeyOfINI::TermsAgreeCheck));
        if (c.afterInUse != c.inUse) {
            EXPECT_EQ(1, termsSignals);
        }
    }
}

TEST_F(Settings, TempFileDeletionNeverFollowsALinkOutOfADeletedFolder)
{
    // Which folders qualify is the scene tests' table; here a map data
    // folder holds a link to a folder outside: the link goes with the
    // folder, what it points to stays.
    const std::string storage = testsupport::makeTempDir("maps");
    const std::string outside = testsupport::makeTempDir("outside");
    QDir().mkpath(QString::fromStdString(storage + "/MapA/sub"));
    testsupport::writeFile(storage + "/MapA/MapA.ver", "x");
    testsupport::writeFile(storage + "/MapA/sub/data.bin", "x");
    testsupport::writeFile(outside + "/keep.bin", "keep");
    ASSERT_EQ(0, symlink(outside.c_str(), (storage + "/MapA/escape").c_str()));
    ASSERT_EQ(0, symlink(outside.c_str(), (storage + "/MapA/sub/escape").c_str()));

    mScene->setStorageFolder(QString::fromStdString(storage));
    mScene->setTempFileDeletingStatus(-1);
    mScene->sendTempFileDelete();
    ASSERT_TRUE(managertest::waitFor([this] { return mScene->getTempFileDeletingStatus() == 1; }));
    EXPECT_FALSE(testsupport::fileExists(storage + "/MapA"));
    EXPECT_EQ("keep", testsupport::readFile(outside + "/keep.bin"));
}

TEST_F(Settings, ASecondDeletionStopsTheFirst)
{
    const std::string storage = testsupport::makeTempDir("many");
    for (int i = 0; i < 200; ++i) {
        const std::string name = "Map" + std::to_string(i);
        QDir().mkpath(QString::fromStdString(storage + "/" + name));
        testsupport::writeFile(storage + "/" + name + "/" + name + ".ver", "x");
    }
    mScene->setStorageFolder(QString::fromStdString(storage));
    int ends = 0;
    QObject::connect(mScene.get(), &SceneController::tempFileDeletingStatusChanged, [&ends] { ++ends; });
    mScene->sendTempFileDelete();
    mScene->sendTempFileDelete();
    // Each run announces its end once, also the one stopped early; the
    // second finishes what the first left.
    ASSERT_TRUE(managertest::waitFor([&ends] { return ends == 2; }));
    EXPECT_EQ(1, mScene->getTempFileDeletingStatus());
    EXPECT_TRUE(QDir(QString::fromStdString(storage)).entryList(QDir::AllEntries | QDir::NoDotAndDotDot).isEmpty());
}
