#pragma once
// The user's stored choices. The settings page's save, cancel, agreements
// and map-data deletion are carried out by the scene controller on the
// settings store; this manager holds the code tables and its place among
// the listeners.
#include "events/IHPlatformListener.h"
#include "events/IHSceneListener.h"

#include <string>

class HPlatformInterface;
class SceneController;

class SettingManager : public IHPlatformListener, public IHSceneListener {
public:
    // The program's instance, wired to the program's peers.
    static SettingManager* getInstance();

    SettingManager(HPlatformInterface* platform, SceneController* scene);

    // "KR" 0 ... "ME" 9; -1 for any other text.
    static int sendRegionToInt(const std::string& regionCode);
    // "LM" 0, "ZO" 1, "PV" 2; 0 for any other text.
    static int sendBrendToInt(const std::string& brandCode);

    SettingManager(const SettingManager&) = delete;
    SettingManager& operator=(const SettingManager&) = delete;
};
