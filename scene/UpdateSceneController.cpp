#include "scene/UpdateSceneController.h"

#include "foundation/Log.h"
#include "platform/HPlatformInterface.h"
#include "scene/SceneController.h"

UpdateSceneController* UpdateSceneController::getInstance()
{
    static UpdateSceneController* instance = new UpdateSceneController();
    return instance;
}

void UpdateSceneController::onUpdatePageSceneState(int page, int action)
{
    if (mEventListener)
        mEventListener->onUpdatePageSceneState(page, action);
    else
        logPrint(LOG_WARN, "UpdateSceneController::onUpdatePageSceneState", "no listener: page[%d] action[%d]", page,
                 action);
}

void UpdateSceneController::onUpdateSceneState(int state, int type)
{
    if (mEventListener)
        mEventListener->onUpdateSceneState(state, type);
    else
        logPrint(LOG_WARN, "UpdateSceneController::onUpdateSceneState", "no listener: state[%d] type[%d]", state, type);
}

bool UpdateSceneController::requestUrlResposeStatus()
{
    const std::string url = SceneController::getInstance()->getSystemInfoUrl().toStdString();
    return HPlatformInterface::getInstance()->requestUrlResposeStatus(url);
}
