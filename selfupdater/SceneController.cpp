/*
 * Holds the state the screens show and carries out what the user asks for there. Setters store a
 * value and emit its signal, which makes the bindings read it again. The shown screen is a URL,
 * set either directly or through an index into the tuning scenes. A retry goes back to the
 * download screen and hands control to VantrelManager's state machine, while quitting goes through
 * a stored function.
 */
#include "selfupdater/SceneController.h"

#include "foundation/Brand.h"
#include "foundation/BrandLinks.h"
#include "foundation/Log.h"
#include "foundation/fileutils/ProcessUtils.h"
#include "selfupdater/VantrelManager.h"
#include "selfupdater/VantrelService.h"

#include <QCoreApplication>
#include <QFont>
#include <QFontMetrics>
#include <QGuiApplication>

namespace vantrel {

namespace {
const char* const kDownloadScreen = "qrc:/qml/Proc_Downloading.qml";
}

SceneController* SceneController::getInstance()
{
    static SceneController* instance = [] {
        LOG_PRINT(LOG_INFO, "the scene controller is made");
        return new SceneController;
    }();
    return instance;
}

// Quitting is a stored function, so it can differ from QCoreApplication::quit. The font set here
// holds until AppEngine picks one for the user's brand and language.
SceneController::SceneController()
    : mQuit([] { QCoreApplication::quit(); })
{
    LOG_PRINT(LOG_INFO, "the scene controller starts");
    setFontInfo(QStringLiteral("qrc:/Resource/fonts/LustremSansTextGlobal-Regular.otf"));
    LOG_PRINT(LOG_INFO, "mVectorTuningSceneQmlUrl size:%d",
             static_cast<int>(tuningScenes().size()));
}

// The position in this list is the tuning scene index, 0 to 4, so reordering it changes what an
// index shows and where next and previous lead.
const QStringList& SceneController::tuningScenes()
{
    static const QStringList scenes = {
        QString::fromLatin1(kDownloadScreen),
        QStringLiteral("qrc:/qml/Noti_NoNetworkConnection.qml"),
        QStringLiteral("qrc:/qml/Noti_NoUpdateFile.qml"),
        QStringLiteral("qrc:/qml/Noti_UpdateStopped.qml"),
        QStringLiteral("qrc:/qml/Noti_UpdateFailRetry.qml"),
    };
    return scenes;
}

// The way back from AppEngine::regionTypeOf: 3 gives "EU". Its -1 for an unknown region gives an
// empty string, never a null pointer.
const char* SceneController::regionNumberToCode(int region)
{
    static const char* const codes[] = {"KR", "US", "CA", "EU", "RU", "TR", "AU", "NZ", "BR", "ME"};
    return region >= 0 && region < 10 ? codes[region] : "";
}

// Numbers with no case of their own, such as 10 or 11, give "nil"; 6 and 7 share "pt".
const char* SceneController::languageNumberToCode(int language)
{
    switch (language) {
    case 0: return "en";
    case 1: return "e1";
    case 2: return "ko";
    case 3: return "ar";
    case 4: return "es";
    case 5: return "e2";
    case 6:
    case 7: return "pt";
    case 8: return "f1";
    case 9: return "fr";
    case 12: return "de";
    case 13: return "it";
    case 17: return "ru";
    case 21: return "tr";
    default: return "nil";
    }
}

void SceneController::initialize()
{
    LOG_PRINT(LOG_INFO, "the scene controller is set up");
}

// Emits even when the URL is unchanged, unlike setWaitingForStart().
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

// Separate from the text set by setCurrentLanguage(): neither setter updates the other, and the
// links are built from this number.
void SceneController::setCurrentLanguageValue(int language)
{
    mCurrentLanguageValue = language;
    emit currentLanguageValueChanged();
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

void SceneController::setWaitingForStart(bool on)
{
    if (mWaitingForStart == on)
        return;
    mWaitingForStart = on;
    LOG_PRINT(LOG_INFO, "waiting for the new Orvando: %d", on ? 1 : 0);
    emit waitingForStartChanged();
}

// Stores and announces the index only; the shown screen stays, and the value is not checked
// against the list. setTuningScene() is the one that switches screens.
void SceneController::setTuningSceneIndex(int tuningSceneIndex)
{
    mTuningSceneIndex = tuningSceneIndex;
    emit tuningSceneIndexChanged();
}

void SceneController::sendFinishComplete()
{
    LOG_PRINT(LOG_INFO, "the update screens end: the program quits");
    if (mQuit)
        mQuit();
}

QString SceneController::sendOpenUrlRequest(int urlType)
{
    LOG_PRINT(LOG_INFO, "the user opens the link of type %d", urlType);
    // The brand's own update site; no page for a missing brand or another type.
    std::string link;
    // Both the type and the brand must be known before BrandLinks is built; otherwise the link
    // stays empty and the caller gets an empty string. With region 2 and language 9, the links are
    // made for "CA" and "fr".
    const bool known = urlType == UrlUpdateGuide || urlType == UrlCustomerCenter;
    if (mBrandType >= Brand::Lustrem && mBrandType <= Brand::Pravenu && known) {
        const BrandLinks links(Brand(mBrandType), regionNumberToCode(mRegionType),
                               languageNumberToCode(mCurrentLanguageValue));
        link = urlType == UrlUpdateGuide ? links.updateGuideUrl() : links.csCenterUrl();
    }
    LOG_PRINT(LOG_INFO, "the link opens: %s", link.c_str());
    ProcessUtils::openURL(link);
    return QString::fromStdString(link);
}

void SceneController::sendRetryUpdate()
{
    LOG_PRINT(LOG_INFO, "the user asks to try the update again");
    // The screen is set before the state machine runs, so a screen chosen during that call would
    // not be overwritten. The tuning index is left as it was.
    setSceneQmlUrl(QString::fromLatin1(kDownloadScreen));
    VantrelManager::getInstance().onStateMachine(service::StateFindPackage, 0.0);
}

void SceneController::setTuningScene(int tuningSceneIndex)
{
    // An index outside the list changes neither the index nor the screen.
    if (tuningSceneIndex < 0 || tuningSceneIndex >= tuningScenes().size())
        return;
    // The index changes silently: only the shown screen is announced.
    mTuningSceneIndex = tuningSceneIndex;
    setSceneQmlUrl(tuningScenes().at(tuningSceneIndex));
}

void SceneController::setNextTuningScene()
{
    // The lower bound is tested as well, since setTuningSceneIndex() can store any number. From 3
    // this goes to 4, and at 4 it stays: there is no wrap-around.
    if (mTuningSceneIndex >= 0 && mTuningSceneIndex < tuningScenes().size() - 1)
        setTuningScene(mTuningSceneIndex + 1);
}

void SceneController::setPrevTuningScene()
{
    if (mTuningSceneIndex > 0 && mTuningSceneIndex < tuningScenes().size())
        setTuningScene(mTuningSceneIndex - 1);
}

// Measures with the application's font, not with the one in mFontInfo. A size of 0 or less keeps
// that font's own size, while the weight is always set from the flag.
int SceneController::getStringWidth(const QString& srcString, int fontPixelSize, bool bold)
{
    QFont font = QGuiApplication::font();
    if (fontPixelSize > 0)
        font.setPixelSize(fontPixelSize);
    font.setWeight(bold ? QFont::Bold : QFont::Normal);
    return QFontMetrics(font).horizontalAdvance(srcString);
}

int SceneController::getStringWidth(const QString& srcString, int fontPixelSize)
{
    return getStringWidth(srcString, fontPixelSize, false);
}

} // namespace vantrel
