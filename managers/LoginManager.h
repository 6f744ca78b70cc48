#pragma once
// The login flow. Receives the server's answers (request results) and the
// login page's actions.
#include "platform/IHPlatformListener.h"
#include "platform/IHSceneListener.h"

class HPlatformInterface;

class LoginManager : public IHPlatformListener, public IHSceneListener {
public:
    static LoginManager* getInstance();

    void onFinish(std::shared_ptr<IResponse> response) override;
    void onError(ErrorResponse& error) override;
    void onSceneState(int nState, int nType) override;

    LoginManager(const LoginManager&) = delete;
    LoginManager& operator=(const LoginManager&) = delete;

private:
    LoginManager();

    HPlatformInterface* mPlatform;
};
