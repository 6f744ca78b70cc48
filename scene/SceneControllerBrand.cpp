// SceneController: login form, brand, brand fonts and colour.
#include "scene/SceneController.h"

#include "foundation/ApplicationContext.h"
#include "foundation/Brand.h"
#include "foundation/Log.h"
#include "foundation/Region.h"
#include "foundation/settings/IniKey.h"
#include "events/PlatformFilter.h"


namespace {

// Holds pointers to string literals, so a copy is cheap and stays valid for the whole run; an
// entry built from a temporary string would dangle.
struct BrandLook {
    const char* regular;
    const char* bold;
    // Names the weight of the file in bold: a Medium file goes with "Medium", a Bold file with
    // "Bold".
    const char* emphasis; // second entry of fontStyle
    const char* color;
};

// The language is compared as a whole code and matters for two brands. Zol with "ar_ME" gets Noto
// Sans, with any other code its own font; the colour stays the same either way.
BrandLook lookOf(int brand, const QString& language)
{
    switch (brand) {
    case Brand::Lustrem:
        return {"LustremSansTextGlobal-Regular.otf", "LustremSansTextGlobal-Medium.otf", "Medium", "#A36B4F"};
    case Brand::Zol:
        if (language == QLatin1String("ar_ME"))
            return {"NotoSans-Regular.ttf", "NotoSans-Bold.ttf", "Bold", "#05141F"};
        return {"ZolSignatureRegular.ttf", "ZolSignatureBold.ttf", "Bold", "#05141F"};
    case Brand::Pravenu:
        if (language == QLatin1String("ko_KR"))
            return {"PravenuSansHeadKROTFRegular.otf", "PravenuSansHeadKROTFMedium.otf", "Medium", "#002C5F"};
        return {"PravenuSansHead-Regular.otf", "PravenuSansHead-Medium.otf", "Medium", "#002C5F"};
    default:
        // An unknown brand number borrows the Lustrem fonts but gets a neutral grey instead of the
        // Lustrem colour.
        return {"LustremSansTextGlobal-Regular.otf", "LustremSansTextGlobal-Medium.otf", "Medium", "#4B535D"};
    }
}

// File names are appended directly, so the trailing slash has to stay.
const QString kFontFolder = QStringLiteral("qrc:/Resource/fonts/");

} // namespace

void SceneController::applyBrandFonts()
{
    applyBrandFonts(nBrandType);
}

// The brand comes from the caller but the language from nCurrentLanguage, so a new language must
// be stored before this runs. nBrandType is left as it is.
void SceneController::applyBrandFonts(int brand)
{
    const BrandLook look = lookOf(brand, nCurrentLanguage);
    setFontInfo(kFontFolder + QLatin1String(look.regular));
    store(nBoldFontInfo, kFontFolder + QLatin1String(look.bold), &SceneController::boldFontInfoChanged);
    store(fontStyle, QStringList{QStringLiteral("Regular"), QLatin1String(look.emphasis)},
          &SceneController::fontStyleChanged);
    setBrandColor(QLatin1String(look.color));
    LOG_PRINT(LOG_INFO, "Font info => [ %s ], BrandColor => [ %s ] ",
             qUtf8Printable(nFontInfo), look.color);
}

void SceneController::setFontInfo(const QString& font)
{
    store(nFontInfo, font, &SceneController::fontInfoChanged);
}

void SceneController::setBrandColor(const QString& color)
{
    store(nBrandColor, color, &SceneController::brandColorChanged);
}

void SceneController::setQeBGlobalOn(bool on)
{
    store(nQeBGlobalOn, on, &SceneController::qeBGlobalOnChanged);
}

void SceneController::setBrandType(int brand)
{
    // Each write is announced: the login data of the brand arriving frees
    // the brand page's held tabs, also for the brand already shown.
    store(nSettingBrandType, brand, &SceneController::settingBrandChanged, EveryWrite);
    // Written second, so a handler of brandChanged finds both brand fields holding the new value.
    store(nBrandType, brand, &SceneController::brandChanged, EveryWrite);
}

// Changes the setting brand alone. The fonts, web links and INI section follow nBrandType and stay
// with the former brand.
void SceneController::setSettingBrandType(int brand)
{
    store(nSettingBrandType, brand, &SceneController::settingBrandChanged);
}

void SceneController::selectBrand(int brand)
{
    LOG_PRINT(LOG_INFO, "brand [ %d ]", brand);
    setBrandType(brand);
    applyBrandFonts(brand);
    // Comes last, so whatever the state change starts already reads the new brand, fonts and
    // colour.
    onSceneState(LOGINM, LoginConstants::SelectBrand);
}

// Reads the stored region on each call, so a region change counts from the next call on. The
// comparison is exact: "kr" would give false.
bool SceneController::hasBrandSelection()
{
    return readIni(toInt(eKeyOfINI::Region), IniSection::COMMON) == "KR";
}

bool SceneController::isNonMemberRegion()
{
    return Region(readIni(toInt(eKeyOfINI::Region), IniSection::COMMON)).isNonMemberRegion();
}

bool SceneController::isAllowToGuide()
{
    // Asked first, so in a non-member region the settings service is not consulted at all.
    if (isNonMemberRegion())
        return false;
    // The settings service keeps the brands' sign-up guide times.
    return ApplicationContext::getInstance().isAllowToGuide(Brand(nBrandType).toCodeIndex());
}

void SceneController::sendJoinInfo(bool check)
{
    LOG_PRINT(LOG_INFO, "join information shown: %d", check ? 1 : 0);
    setJoinInfo(check);
}

void SceneController::sendAutoLogin(bool check, bool save)
{
    LOG_PRINT(LOG_INFO, " => [ %d ]", check ? 1 : 0);
    // Without save the choice reaches setAutoLogin but not the INI. With save it goes to the
    // section of the current brand, so the brand has to be set beforehand.
    if (save)
        writeRegionIni(toInt(eKeyOfINI::AutoLogin), check ? "1" : "0", Brand(nBrandType).toIniSection());
    setAutoLogin(check);
}

void SceneController::setLoginType(LoginConstants::eLoginType type)
{
    // Each login's outcome is announced: the loading popup hands it on to
    // the vehicle manager on each, also the same kind of login again.
    store(nLoginType, type, &SceneController::loginTypeChanged, EveryWrite);
}

void SceneController::setAccountEMail(const QString& account)
{
    store(nAccountEMail, account, &SceneController::accountEMailChanged);
}

void SceneController::setNotices(const QVariantList& list)
{
    // Each answer starts the notice bar over, also the same list again.
    store(notices, list, &SceneController::noticesChanged, EveryWrite);
}
