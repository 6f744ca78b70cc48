#pragma once
// The start-up check for a newer version of the program.
#include "events/IHPlatformListener.h"
#include "events/IHSceneListener.h"

#include <string>

class HPlatformInterface;

class LiveUpdateManager : public IHPlatformListener, public IHSceneListener {
public:
    // The program's instance, wired to the program's facade.
    static LiveUpdateManager* getInstance();

    explicit LiveUpdateManager(HPlatformInterface* platform);

    // Asks the update server for the package description and decides:
    // 1 a newer version exists and Vantrel has been started (quit now);
    // a release refused before, an installation this user cannot replace
    // or a Vantrel that cannot be started give 0,
    // -1 the server could not be reached (show the no-network window),
    // 0 start normally. `currentVersion` is the built-in version; the
    // configuration file's SoftwareVersion replaces it when set.
    int checkNewVersion(const std::string& currentVersion);
    // Why the last check could not be made, as SceneController's
    // nTransferFault tells it: no network, or the server's certificate
    // refused.
    int lastTransferFault() const { return mLastTransferFault; }
    // What the main window must say after a check that gave 0 although a
    // newer version exists, as SceneController's nUpdateNotice tells it:
    // nothing, the update could not start, or the installation cannot be
    // replaced (said for the first start of that release only).
    int startNotice() const { return mStartNotice; }

    LiveUpdateManager(const LiveUpdateManager&) = delete;
    LiveUpdateManager& operator=(const LiveUpdateManager&) = delete;

private:
    // Whether the running installation can be replaced by this user; when
    // not, it is logged once and the release remembered as refused.
    bool installationReplaceable(const std::string& newVersion);

    HPlatformInterface* mPlatform;
    int mLastTransferFault = 0;
    int mStartNotice = 0;
};
