#include "selfupdater/SceneController.h"

#include "foundation/Log.h"
#include "selfupdater/VantrelManager.h"

#include <QCoreApplication>

namespace vantrel {

SceneController* SceneController::getInstance()
{
    static SceneController* instance = new SceneController;
    return instance;
}

void SceneController::initialize()
{
    logPrint(LOG_INFO, "SceneController::initialize", "SceneController::initialize => Start");
}

void SceneController::setSceneQmlUrl(const QString& url)
{
    mSceneQmlUrl = url;
    emit sceneQmlUrlChanged();
}

void SceneController::setCurrentLanguage(const QString& language)
{
    mCurrentLanguage = language;
    emit currentLanguageChanged();
}

void SceneController::setFontInfo(const QString& font)
{
    mFontInfo = font;
    emit fontInfoChanged();
}

void SceneController::setBrandType(int brand)
{
    mBrandType = brand;
    emit brandChanged();
}

void SceneController::setRegionType(int region)
{
    mRegionType = region;
    emit regionChanged();
}

void SceneController::setLayoutMirroringEnabled(bool on)
{
    mLayoutMirroringEnabled = on;
    emit layoutMirroringEnabledChanged();
}

void SceneController::setDownloadProgressBar(int percent)
{
    mDownloadProgressBar = percent;
    emit downloadProgressBarChanged();
}

void SceneController::setInstallProgressBar(int percent)
{
    mInstallProgressBar = percent;
    emit installProgressBarChanged();
}

void SceneController::sendFinishComplete()
{
    logPrint(LOG_INFO, "SceneController::sendFinishComplete", "finish");
    QCoreApplication::quit();
}

void SceneController::sendRetryUpdate()
{
    logPrint(LOG_INFO, "SceneController::sendRetryUpdate", "retry");
    VantrelManager::getInstance().onStateMachine(2, 0.0);
}

} // namespace vantrel
