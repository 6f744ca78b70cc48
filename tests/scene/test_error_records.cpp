// The error-log records the pages ask SceneController for, as they reach
// the error-log file, and the addresses of the brands' update-site pages.
#include "scene/SceneController.h"
#include "scene/UpdateSceneController.h"

#include "foundation/ApplicationContext.h"
#include "foundation/Clock.h"
#include "foundation/Deployment.h"
#include "foundation/settings/IniKey.h"
#include "platform/HPlatformInterface.h"
#include "server/errorlog/ErrorLogRepository.h"
#include "testsupport/TestFiles.h"

#include <gtest/gtest.h>

// Drives scene controllers through a facade and then looks at what they leave behind: text in the
// error-log file, a page address, the scene shown, or files in a folder. Tests that read the log
// give the facade an ErrorLogRepository on a temporary path and read the file after the scene and
// facade are gone. The clock source, the deployment values and the develop mode are shared by the
// whole process, so a test that sets them resets them before it ends.
TEST(ErrorRecords, EachRecordWithItsFieldsInOrder)
{
    // With a fixed time each record carries T:10:00:00 and can be compared as plain text.
    Clock::setSource([] { return QDateTime(QDate(2024, 3, 1), QTime(10, 0, 0)); });
    const std::string path = testsupport::makeTempDir("records") + "/error_log1.log";
    {
        HPlatformInterface::Services services;
        services.errorLog = [path] { return std::make_unique<ErrorLogRepository>(path); };
        HPlatformInterface facade(services);
        // Both scenes keep working on the facade, so they are declared after it and destroyed
        // before it.
        SceneController scene(&facade);
        UpdateSceneController update(&facade, &scene);
        // The order of these calls is the order of the expected lines below.
        scene.settingErrorLogE1();
        scene.sendErrorLogE11Copy("MAPSD");
        scene.sendErrorLogE11RemoveUsb("STICK");
        scene.sendDebugLogD9();
        scene.sendDebugLogD10();
        scene.sendDebugLogD11();
        update.sendDebugLogD4("Navi 8");
    }
    Clock::setSource({});
    // Records end in CRLF; skipping empty parts drops the empty piece that would follow the last
    // line end.
    const QStringList lines = QString::fromStdString(testsupport::readFile(path)).split("\r\n", Qt::SkipEmptyParts);
    // The records without fields are compared up to their time.
    const QStringList expected = {"[E:1,T:10:00:00,PS:90,ED:1000]", "[E:11,T:10:00:00,PS:3,ED:COPY,VN:MAPSD]",
                                  "[E:11,T:10:00:00,PS:3,ED:REMOVE_USB,VN:STICK]", "[D:9,T:10:00:00",
                                  "[D:10,T:10:00:00", "[D:11,T:10:00:00", "[D:4,T:10:00:00,NAME:Navi 8]"};
    // This must be an ASSERT, because the loop uses an index into lines to read expected.
    ASSERT_EQ(expected.size(), lines.size());
    for (int i = 0; i < lines.size(); ++i)
        EXPECT_TRUE(lines[i].startsWith(expected[i])) << lines[i].toStdString();
}

TEST(UpdateSiteAddresses, SystemGuideOfTheSelectedDevice)
{
    deployment::setValues({{"LustremUpdatePortalHost", "update.lustrem.test"},
                           {"ZolUpdatePortalHost", "update.zol.test"}});
    HPlatformInterface* facade = HPlatformInterface::getInstance();
    SceneController scene(facade);
    // The path is region, language code, then the platform at the end. The code is not always cut
    // from the locale: en_UK gives E1, es_EU E2 and fr_CA F1, while nb_NO gives NO. Brand picks
    // the host, and develop mode puts "dev-" before it.
    const struct {
        const char* region;
        const char* language;
        int brand;
        bool develop;
        const char* expected;
    } cases[] = {
        {"EU", "en_UK", 0, false, "https://update.lustrem.test/EU/E1/systemGuide/v2/gen5w"},
        {"EU", "es_EU", 0, false, "https://update.lustrem.test/EU/E2/systemGuide/v2/gen5w"},
        {"EU", "nb_NO", 1, false, "https://update.zol.test/EU/NO/systemGuide/v2/gen5w"},
        {"TR", "en_UK", 1, false, "https://update.zol.test/TR/E1/systemGuide/v2/gen5w"},
        {"US", "fr_CA", 0, false, "https://update.lustrem.test/US/F1/systemGuide/v2/gen5w"},
        {"KR", "ko_KR", 0, false, "https://update.lustrem.test/KR/KO/systemGuide/v2/gen5w"},
        {"KR", "ko_KR", 0, true, "https://dev-update.lustrem.test/KR/KO/systemGuide/v2/gen5w"},
    };
    VehicleInfo vehicle;
    vehicle.platform = "gen5w";
    scene.setSelectedVehicle(vehicle, {});
    // Selecting a vehicle does not build the address; it stays empty until sendSystemInfoUrl is
    // called.
    EXPECT_TRUE(scene.getSystemInfoUrl().isEmpty());
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.region) + " " + c.language);
        // The inputs live in different places: region in the INI, language and brand in the scene,
        // develop mode in the application context. All must be set before sendSystemInfoUrl.
        facade->setQebINI(toInt(eKeyOfINI::Region), c.region, IniSection::COMMON);
        scene.setCurrentLanguage(c.language);
        scene.setBrandType(c.brand);
        ApplicationContext::getInstance().setDevelopMode(c.develop);
        scene.sendSystemInfoUrl();
        EXPECT_EQ(QString(c.expected), scene.getSystemInfoUrl());
    }
    // The last row leaves develop mode on.
    ApplicationContext::getInstance().setDevelopMode(false);
    deployment::clear();
}

TEST(ErrorRecords, ARefusedVehicleSelectionIsRecordedAndShown)
{
    const std::string path = testsupport::makeTempDir("select") + "/error_log1.log";
    bool connected = false;
    int shown = 0;
    {
        HPlatformInterface::Services services; // no download service: every INF request is refused
        services.errorLog = [path] { return std::make_unique<ErrorLogRepository>(path); };
        HPlatformInterface facade(services);
        // The outcome depends on whether this machine has a network, so the state is asked first
        // and decides which branch below applies.
        connected = facade.requestNetworkState();
        SceneController scene(&facade);
        VehicleInfo vehicle;
        vehicle.infUrl = "https://127.0.0.1:9/inf/LM_ASTER_NAV.inf";
        scene.setSelectedVehicle(vehicle, {});
        EXPECT_FALSE(scene.sendSelectVehicleInfo());
        // Read here because the scene ends with this block.
        shown = scene.getSceneId();
    }
    const std::string log = testsupport::readFile(path);
    // Online, the refused INF request is recorded as E:2 with its address and scene 75 is shown;
    // offline, it is E:1 and scene 83. Both records carry PS:1,ED:1000.
    if (connected) {
        EXPECT_EQ(75, shown);
        EXPECT_NE(std::string::npos, log.find("E:2,")) << log;
        EXPECT_NE(std::string::npos, log.find("INFPath:https://127.0.0.1:9/inf/LM_ASTER_NAV.inf")) << log;
    } else {
        EXPECT_EQ(83, shown);
        EXPECT_NE(std::string::npos, log.find("E:1,")) << log;
    }
    EXPECT_NE(std::string::npos, log.find("PS:1,ED:1000")) << log;
}

TEST(ErrorRecords, TheCompletedUpdatesFolderGoesOnlyWithItsJournal)
{
    const std::string root = testsupport::makeTempDir("completed");
    // Neither setting the folder nor deleting it needs a facade here.
    SceneController scene(nullptr);
    scene.setStorageFolder(QString::fromStdString(root));
    VehicleInfo vehicle;
    // The folder to delete is the storage folder plus this name without ".inf".
    vehicle.commonInfoName = "LM_ASTER_NAV.inf";
    scene.setSelectedVehicle(vehicle, {});
    testsupport::writeFile(root + "/LM_ASTER_NAV/map.bin", "x"); // no journal: stays
    scene.sendTempFolderDelete();
    EXPECT_TRUE(testsupport::fileExists(root + "/LM_ASTER_NAV/map.bin"));
    // The journal bears the folder's own name with ".ver". It is the only thing that changed since
    // the refused call.
    testsupport::writeFile(root + "/LM_ASTER_NAV/LM_ASTER_NAV.ver", "+|x\n");
    scene.sendTempFolderDelete();
    EXPECT_FALSE(testsupport::fileExists(root + "/LM_ASTER_NAV/map.bin"));
}
