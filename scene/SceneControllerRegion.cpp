// SceneController: region, language, documents and the brands' web pages.
#include "scene/SceneController.h"

#include "foundation/ApplicationContext.h"
#include "foundation/Brand.h"
#include "foundation/BrandLinks.h"
#include "foundation/CodeTables.h"
#include "foundation/Deployment.h"
#include "foundation/LicenseDocs.h"
#include "foundation/Log.h"
#include "foundation/Region.h"
#include "foundation/fileutils/ProcessUtils.h"
#include "foundation/settings/IniKey.h"

#include <QMetaObject>
#include <QUrl>

namespace {

// Compared with the result of sendRegionToInt in refreshDocuments, so it has to stay the number
// that function returns for Korea.
constexpr int kKorea = 0;

// Matches the code exactly and gives an empty string for one not in the table, so the location is
// then shown blank. The names are fixed English texts and do not follow the language.
QString regionDisplayName(const std::string& code)
{
    static const std::pair<const char*, const char*> kNames[] = {
        {"KR", "Korea"},     {"US", "USA"},       {"CA", "Canada"},      {"EU", "Europe"}, {"RU", "Russia"},
        {"TR", "Turkey"},    {"AU", "Australia"}, {"NZ", "New Zealand"}, {"BR", "Brazil"}, {"ME", "Middle East"},
    };
    for (const auto& entry : kNames) {
        if (code == entry.first)
            return QString::fromLatin1(entry.second);
    }
    return {};
}

// The suffix of the navigation software licence of a region and language.
QString softwareLicenseSuffix(int region, const QString& language)
{
    // An entry without its underscore becomes part of a file name: "de_DE" leads to
    // TermsOfUse_deDE.html. A new locale here therefore needs a document of that name.
    static const char* const kEuropeanLocales[] = {
        "fr_EU", "es_EU", "pt_PT", "de_DE", "it_IT", "nl_NL", "bg_BG", "hr_HR", "el_GR", "cs_CZ", "da_DK", "et_EE",
        "fi_FI", "hu_HU", "lv_LV", "lt_LT", "pl_PL", "ro_RO", "sk_SK", "sl_SI", "sv_SE", "nb_NO", "uk_UA",
    };
    switch (region) {
    case SceneController::region_KOREA:
        return QStringLiteral("koKR");
    case SceneController::region_CANADA:
    case SceneController::region_EUROPE:
        for (const char* locale : kEuropeanLocales) {
            // The removal works in place, so it is done on a copy of the caller's string.
            if (language == QLatin1String(locale))
                return QString(language).remove(QLatin1Char('_'));
        }
        // Reached when no table entry equals the language, so English and unlisted locales share
        // the British document.
        return QStringLiteral("enUK");
    case SceneController::region_RUSSIA:
        return language == QLatin1String("ru_RU") ? QStringLiteral("ruRU") : QStringLiteral("enRU");
    case SceneController::region_TURKEY:
        // Turkey falls back to the same British document as Europe, while Russia has an English
        // one of its own, enRU.
        return language == QLatin1String("tr_TR") ? QStringLiteral("trTR") : QStringLiteral("enUK");
    case SceneController::region_AUSTRALIA:
        return QStringLiteral("enAU");
    case SceneController::region_MIDDLE_EAST:
        return QStringLiteral("enME");
    default: // the United States, New Zealand, Brazil and unknown regions
        return QStringLiteral("enUS");
    }
}

// Opens a web page in the desktop's browser: https addresses only, the
// address as the opener's one argument, never through a shell. False only
// when the system cannot start an opener for it.
bool openWebPage(const char* tag, const std::string& url)
{
    // An empty address counts as handled. The callers emit openFailed on false alone, so a link
    // that does not exist for a brand or region raises no error.
    if (url.empty()) {
        logPrint(LOG_INFO, tag, "no address: nothing opened");
        return true;
    }
    // QUrl gives the scheme in lower case, so "HTTPS" passes too. An address without a scheme
    // yields an empty one and is refused, again without openFailed.
    if (QUrl(QString::fromStdString(url)).scheme() != QLatin1String("https")) {
        logPrint(LOG_WARN, tag, "not an https address, not opened: %s", url.c_str());
        return true;
    }
    return ProcessUtils::openURL(url);
}

// Gives the deployment key under which updateSiteOrigin looks up the host. Any brand other than
// Zol and Pravenu uses the Lustrem key.
const char* updatePortalKey(int brand)
{
    switch (brand) {
    case Brand::Zol:
        return "ZolUpdatePortalHost";
    case Brand::Pravenu:
        return "PravenuUpdatePortalHost";
    default:
        return "LustremUpdatePortalHost";
    }
}

} // namespace

void SceneController::setRegionType(int regionId)
{
    store(nRegionType, regionId, &SceneController::regionChanged);
}

// The name comes from the region code in the INI; regionId goes no further than the log. The new
// region must therefore be stored before this is called.
void SceneController::setLocationName(int regionId)
{
    const std::string code = readIni(toInt(eKeyOfINI::Region), IniSection::COMMON);
    const QString name = regionDisplayName(code);
    LOG_PRINT(LOG_INFO, "region: %d [%s] %s", regionId, code.c_str(),
             qUtf8Printable(name));
    store(nLocation, name, &SceneController::locationChanged);
}

// Shows the name of the given region without consulting the INI, so it works for a region that is
// not stored yet.
void SceneController::showLocationOf(int regionId)
{
    store(nLocation, regionDisplayName(regionCodeOf(regionId)), &SceneController::locationChanged);
}

// Stores the code alone. Loading the translation, mirroring the layout and choosing the fonts are
// left to sendCurrentLanguage.
void SceneController::setCurrentLanguage(const QString& language)
{
    store(nCurrentLanguage, language, &SceneController::currentLanguageChanged);
}

void SceneController::setLayoutMirroringEnabled(bool on)
{
    store(nLayoutMirroringEnabled, on, &SceneController::layoutMirroringEnabledChanged);
}

void SceneController::sendCurrentLanguage(const QString& currentLanguage)
{
    LOG_PRINT(LOG_INFO, " => [ %s ]", qUtf8Printable(currentLanguage));
    // Computed on each language change, so leaving "ar_ME" switches the mirroring off again.
    store(nLayoutMirroringEnabled, currentLanguage == QLatin1String("ar_ME"),
          &SceneController::layoutMirroringEnabledChanged);
    // The engine side loads the translation and has idString announce it.
    emit languageChanged(currentLanguage);
    // Announced after the translation is loaded, also when the code was
    // stored before the load: the pages rebuild their lists from the
    // translated texts on each announcement.
    store(nCurrentLanguage, currentLanguage, &SceneController::currentLanguageChanged, EveryWrite);
    // Has to follow the store above, because the font choice reads nCurrentLanguage. With Pravenu
    // and a change to "ko_KR", an earlier call would still pick the fonts of the former language.
    applyBrandFonts();
}

void SceneController::setTermsAgreeCheck(bool on)
{
    store(nTermsAgreeCheck, on, &SceneController::termsAgreeCheckChanged);
}

void SceneController::setConsignmentAgreeCheck(bool on)
{
    store(nConsignmentAgreeCheck, on, &SceneController::consignmentAgreeCheckChanged);
}

void SceneController::setNaviSoftwareLicenseCheck(bool on)
{
    store(nNaviSoftwareLicenseCheck, on, &SceneController::naviSoftwareLicenseCheckChanged);
}

void SceneController::sendSettingDocReadeRequest()
{
    store(nLicenseDoc, QStringLiteral("License.html"), &SceneController::licenseDocChanged);
    refreshDocuments();
}

// Fills the document fields from the INI region and nCurrentLanguage. They hold finished paths and
// do not follow a later change, so this must run again after either value changes. Turkey with
// "tr_TR" gives TermsOfUse/TermsOfUse_trTR.html.
void SceneController::refreshDocuments()
{
    const int region = sendRegionToInt(readIni(toInt(eKeyOfINI::Region), IniSection::COMMON));
    const bool korea = region == kKorea;
    store(nNaviSoftwareLicenseDoc,
          QStringLiteral("TermsOfUse/TermsOfUse_") + softwareLicenseSuffix(region, nCurrentLanguage)
              + QStringLiteral(".html"),
          &SceneController::naviSoftwareLicenseDocChanged);
    // This document and the next come in two versions chosen by region alone: Korea gets koKR even
    // while the language is English, and all others get enUS.
    store(nTermsofUseDoc,
          korea ? QStringLiteral("License_C/License_C_koKR.html") : QStringLiteral("License_C/License_C_enUS.html"),
          &SceneController::termsofUseDocChanged);
    store(nConsignmentAgreeDoc,
          korea ? QStringLiteral("License_D/License_D_koKR.html") : QStringLiteral("License_D/License_D_enUS.html"),
          &SceneController::consignmentAgreeDocChanged);
    LOG_PRINT(LOG_INFO, " qStrNaviSoftwareLicenseDoc [ %s ]", qUtf8Printable(nNaviSoftwareLicenseDoc));
    LOG_PRINT(LOG_INFO, " qStrTermsofUseDoc [ %s ]", qUtf8Printable(nTermsofUseDoc));
    LOG_PRINT(LOG_INFO, " qStrConsignmentAgreeDoc [ %s ]", qUtf8Printable(nConsignmentAgreeDoc));
}

void SceneController::loadAgreements()
{
    // Reads a stored flag as a number: "1" or " 1 " means agreed, while "0", an empty text or
    // anything that is not a number means not agreed. Damaged text thus never counts as consent.
    const auto stored = [this](eKeyOfINI key) {
        bool ok = false;
        const int value = QString::fromStdString(readRegionIni(toInt(key), IniSection::COMMON)).trimmed().toInt(&ok);
        return ok && value != 0;
    };
    setTermsAgreeCheck(stored(eKeyOfINI::TermsAgreeCheck));
    setConsignmentAgreeCheck(stored(eKeyOfINI::ConsignmentAgreeCheck));
    setNaviSoftwareLicenseCheck(stored(eKeyOfINI::NaviSoftwareLicenseCheck));
}

// Works the address out on each call, so it follows the current region and language, unlike
// nTermsofUseDoc, which keeps its path until refreshDocuments runs.
QString SceneController::termsOfUseCollectionPersonalInformation() const
{
    const Region region(readIni(toInt(eKeyOfINI::Region), IniSection::COMMON));
    const LicenseDocs docs(sendRegionToInt(region.code()), Language(nCurrentLanguage.toStdString(), region));
    return QString::fromStdString(docs.licenseCUrl());
}

// Goes the same way as termsOfUseCollectionPersonalInformation but asks for the licence D address.
QString SceneController::termsOfUseProcessingPersonalInformation() const
{
    const Region region(readIni(toInt(eKeyOfINI::Region), IniSection::COMMON));
    const LicenseDocs docs(sendRegionToInt(region.code()), Language(nCurrentLanguage.toStdString(), region));
    return QString::fromStdString(docs.licenseDUrl());
}

// ---- web pages --------------------------------------------------------------------------

std::string SceneController::urlFor(int urlType) const
{
    // Handled ahead of the rest because it needs neither region nor brand. The server's text may
    // carry line breaks and escaped ampersands: "?a=1&amp;b=2" becomes "?a=1&b=2". The stored text
    // itself is not changed.
    if (urlType == siteGuideFromServer)
        return mLoginGuideUrl.simplified().replace(QLatin1String("&amp;"), QLatin1String("&")).toStdString();
    const Region region(readIni(toInt(eKeyOfINI::Region), IniSection::COMMON));
    const Language language(nCurrentLanguage.toStdString(), region);
    // Uses nBrandType, so a brand set through setSettingBrandType alone does not alter the links.
    const BrandLinks links(Brand(nBrandType), region.code(), language.code());
    switch (urlType) {
    case siteUpdateGuide:
        return links.updateGuideUrl();
    case sitePasswordSearch:
        return links.findIdUrl();
    case siteAccountsJoin:
        return links.joinMemberUrl();
    case siteCustomerCenter:
        return links.csCenterUrl();
    case siteDealerPasswordSearch:
        return links.dealerLoginUrl();
    case siteDealerAccountsJoin:
        return links.dealerRegisterUrl();
    // An unknown type gives an empty address, which openWebPage logs and treats as handled.
    default:
        return {};
    }
}

// Returns before anything is opened. The address is worked out when the queued call runs, so it
// reflects the brand, region and language of that moment. Qt drops the call if this object is
// destroyed first.
void SceneController::sendOpenUrlRequest(int urlType)
{
    QMetaObject::invokeMethod(this, [this, urlType] { sendOpenUrlRequestInternal(urlType); }, Qt::QueuedConnection);
}

void SceneController::sendOpenUrlRequest(const QString& url)
{
    const std::string address = url.toStdString();
    // The lambda keeps its own copy of the address, since the caller's string may be gone when the
    // queued call runs.
    QMetaObject::invokeMethod(
        this,
        [this, address] {
            if (!openWebPage(LOG_TAG_HERE(), address))
                emit openFailed(QString::fromStdString(address), false);
        },
        Qt::QueuedConnection);
}

void SceneController::sendOpenUrlRequestInternal(int urlType)
{
    const std::string url = urlFor(urlType);
    LOG_PRINT(LOG_INFO, "type: %d, url: %s", urlType, url.c_str());
    if (!openWebPage(LOG_TAG_HERE(), url))
        emit openFailed(QString::fromStdString(url), false);
}

// The upper case matters to siteLanguageCode, which compares with "EU", "TR", "US" and "CA", and
// to the site paths built from it.
QString SceneController::siteRegionCode() const
{
    return QString::fromStdString(readIni(toInt(eKeyOfINI::Region), IniSection::COMMON)).toUpper();
}

QString SceneController::siteLanguageCode() const
{
    const QString region = siteRegionCode();
    // Takes the part before the first underscore: "en_UK" becomes "EN". A code without an
    // underscore is used whole.
    QString code = nCurrentLanguage.section(QLatin1Char('_'), 0, 0).toUpper();
    // The site has its own codes for some languages in certain regions. In Europe "en_UK" ends as
    // "E1" and "nb_NO" as "NO", while "de_DE" stays "DE".
    if (region == QLatin1String("EU")) {
        if (code == QLatin1String("EN"))
            code = QStringLiteral("E1");
        else if (code == QLatin1String("ES"))
            code = QStringLiteral("E2");
        else if (code == QLatin1String("NB"))
            code = QStringLiteral("NO");
    } else if (region == QLatin1String("TR")) {
        if (code == QLatin1String("EN"))
            code = QStringLiteral("E1");
    } else if (region == QLatin1String("US") || region == QLatin1String("CA")) {
        // French becomes "F1" in the United States and Canada but stays "FR" in Europe.
        if (code == QLatin1String("FR"))
            code = QStringLiteral("F1");
    }
    return code;
}

namespace {

// The brand's update site; "dev-update…" while the development switch is on.
QString updateSiteOrigin(int brand)
{
    // The deployment gives the bare host, without a scheme. With no host the result is empty, and
    // callers must test for that before adding a path.
    QString host = QString::fromStdString(deployment::value(updatePortalKey(brand)));
    if (host.isEmpty())
        return {};
    // The prefix is added only to a host that begins with "update", so one that already starts
    // with "dev-" is not prefixed twice.
    if (ApplicationContext::getInstance().isDevelopMode() && host.startsWith(QLatin1String("update")))
        host.prepend(QStringLiteral("dev-"));
    // The scheme added here is the one openWebPage insists on.
    return QStringLiteral("https://") + host;
}

} // namespace

// Works out the address and keeps it for getSystemInfoUrl without opening it. It has to run again
// after a change of brand, region, language or vehicle, or the getter returns the former address.
void SceneController::sendSystemInfoUrl()
{
    const QString origin = updateSiteOrigin(nBrandType);
    const QString platformKey = QString::fromStdString(mSelectedVehicle.platform);
    LOG_PRINT(LOG_INFO, "serverName: %s, region: %s, lang: %s, platform: %s", qUtf8Printable(origin),
             qUtf8Printable(siteRegionCode()), qUtf8Printable(siteLanguageCode()), qUtf8Printable(platformKey));
    if (origin.isEmpty()) {
        // Clears the address so that one from an earlier brand is not handed out for a brand
        // without a host.
        mSystemInfoUrl.clear();
    } else {
        // Without a platform the site's index page is used. Otherwise the key is encoded so that
        // it stays one path segment: "A B/C" becomes "A%20B%2FC".
        const QString page = platformKey.isEmpty() ? QStringLiteral("index")
                                                   : QString::fromUtf8(QUrl::toPercentEncoding(platformKey));
        // For Korea with "ko_KR" and no platform, the path after the host is
        // /KR/KO/systemGuide/v2/index.
        mSystemInfoUrl = origin + QLatin1Char('/') + siteRegionCode() + QLatin1Char('/') + siteLanguageCode()
            + QStringLiteral("/systemGuide/v2/") + page;
    }
    LOG_PRINT(LOG_INFO, "mSystemInfoUrl: %s", qUtf8Printable(mSystemInfoUrl));
}

// Built afresh on each call, so unlike getSystemInfoUrl it needs no preparing call.
QString SceneController::getVehicleRegistrationUrl() const
{
    const Region region(readIni(toInt(eKeyOfINI::Region), IniSection::COMMON));
    const Language language(nCurrentLanguage.toStdString(), region);
    return QString::fromStdString(BrandLinks(Brand(nBrandType), region.code(), language.code()).vehicleRegistrationUrl());
}

QString SceneController::getSystemInfoUrl() const
{
    return mSystemInfoUrl;
}

// The path is appended as it stands, so it must begin with a slash and already be encoded. The
// address is fixed at the time of the call; just the opening is queued.
void SceneController::openUpdateSitePath(const QString& path) const
{
    const QString origin = updateSiteOrigin(nBrandType);
    // Without a host the address is left empty rather than a bare path, so openWebPage reports
    // that there is none.
    const std::string url = origin.isEmpty() ? std::string() : (origin + path).toStdString();
    // The queued call and the signal need a non-const object, while this method is const.
    auto* self = const_cast<SceneController*>(this);
    QMetaObject::invokeMethod(
        self,
        [self, url] {
            if (!openWebPage(LOG_TAG_HERE(), url))
                emit self->openFailed(QString::fromStdString(url), false);
        },
        Qt::QueuedConnection);
}

void SceneController::sendSdUsbHelpUrl()
{
    // In Europe with English this gives /EU/E1/updateGuide/00#specificationTab.
    openUpdateSitePath(QStringLiteral("/%1/%2/updateGuide/00#specificationTab")
                           .arg(siteRegionCode(), siteLanguageCode()));
}

void SceneController::sendSetupDetailUrl()
{
    // The navigation id of the platform, region and brand comes from the
    // deployment ("SetupGuideNaviId.<brand>.<region>.<platform>").
    const std::string key = "SetupGuideNaviId." + Brand(nBrandType).toCode() + "." + siteRegionCode().toStdString()
        + "." + mSelectedVehicle.platform;
    const QString naviId = QString::fromStdString(deployment::value(key));
    // The encoded id is added after the place markers are filled in; inside the template, a
    // sequence such as "%2F" would be taken for the marker %2.
    openUpdateSitePath(QStringLiteral("/%1/%2/updateGuide/04?navi-id=")
                           .arg(siteRegionCode(), siteLanguageCode())
                       + QString::fromUtf8(QUrl::toPercentEncoding(naviId)));
}
