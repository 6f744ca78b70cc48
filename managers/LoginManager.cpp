#include "managers/LoginManager.h"

#include "foundation/Log.h"
#include "platform/HPlatformInterface.h"
#include "platform/PlatformFilter.h"
#include "scene/SceneController.h"

LoginManager* LoginManager::getInstance()
{
    static LoginManager instance;
    return &instance;
}

LoginManager::LoginManager()
    : mPlatform(HPlatformInterface::getInstance())
{
    mPlatform->setEventListener(this);
    mPlatform->subscribeEvent(kLoginManagerFilter, this);
    SceneController* scene = SceneController::getInstance();
    scene->addSceneListener(this);
    scene->subscribeEvent(LOGINM, this);
}

void LoginManager::onFinish(std::shared_ptr<IResponse> response)
{
    logPrint(LOG_INFO, "LoginManager::onFinish", "response: %s", response ? "yes" : "none");
}

void LoginManager::onError(ErrorResponse& error)
{
    (void)error;
    logPrint(LOG_INFO, "LoginManager::onError", "...");
}

void LoginManager::onSceneState(int nState, int nType)
{
    logPrint(LOG_INFO, "LoginManager::onSceneState", "State[%d] nType[%d] ", nState, nType);
}
