#pragma once
// The settings page and the user's stored choices.
#include "platform/IHPlatformListener.h"
#include "platform/IHSceneListener.h"

#include <string>

class SettingManager : public IHPlatformListener, public IHSceneListener {
public:
    static SettingManager* getInstance();

    // "KR" 0 ... "ME" 9; -1 for any other text.
    static int sendRegionToInt(const std::string& regionCode);
    // "LM" 0, "ZO" 1, "PV" 2; 0 for any other text.
    static int sendBrendToInt(const std::string& brandCode);

    SettingManager(const SettingManager&) = delete;
    SettingManager& operator=(const SettingManager&) = delete;

private:
    SettingManager();
};
