// The start-up version check in an installation whose Vantrel cannot be
// started: the test program runs from the program folder of an installation
// that holds no Vantrel, against the local update server over verified TLS.
#include "managers/LiveUpdateManager.h"

#include "foundation/Deployment.h"
#include "scene/SceneController.h"
#include "testsupport/LocalServer.h"
#include "testsupport/TestFiles.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QFile>

namespace {

const char* kInfoPath = "/UPDATE_PROGRAM_DOWNLOAD/UPDATE_CLIENT/CrossPlatform/packageinfo.xml";

std::string description(const std::string& version)
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<packageInfo><release><version>" + version
        + "</version><date>2025-06-01</date></release><packages/><install/></packageInfo>\n";
}

} // namespace

class VantrelCannotStart : public testsupport::LocalServerTest {
protected:
    static void SetUpTestSuite()
    {
        sDataDir = startSuiteServerOnOwnData();
        QFile::remove(QCoreApplication::applicationDirPath() + "/Vantrel");
    }
    void SetUp() override
    {
        LocalServerTest::SetUp();
        deployment::setValue("LiveUpdateOrigin", sServer->origin());
    }
    static void serve(const std::string& body) { testsupport::writeFile(sDataDir + "/files" + kInfoPath, body); }

    static inline std::string sDataDir;
};

// A Vantrel that cannot be started lets the program start as it is, and
// the main window is to say that the update could not start; with nothing
// newer there is nothing to say.
TEST_F(VantrelCannotStart, IsSaidAndTheProgramStartsAsItIs)
{
    LiveUpdateManager* manager = LiveUpdateManager::getInstance();
    serve(description("1.0.2025.0700"));
    EXPECT_EQ(0, manager->checkNewVersion("1.0.2025.0601"));
    EXPECT_EQ(SceneController::NoticeUpdateNotStarted, manager->startNotice());
    // Not remembered as refused: the next start tries again, and says it again.
    EXPECT_EQ(0, manager->checkNewVersion("1.0.2025.0601"));
    EXPECT_EQ(SceneController::NoticeUpdateNotStarted, manager->startNotice());

    EXPECT_EQ(0, manager->checkNewVersion("1.0.2025.0700"));
    EXPECT_EQ(SceneController::NoUpdateNotice, manager->startNotice());
}
