#include "scene/SceneController.h"

#include "foundation/ApplicationContext.h"
#include "foundation/Brand.h"
#include "foundation/BrandLinks.h"
#include "foundation/LicenseDocs.h"
#include "foundation/Log.h"
#include "foundation/fileutils/ProcessUtils.h"
#include "foundation/settings/IniKey.h"
#include "platform/HPlatformInterface.h"

#include <algorithm>

namespace {

// Display names of the region codes.
QString regionDisplayName(const std::string& code)
{
    static const std::pair<const char*, const char*> kNames[] = {
        {"KR", "Korea"},     {"US", "USA"},       {"CA", "Canada"},      {"EU", "Europe"},  {"RU", "Russia"},
        {"TR", "Turkey"},    {"AU", "Australia"}, {"NZ", "New Zealand"}, {"BR", "Brazil"},  {"ME", "Middle East"},
    };
    for (const auto& entry : kNames) {
        if (code == entry.first)
            return QString::fromLatin1(entry.second);
    }
    return {};
}

} // namespace

SceneController* SceneController::getInstance()
{
    static SceneController* instance = new SceneController();
    return instance;
}

void SceneController::initialize()
{
    logPrint(LOG_INFO, "SceneController::initialize", "SceneController::initialize => Start");
}

void SceneController::getSelectDrivePath(std::string& path) const
{
    path.clear();
    QString first;
    {
        std::lock_guard<std::mutex> lock(mDrivePathMutex);
        if (mSelectedDrivePaths.isEmpty())
            return;
        first = mSelectedDrivePaths.first();
    }
    if (first.startsWith(QLatin1String("file://")))
        first.remove(0, 7);
    path = first.toStdString();
}

void SceneController::setSelectedDrivePaths(const QStringList& paths)
{
    std::lock_guard<std::mutex> lock(mDrivePathMutex);
    mSelectedDrivePaths = paths;
}

void SceneController::setSelectedDiskIndex(int index)
{
    if (nSelectedDiskIndex.exchange(index) != index)
        emit selectedDiskIndexChanged();
}

void SceneController::sendCurrentViewMode(int sceneId)
{
    logPrint(LOG_INFO, "SceneController::sendCurrentViewMode", "scene: %d", sceneId);
    if (nSceneID == sceneId)
        return;
    nSceneID = sceneId;
    emit sceneIDChanged();
}

void SceneController::setStorageFolder(const QString& folder)
{
    logPrint(LOG_INFO, "SceneController::setStorageFolder", "folder: %s", qUtf8Printable(folder));
    HPlatformInterface::getInstance()->setDiskInfo(folder.toStdString());
    nStorageFolder = folder;
    emit storageFolderChanged();
}

void SceneController::setRegionType(int regionId)
{
    if (nRegionType == regionId)
        return;
    nRegionType = regionId;
    emit regionChanged();
}

void SceneController::setLocationName(int regionId)
{
    std::string code;
    HPlatformInterface::getInstance()->getQebINI(toInt(eKeyOfINI::Region), code, IniSection::COMMON);
    const QString name = regionDisplayName(code);
    logPrint(LOG_INFO, "SceneController::setLocationName", "region: %d [%s] %s", regionId, code.c_str(),
             qUtf8Printable(name));
    if (nLocation == name)
        return;
    nLocation = name;
    emit locationChanged();
}

void SceneController::sendSettingDocReadeRequest()
{
    const ApplicationContext& context = ApplicationContext::getInstance();
    const LicenseDocs docs(nRegionType, context.getLanguage());
    nLicenseCUrl = QString::fromStdString(docs.licenseCUrl());
    nLicenseDUrl = QString::fromStdString(docs.licenseDUrl());
    logPrint(LOG_INFO, "SceneController::sendSettingDocReadeRequest", "%s, %s", qUtf8Printable(nLicenseCUrl),
             qUtf8Printable(nLicenseDUrl));
    emit settingDocChanged();
}

std::string SceneController::urlFor(int urlType) const
{
    if (urlType == 3)
        return mLoginGuideUrl.toStdString();
    const ApplicationContext& context = ApplicationContext::getInstance();
    const BrandLinks links(Brand(nBrandType), context.getRegion().code(), context.getLanguage().code());
    switch (urlType) {
    case 0:
        return links.updateGuideUrl();
    case 1:
        return links.findIdUrl();
    case 2:
        return links.joinMemberUrl();
    case 4:
        return links.csCenterUrl();
    case 5:
        return links.dealerLoginUrl();
    case 6:
        return links.dealerRegisterUrl();
    default:
        return {};
    }
}

void SceneController::sendOpenUrlRequestInternal(int urlType)
{
    const std::string url = urlFor(urlType);
    logPrint(LOG_INFO, "SceneController::sendOpenUrlRequestInternal", "type: %d, url: %s", urlType, url.c_str());
    if (url.empty())
        return;
    ProcessUtils::openURL(url);
}

void SceneController::addSceneListener(IHSceneListener* listener)
{
    if (!listener)
        return;
    std::lock_guard<std::mutex> lock(mListenerMutex);
    const auto known = std::find_if(mSceneListeners.begin(), mSceneListeners.end(),
                                    [listener](const auto& entry) { return entry.first == listener; });
    if (known == mSceneListeners.end())
        mSceneListeners.emplace_back(listener, 0);
}

void SceneController::subscribeEvent(int filter, IHSceneListener* listener)
{
    std::lock_guard<std::mutex> lock(mListenerMutex);
    for (auto& entry : mSceneListeners) {
        if (entry.first == listener)
            entry.second = filter;
    }
}

void SceneController::onSceneState(int nState, int nType)
{
    logPrint(LOG_INFO, "SceneController::onSceneState", "State[%d] nType[%d] ", nState, nType);
    std::vector<std::pair<IHSceneListener*, int>> listeners;
    {
        std::lock_guard<std::mutex> lock(mListenerMutex);
        listeners = mSceneListeners;
    }
    for (const auto& entry : listeners) {
        if (entry.second & nState)
            entry.first->onSceneState(nState, nType);
    }
}

void SceneController::setQeBGlobalOn(bool value)
{
    assign(nQeBGlobalOn, value, &SceneController::qeBGlobalOnChanged);
}

void SceneController::setBrandType(int value)
{
    assign(nBrandType, value, &SceneController::brandChanged);
}

void SceneController::setSettingBrandType(int value)
{
    assign(nSettingBrandType, value, &SceneController::settingBrandChanged);
}

void SceneController::setCurrentLanguage(const QString& value)
{
    assign(nCurrentLanguage, value, &SceneController::currentLanguageChanged);
}

void SceneController::setLayoutMirroringEnabled(bool value)
{
    assign(nLayoutMirroringEnabled, value, &SceneController::layoutMirroringEnabledChanged);
}

void SceneController::setAutoLogin(bool value)
{
    assign(nAutoLogin, value, &SceneController::autoLoginChanged);
}

void SceneController::setTermsAgreeCheck(bool value)
{
    assign(nTermsAgreeCheck, value, &SceneController::termsAgreeCheckChanged);
}

void SceneController::setConsignmentAgreeCheck(bool value)
{
    assign(nConsignmentAgreeCheck, value, &SceneController::consignmentAgreeCheckChanged);
}

void SceneController::setNaviSoftwareLicenseCheck(bool value)
{
    assign(nNaviSoftwareLicenseCheck, value, &SceneController::naviSoftwareLicenseCheckChanged);
}

void SceneController::setFontInfo(const QString& value)
{
    assign(nFontInfo, value, &SceneController::fontInfoChanged);
}

void SceneController::setBrandColor(const QString& value)
{
    assign(nBrandColor, value, &SceneController::brandColorChanged);
}
