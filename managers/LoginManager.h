#pragma once
// The login flow: the login page's actions (brand selected, member, guest
// and dealer login, retry, logout) become server requests, and the server's
// answers become the login type, the saved login and the next scene.
// Runs on the GUI thread; the answers arrive there as events.
#include "events/IHPlatformListener.h"
#include "events/IHSceneListener.h"
#include "server/api/LoginContext.h"

#include <memory>

#include <string>

class GuiEventDoor;
class HPlatformInterface;
class InfoResponse;
class NoticeResponse;
class SceneController;

class LoginManager : public IHPlatformListener, public IHSceneListener {
public:
    // The program's instance, wired to the program's facade and scene
    // controller.
    static LoginManager* getInstance();

    LoginManager(HPlatformInterface* platform, SceneController* scene);
    ~LoginManager();

    // What the facade delivers to: the manager's events, on the GUI thread.
    IHPlatformListener* eventDoor() const;

    void onFinish(std::shared_ptr<IResponse> response) override;
    void onError(ErrorResponse& error) override;
    void onSceneState(int nState, int nType) override;

    // The popup for a refused login's result code, the server's number (any
    // code it does not know: the system error popup).
    static int refusalScene(int resultCode);

    // Asks the server for the notices of the current brand and language;
    // the answer replaces the scene controller's notices.
    void requestNotices();

    LoginManager(const LoginManager&) = delete;
    LoginManager& operator=(const LoginManager&) = delete;

private:
    void selectBrand();
    void preNonMemberLogin();
    void nonMemberLogin();
    void retryLogin();
    void logout();

    // Member (1) or dealer (2) login with the page's id and password.
    void credentialLogin(int userType);
    void guestLogin();
    // Shows the loading scene, then sends the login.
    void startLogin(const LoginContext& login);

    void onLoginAnswer(const InfoResponse& answer);
    void onLoginAccepted(const InfoResponse& answer);
    void onLoginRefused(int resultCode, const std::string& guideUrl);
    void onNotices(const NoticeResponse& answer);
    // Stores or clears the brand's saved id and password after a login.
    void storeSavedLogin();

    int currentBrand() const;
    std::string readBrandValue(int keyId) const;

    HPlatformInterface* mPlatform;
    SceneController* mScene;
    std::unique_ptr<GuiEventDoor> mDoor;
    LoginContext mLastLogin;
    int mLoginRequestId = -1;
    bool mBrandSelectedBefore = false;
};
