// The dealer page's lists and the start of a model's download: the first
// model of that display name goes to the facade's INF download (the real
// download service against the local update server), and an accepted
// request is handed to the update manager. The vehicle pages' description
// downloads keep the window running while they wait.
#include "scene/SceneController.h"
#include "scene/UpdateSceneController.h"

#include "platform/HPlatformInterface.h"
#include "scene/DefLanguages.h"
#include "server/api/InternetService.h"
#include "server/inf/INFFileData.h"
#include "testsupport/LocalServer.h"

#include <QVariant>

#include <functional>

#include <vector>

using testsupport::LocalServerTest;

namespace {

struct UpdateListener : IHSceneListener {
    std::vector<std::pair<int, int>> events;
    void onUpdateSceneState(int state, int type) override { events.emplace_back(state, type); }
};

class DealerLists : public LocalServerTest {
protected:
    VehicleInfo model(const std::string& device, const std::string& inf)
    {
        VehicleInfo v;
        v.deviceName = v.deviceNameEn = device;
        v.commonInfoName = inf;
        v.infUrl = url("/inf/" + inf);
        v.brand = "LUSTREM";
        v.m_code = "LA8";
        v.swVersion = "LA8.KOR.S5W_M.V001.001.240101";
        return v;
    }
    // A model whose update has two descriptions, as the vehicle list gives it.
    VehicleInfo twoDescriptions(const std::string& device, const std::string& first, const std::string& second)
    {
        VehicleInfo v = model(device, "");
        v.infUrl.clear();
        v.firstInfName = first;
        v.firstInfUrl = url("/inf/" + first);
        v.secondInfName = second;
        v.secondInfUrl = url("/inf/" + second);
        return v;
    }
};

} // namespace

TEST_F(DealerLists, AModelsDownloadStartsForTheFirstOfItsName)
{
    SceneController scene(HPlatformInterface::getInstance());
    UpdateSceneController update(HPlatformInterface::getInstance(), &scene);
    UpdateListener manager;
    update.setEventListener(&manager);
    scene.setCurrentLanguage("en_US");
    scene.setDealerVehicleList({model("Navi 8", "LM_ASTER_NAV.inf"), model("Navi 8", "MISSING.inf"),
                                model("Navi 9", "MISSING.inf")});

    scene.setVehiclePlatformModelList("No such model"); // nothing
    EXPECT_TRUE(server().requests().empty());
    EXPECT_TRUE(manager.events.empty());

    scene.setVehiclePlatformModelList("Navi 9"); // refused: no hand-over
    EXPECT_TRUE(manager.events.empty());

    scene.setVehiclePlatformModelList("Navi 8"); // the first of the two
    EXPECT_EQ((std::vector<std::pair<int, int>>{{55, 0}}), manager.events);
    EXPECT_EQ(1u, server().waitForRequests("/inf/LM_ASTER_NAV.inf", 1).size());
}

TEST_F(DealerLists, AModelWithTwoDescriptionsDownloadsBoth)
{
    SceneController scene(HPlatformInterface::getInstance());
    UpdateSceneController update(HPlatformInterface::getInstance(), &scene);
    UpdateListener manager;
    update.setEventListener(&manager);
    scene.setCurrentLanguage("en_US");
    scene.setDealerVehicleList({twoDescriptions("Navi 12", "LM_CORVO_NAV.inf", "LM_CORVO_DATA.inf"),
                                twoDescriptions("Navi 13", "LM_CORVO_NAV.inf", "MISSING.inf")});

    scene.setVehiclePlatformModelList("Navi 13"); // the second cannot be had: refused
    EXPECT_TRUE(manager.events.empty());
    EXPECT_TRUE(HPlatformInterface::getInstance()->getINFFileDataList().empty());

    scene.setVehiclePlatformModelList("Navi 12");
    EXPECT_EQ((std::vector<std::pair<int, int>>{{55, 0}}), manager.events);
    const std::vector<INFFileData> descriptions = HPlatformInterface::getInstance()->getINFFileDataList();
    ASSERT_EQ(2u, descriptions.size());
    // Each with its own folder, and the entries of its file.
    EXPECT_EQ("LM_CORVO_NAV", descriptions[0].getVehicleName());
    EXPECT_EQ("LM_CORVO_DATA", descriptions[1].getVehicleName());
    EXPECT_EQ(2, descriptions[1].getEntryCount());
    EXPECT_EQ(1u, server().waitForRequests("/inf/LM_CORVO_DATA.inf", 1).size());
}

TEST_F(DealerLists, TheListsThePageReads)
{
    SceneController scene(nullptr);
    const QVariantList all = {QVariantMap{{"platform", "20"}, {"currentDeviceName", "Navi 8"},
                                          {"mapImageName", "map.png"}, {"storageType", "SD"},
                                          {"totalSize", qlonglong(5) << 32}}};
    scene.setDriveNameAllList(all);
    QVariantList copy = scene.getDriveNameAllList();
    copy.clear();
    EXPECT_EQ(all, scene.getDriveNameAllList()); // a copy: the page cannot change it
    EXPECT_EQ(qlonglong(5) << 32, scene.getDriveNameAllList()[0].toMap().value("totalSize").toLongLong());

    const QVariantList generations = scene.getListGeneration();
    ASSERT_EQ(10, generations.size());
    const int numbers[] = {16, 14, 12, 8, 7, 6, 5, 4, 3, 2};
    for (int i = 0; i < 10; ++i) {
        const QVariantMap entry = generations[i].toMap();
        EXPECT_EQ(numbers[i], entry.value("PlatformNumber").toInt());
        EXPECT_FALSE(entry.value("platformName").toString().isEmpty());
    }
    EXPECT_EQ(DefLanguages::textOf("LID_PC_30000_23"), generations[0].toMap().value("platformName").toString());
}

TEST_F(DealerLists, TheWindowKeepsRunningWhileADescriptionDownloads)
{
    SceneController scene(HPlatformInterface::getInstance());
    UpdateSceneController update(HPlatformInterface::getInstance(), &scene);
    UpdateListener manager;
    update.setEventListener(&manager);
    scene.setCurrentLanguage("en_US");
    InternetService::getInstance().setProbe([] { return true; });
    const VehicleInfo aster = model("Navi 8", "LM_ASTER_NAV.inf");
    scene.setDealerVehicleList({aster});
    const struct {
        const char* what;
        std::function<bool()> call;
    } cases[] = {
        {"the vehicle page's choice", [&] {
             scene.setVehicleInfoList({aster});
             scene.setSelectedDeviceName("Navi 8");
             return scene.sendSelectVehicleInfo();
         }},
        {"the dealer page's model", [&] {
             manager.events.clear();
             scene.setVehiclePlatformModelList("Navi 8");
             return manager.events == std::vector<std::pair<int, int>>{{55, 0}};
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The description is held until a timer of the GUI thread has seen
        // the server hold it: it comes only if the window keeps running
        // while it downloads.
        server().setFault({{"path", "/inf/"}, {"hold", true}});
        const testsupport::ReleaseFromTheEventLoop release(server());
        EXPECT_TRUE(c.call());
        EXPECT_TRUE(release.released());
        EXPECT_EQ(1u, server().waitForRequests("/inf/LM_ASTER_NAV.inf", 1).size());
        server().clearRequests();
    }
    InternetService::getInstance().setProbe(nullptr);
}
