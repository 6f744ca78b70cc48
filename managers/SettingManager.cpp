/*
 * Registers one instance as a listener with the platform facade and the scene controller, and
 * passes its two code lookups on to global functions of the same names.
 */
#include "managers/SettingManager.h"

#include "foundation/CodeTables.h"
#include "platform/HPlatformInterface.h"
#include "events/PlatformFilter.h"
#include "scene/SceneController.h"

SettingManager* SettingManager::getInstance()
{
    static SettingManager instance(HPlatformInterface::getInstance(), SceneController::getInstance());
    return &instance;
}

SettingManager::SettingManager(HPlatformInterface* platform, SceneController* scene)
{
    platform->setEventListener(this);
    platform->subscribeEvent(kSettingManagerFilter, this);
    scene->addSceneListener(this);
    scene->subscribeEvent(SETTINGM, this);
}

int SettingManager::sendRegionToInt(const std::string& regionCode)
{
    // Without the leading :: the call would find this member itself and recurse without end.
    return ::sendRegionToInt(regionCode);
}

int SettingManager::sendBrendToInt(const std::string& brandCode)
{
    return ::sendBrendToInt(brandCode);
}
