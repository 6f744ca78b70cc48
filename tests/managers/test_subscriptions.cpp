// Each manager subscribes to its classes of platform events and registers
// with the scene controllers when it is created.
#include "managers/AutoTestManager.h"
#include "managers/LiveUpdateManager.h"
#include "managers/LoginManager.h"
#include "managers/SettingManager.h"
#include "managers/UpdateManager.h"
#include "managers/VehicleManager.h"

#include "platform/HPlatformInterface.h"
#include "events/PlatformFilter.h"
#include "scene/SceneController.h"
#include "scene/UpdateSceneController.h"

#include <gtest/gtest.h>

TEST(ManagerSubscriptions, PlatformMasks)
{
    // The managers that receive events subscribe through their event door,
    // which hands the events on on the GUI thread; the others themselves.
    const struct {
        IHPlatformListener* manager;
        int mask;
    } cases[] = {
        {LoginManager::getInstance()->eventDoor(), 0x02},   {LiveUpdateManager::getInstance(), 0x10},
        {SettingManager::getInstance(), 0x40},              {VehicleManager::getInstance()->eventDoor(), 0x26},
        {UpdateManager::getInstance()->eventDoor(), 0x2D},
    };
    const HPlatformInterface::SubscriberTable table = HPlatformInterface::getInstance()->subscribers();
    for (const auto& c : cases) {
        const auto found = table.find(c.manager);
        ASSERT_NE(found, table.end());
        EXPECT_EQ(c.mask, found->second);
    }
}

TEST(ManagerSubscriptions, UpdateManagerListensToTheUpdatePages)
{
    // Created first: the two sides of a comparison run in no fixed order.
    IHSceneListener* manager = UpdateManager::getInstance();
    EXPECT_EQ(manager, UpdateSceneController::getInstance()->eventListener());
}

TEST(SettingManager, CodesPassThrough)
{
    EXPECT_EQ(3, SettingManager::sendRegionToInt("EU"));
    EXPECT_EQ(-1, SettingManager::sendRegionToInt("eu"));
    EXPECT_EQ(2, SettingManager::sendBrendToInt("PV"));
    EXPECT_EQ(0, SettingManager::sendBrendToInt("??"));
    std::vector<std::string> pieces{"keep"};
    VehicleManager::getDelimitedList(pieces, "a|b|");
    EXPECT_EQ((std::vector<std::string>{"keep", "a", "b"}), pieces);
}
