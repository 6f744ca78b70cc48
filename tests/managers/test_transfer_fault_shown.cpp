// What the user is told kept an answer away, as the update and vehicle
// managers pass it on to the popups (SceneController::nTransferFault): a
// refused certificate, a server that answered wrongly, or no network. On
// the real objects and services against the local update server, the
// certificate refused by pointing the program at another CA.
#include "foundation/Deployment.h"
#include "managers/LiveUpdateManager.h"
#include "managers/VehicleManager.h"
#include "support/PipelineRig.h"
#include "support/ProgramTest.h"

#include "testsupport/TestFiles.h"

#include <QFileInfo>

using namespace sceneid;

namespace {

// The other values of nTransferFault: what it is set to before a case, so
// that a case that leaves it as it was cannot pass.
int anotherFault(int fault) { return (fault + 1) % 3; }

} // namespace

// The download's faults, on the download error popup and the network
// error scene.
class DownloadFaultShown : public UpdatePipeline {};

TEST_F(DownloadFaultShown, TheDownloadErrorSaysWhatKeptThePackageAway)
{
    updateserver::TestCertificates other;
    std::string error;
    ASSERT_TRUE(updateserver::makeTestCertificates(testsupport::makeTempDir("other-ca"), other, error)) << error;
    const std::string ownCa = deployment::value("CaFile");
    const struct {
        const char* what;
        nlohmann::json fault; // on the package's files
        bool otherCa;         // after the description was fetched
        bool online;
        int scene;
        int told;
    } cases[] = {
        {"a certificate of another CA", nullptr, true, true, scene_UPDATE_ERROR, SceneController::FaultCertificate},
        {"a redirect loop", {{"redirectLoop", true}}, false, true, scene_UPDATE_ERROR, SceneController::FaultServer},
        {"a file the server does not have", {{"status", 404}}, false, true, scene_UPDATE_ERROR,
         SceneController::FaultServer},
        {"the host gone and the computer offline", {{"status", 503}}, false, false, scene_UPDATE_NETWORK_ERROR,
         SceneController::FaultNoNetwork},
    };
    bool first = true;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        if (!first) {
            stopServices();
            start();
        }
        first = false;
        server().clearFault();
        deployment::setValue("CaFile", ownCa);
        mOnline = true;
        selectVehicle(0);
        ASSERT_EQ(scene_UPDATE_SAVE_PATH, mScene->getSceneId());
        if (!c.fault.is_null()) {
            nlohmann::json fault = c.fault;
            fault["path"] = "/pkg/";
            server().setFault(fault);
        }
        if (c.otherCa)
            deployment::setValue("CaFile", other.caFile);
        mOnline = c.online;
        mScene->setTransferFault(anotherFault(c.told));
        startDownload();
        ASSERT_TRUE(managertest::waitFor([this] {
            const int id = mScene->getSceneId();
            return id == scene_UPDATE_ERROR || id == scene_UPDATE_NETWORK_ERROR || id == scene_UPDATE_DOWNLOAD_COMPLETE;
        }, 60000));
        EXPECT_EQ(c.scene, mScene->getSceneId());
        EXPECT_EQ(c.told, mScene->getTransferFault());
        if (c.scene == scene_UPDATE_ERROR) {
            EXPECT_EQ("6: ERR_DOWNLOAD", mUpdateScene->getDownloadErrorCode().toStdString());
        }
    }
    deployment::setValue("CaFile", ownCa);
}

// The self-update check before a vehicle's update: a refused certificate
// and an update host out of reach are told apart on the vehicle flow's
// network popup, and so is the computer offline.
class VehicleFaultShown : public managertest::ProgramTest {
protected:
    void SetUp() override
    {
        LocalServerTest::SetUp();
        HPlatformInterface::Services services = managertest::serverServices();
        services.liveUpdate = HPlatformInterface::Services::real().liveUpdate;
        startProgram(services);
        ApplicationContext::getInstance().addGuid("KR", "KR00000001test");
        mProgram->vehicles->setQuitHandler([this] { ++mQuits; });
    }
    void TearDown() override
    {
        deployment::setValue("LiveUpdateOrigin", server().origin());
        ProgramTest::TearDown();
    }
    int mQuits = 0;
};

TEST_F(VehicleFaultShown, TheNetworkPopupSaysWhatKeptTheUpdateCheckAway)
{
    updateserver::TestCertificates other;
    std::string error;
    ASSERT_TRUE(updateserver::makeTestCertificates(testsupport::makeTempDir("other-ca"), other, error)) << error;
    const std::string ownCa = deployment::value("CaFile");
    const struct {
        const char* what;
        bool otherCa;
        std::string origin; // of the update check; "" the local server
        bool online;
        int told;
    } cases[] = {
        {"a certificate of another CA", true, "", true, SceneController::FaultCertificate},
        {"the update host out of reach", false, "https://127.0.0.1:1", true, SceneController::FaultNoNetwork},
        {"a certificate of another CA again", true, "", true, SceneController::FaultCertificate},
        {"the computer offline", false, "", false, SceneController::FaultNoNetwork},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        deployment::setValue("CaFile", ownCa);
        deployment::setValue("LiveUpdateOrigin", server().origin());
        mOnline = true;
        mScene->sendCurrentViewMode(scene_VEHICLE_SELECT);
        ASSERT_NO_FATAL_FAILURE(toSelectedVehicle(managertest::kDriver));
        if (c.otherCa)
            deployment::setValue("CaFile", other.caFile);
        if (!c.origin.empty())
            deployment::setValue("LiveUpdateOrigin", c.origin);
        mOnline = c.online;
        mScene->setTransferFault(anotherFault(c.told));
        vehicleEvent(907);
        EXPECT_EQ(scene_NETWORK_VEHICLE_ERROR, mScene->getSceneId());
        EXPECT_EQ(c.told, mScene->getTransferFault());
    }
    deployment::setValue("CaFile", ownCa);
    EXPECT_EQ(0, mQuits);
}

// A split set that never becomes whole on the disk (a volume removed by
// another program once it arrived) is the download error popup's, named
// as a failed download.
TEST_F(DownloadFaultShown, ASetThatNeverBecomesWholeIsTheDownloadError)
{
    startForHeldAnswers();
    selectVehicle(0);
    ASSERT_EQ(scene_UPDATE_SAVE_PATH, mScene->getSceneId());
    const nlohmann::json& split = packageJson()["split"];
    server().setFault({{"path", split["volumes"][3]["url"]}, {"hold", true}, {"count", 1}});
    startDownload();
    ASSERT_TRUE(server().waitForHeld(1));
    const auto firstSize = split["volumes"][0]["size"].get<qint64>();
    QString first;
    ASSERT_TRUE(managertest::waitFor([&] {
        const QStringList found = pipelinetest::filesNamed(mStorage, QStringLiteral("map.z01"));
        first = found.isEmpty() ? QString() : found.front();
        return !first.isEmpty() && QFileInfo(first).size() == firstSize;
    }));
    ASSERT_TRUE(QFile::remove(first));
    ASSERT_TRUE(server().releaseHeld());
    ASSERT_TRUE(managertest::waitFor([this] {
        const int id = mScene->getSceneId();
        return id == scene_UPDATE_ERROR || id == scene_UPDATE_NETWORK_ERROR || id == scene_UPDATE_DOWNLOAD_COMPLETE;
    }, 60000));
    EXPECT_EQ(scene_UPDATE_ERROR, mScene->getSceneId());
    EXPECT_EQ("6: ERR_DOWNLOAD", mUpdateScene->getDownloadErrorCode().toStdString());
    EXPECT_TRUE(servicesAtRest());
}
