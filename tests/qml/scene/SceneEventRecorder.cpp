#include "SceneEventRecorder.h"

#include "scene/UpdateSceneController.h"

#include "foundation/settings/IniKey.h"
#include "platform/HPlatformInterface.h"
#include "scene/SceneController.h"

#include <QVariantMap>

SceneEventRecorder::SceneEventRecorder()
{
    SceneController::getInstance()->addSceneListener(this);
    SceneController::getInstance()->subscribeEvent(~0, this);
}

SceneEventRecorder::~SceneEventRecorder()
{
    SceneController::getInstance()->removeSceneListener(this);
}

void SceneEventRecorder::onSceneState(int nState, int nType)
{
    const SceneController* scene = SceneController::getInstance();
    QVariantMap event;
    event.insert(QStringLiteral("state"), nState);
    event.insert(QStringLiteral("type"), nType);
    event.insert(QStringLiteral("userType"), scene->getUserType());
    event.insert(QStringLiteral("userID"), scene->getUserID());
    event.insert(QStringLiteral("userPW"), scene->getUserPW());
    event.insert(QStringLiteral("saveUserInfo"), scene->getSaveUserInfo());
    event.insert(QStringLiteral("autoLogin"), scene->getAutoLogin());
    mEvents.append(event);
}

void SceneEventRecorder::setStoredRegion(const QString& code)
{
    HPlatformInterface::getInstance()->setQebINI(toInt(eKeyOfINI::Region), code.toStdString(), IniSection::COMMON);
}

void SceneEventRecorder::setLoginType(int type)
{
    SceneController::getInstance()->setLoginType(static_cast<LoginConstants::eLoginType>(type));
}

void SceneEventRecorder::setMatchState(const QString& key, int value)
{
    UpdateSceneController* update = UpdateSceneController::getInstance();
    QVariantMap states = update->getVehicleMatchInfoState();
    states.insert(key, value);
    update->setVehicleMatchInfoState(states);
}

void SceneEventRecorder::resetMatchStates()
{
    UpdateSceneController* update = UpdateSceneController::getInstance();
    QVariantMap states = update->getVehicleMatchInfoState();
    for (auto it = states.begin(); it != states.end(); ++it)
        it.value() = 0;
    update->setVehicleMatchInfoState(states);
}
