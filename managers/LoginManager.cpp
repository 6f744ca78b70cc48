/*
 * Carries the login flow: a scene event selects an action, the action sends a login through
 * startLogin, and the server's answer sets the login type or the popup to show. The scene
 * controller holds the brand, id and password the page works with, so they must be set there
 * before a login is started. startLogin keeps the request in mLastLogin and its id in
 * mLoginRequestId; onFinish and onError use that id to recognise the answer, and a retry sends
 * mLastLogin again. Accepted logins are written to the brand's section of the settings, from where
 * selectBrand fills the page at the next selection.
 */
#include "managers/LoginManager.h"

#include "foundation/ApplicationContext.h"
#include "foundation/Brand.h"
#include "foundation/Clock.h"
#include "foundation/Log.h"
#include "foundation/settings/IniKey.h"
#include "events/SceneIds.h"
#include "platform/GuiEventDoor.h"
#include "platform/HPlatformInterface.h"
#include "events/PlatformFilter.h"
#include "scene/LoginConstants.h"
#include "scene/SceneController.h"
#include "server/api/InfoResponse.h"
#include "server/api/ServerResponse.h"
#include "server/api/ServerResponses.h"

#include <QStringList>
#include <QVariantList>

#include <algorithm>

using namespace sceneid;

namespace {

// These values travel in LoginContext::userType; onLoginAccepted handles a value that is neither
// member nor dealer as a guest.
constexpr int kGuestUser = 0;
constexpr int kMemberUser = 1;
constexpr int kDealerUser = 2;

// A stored id or password holding a character outside space..127 was not
// written by this program: it counts as empty.
std::string printableOrEmpty(const std::string& text)
{
    // One failing byte drops the whole text: a UTF-8 "é" is stored as 0xC3 0xA9, both above 0x7F,
    // so an id holding it comes back empty. An empty text passes and stays empty.
    const bool printable = std::all_of(text.begin(), text.end(), [](char c) {
        const auto code = static_cast<unsigned char>(c);
        return code >= 0x20 && code <= 0x7F;
    });
    return printable ? text : std::string();
}

} // namespace

// The first call runs the constructor, with its registrations and its read of the settings; later
// calls return the same object.
LoginManager* LoginManager::getInstance()
{
    static LoginManager instance(HPlatformInterface::getInstance(), SceneController::getInstance());
    return &instance;
}

LoginManager::LoginManager(HPlatformInterface* platform, SceneController* scene)
    : mPlatform(platform)
    , mScene(scene)
    , mDoor(std::make_unique<GuiEventDoor>(platform, kLoginManagerFilter, this, scene))
{
    mScene->addSceneListener(this);
    // LOGINM is the same bit that onSceneState tests before it acts.
    mScene->subscribeEvent(LOGINM, this);
    // The brand of the last successful login, kept like the saved login.
    std::string previous;
    mPlatform->getQebINI(toInt(eKeyOfINI::PreviousLoginBrand), previous, IniSection::COMMON);
    // Starting from None leaves no previous brand when the stored text is empty or matches none of
    // the three codes.
    int brand = Brand::None;
    for (int candidate : {Brand::Lustrem, Brand::Zol, Brand::Pravenu}) {
        if (Brand(candidate).toCode() == previous)
            brand = candidate;
    }
    mScene->setPreviousLoginBrand(brand);
}

// Defined here because the header only forward-declares GuiEventDoor, and unique_ptr needs the
// complete type to delete it.
LoginManager::~LoginManager() = default;

// The manager keeps ownership of the returned door; it lives as long as the manager.
IHPlatformListener* LoginManager::eventDoor() const
{
    return mDoor.get();
}

// Server result codes and the apicodes constants share this one number range. startLogin passes
// kTransferFailed itself when a request cannot be sent, so that case ends in the network popup as
// well. 900 is listed for clarity and gives the same popup as an unknown code.
int LoginManager::refusalScene(int resultCode)
{
    switch (resultCode) {
    case 400:
    case 401:
    case 500:
        return scene_LOGIN_INFORMATION_ERROR;
    case 402:
        return scene_LOGIN_PASSWORD_ERROR;
    case 700:
        return scene_LOGIN_SYSTEM_UPDATE;
    case 901:
        return scene_LOGIN_CONNECTION_TIME_OUT;
    case 903:
        return scene_LOGIN_INACTIVE_ACCOUNT_ERROR;
    case 904:
        return scene_LOGIN_INTEGRATED_MEMBERSHIP;
    case apicodes::kTransferFailed:
    case apicodes::kCertificateRefused:
    case apicodes::kWrongAnswer:
        return scene_LOGIN_NETWORK_ERROR;
    case 900:
    default:
        return scene_LOGIN_SYSTEM_ERROR;
    }
}

// nState is tested as a set of bits, so other bits may be set beside LOGINM; nType is looked at
// only once that bit is found.
void LoginManager::onSceneState(int nState, int nType)
{
    LOG_PRINT(LOG_INFO, "State[%d] nType[%d] ", nState, nType);
    if (!(nState & LOGINM))
        return;
    switch (nType) {
    case LoginConstants::SelectBrand:
        selectBrand();
        break;
    case LoginConstants::MemberLogin:
        credentialLogin(kMemberUser);
        break;
    case LoginConstants::PreNonMemberLogin:
        preNonMemberLogin();
        break;
    case LoginConstants::NonMemberLogin:
        nonMemberLogin();
        break;
    case LoginConstants::DealerLogin:
        credentialLogin(kDealerUser);
        break;
    case LoginConstants::RetryLogin:
        retryLogin();
        break;
    case LoginConstants::Logout:
        logout();
        break;
    default:
        LOG_PRINT(LOG_ERROR, "unexpected type: %d", nType);
        break;
    }
}

int LoginManager::currentBrand() const
{
    return mScene->getBrandType();
}

// The section follows the brand currently set in the scene controller, so the same key gives
// another value after the brand changes.
std::string LoginManager::readBrandValue(int keyId) const
{
    std::string value;
    mPlatform->getQebINIRegion(keyId, value, Brand(currentBrand()).toIniSection());
    return value;
}

void LoginManager::requestNotices()
{
    std::string language = mScene->getCurrentLanguage().toStdString();
    // An empty scene language falls back to the application's locale, so the request still names a
    // language.
    if (language.empty())
        language = ApplicationContext::getInstance().getLanguage().locale();
    mPlatform->requestNotice(Brand(currentBrand()).toCodeIndex(), language);
}

void LoginManager::selectBrand()
{
    const Brand brand(currentBrand());
    LOG_PRINT(LOG_INFO, "selectedBrand: %s", brand.toCode().c_str());
    requestNotices();
    const bool firstSelection = !mBrandSelectedBefore;
    // Set before the guest branch below, so a first selection in a non-member region also uses up
    // the one automatic login of this run.
    mBrandSelectedBefore = true;
    if (mScene->isNonMemberRegion()) {
        guestLogin();
        return;
    }
    const ApplicationContext& context = ApplicationContext::getInstance();
    std::string id, password;
    // Without the brand's save flag the stored values are not read, and both stay empty.
    if (context.getSaveLoginInfo(brand.toCodeIndex())) {
        id = printableOrEmpty(readBrandValue(toInt(eKeyOfINI::SavedID)));
        password = printableOrEmpty(readBrandValue(toInt(eKeyOfINI::SavedPassword)));
    }
    // The pair counts only when complete: a stored id with an empty password clears both fields
    // and turns off auto login and the save choice.
    const bool both = !id.empty() && !password.empty();
    mScene->setUserID(both ? QString::fromStdString(id) : QString());
    mScene->setUserPW(both ? QString::fromStdString(password) : QString());
    const bool autoLogin = both && context.getAutoLogin(brand.toCodeIndex());
    mScene->setAutoLogin(autoLogin);
    mScene->setSaveUserInfo(both && context.getSaveLoginInfo(brand.toCodeIndex()));
    // Auto login happens on the first brand selection of a run; after that the login page is shown
    // with the fields filled in. credentialLogin reads the id and password back from the scene
    // controller, so the setters above must run first.
    if (autoLogin && firstSelection)
        credentialLogin(kMemberUser);
    else
        mScene->sendCurrentViewMode(scene_LOGIN);
}

// When the registration scene is shown, no login is sent here; that waits for a NonMemberLogin
// event.
void LoginManager::preNonMemberLogin()
{
    if (mScene->isAllowToGuide())
        mScene->sendCurrentViewMode(scene_REGISTRATION);
    else
        nonMemberLogin();
}

void LoginManager::nonMemberLogin()
{
    if (mScene->getJoinInfo()) {
        // The time is stored as text before the login is sent, so it stays stored even when the
        // login is then refused.
        const std::string now = Clock::now().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")).toStdString();
        mPlatform->setQebINIRegion(toInt(eKeyOfINI::isAllowToGuide), now, Brand(currentBrand()).toIniSection());
    }
    guestLogin();
}

// Sends the last attempt again, not what the page's fields hold now; only the two agreements are
// read afresh, in startLogin.
void LoginManager::retryLogin()
{
    requestNotices();
    startLogin(mLastLogin);
}

// Nothing is sent to the server, and the saved login in the settings stays as it is.
void LoginManager::logout()
{
    // Nobody is logged in any more: the top bar names no account.
    mScene->setLoginType(LoginConstants::Idle);
    mScene->setAccountEMail(QString());
}

void LoginManager::credentialLogin(int userType)
{
    // The page's values are taken as they stand; an empty id or password is not stopped here.
    LoginContext login;
    login.id = mScene->getUserID().toStdString();
    login.password = mScene->getUserPW().toStdString();
    login.brandIndex = Brand(currentBrand()).toCodeIndex();
    login.userType = userType;
    startLogin(login);
}

void LoginManager::guestLogin()
{
    LoginContext login;
    login.brandIndex = Brand(currentBrand()).toCodeIndex();
    login.userType = kGuestUser;
    startLogin(login);
}

void LoginManager::startLogin(const LoginContext& login)
{
    // The password is never logged.
    LOG_PRINT(LOG_INFO, "user type: %d, brand index: %d", login.userType,
             login.brandIndex);
    const ApplicationContext& context = ApplicationContext::getInstance();
    // On a retry `login` refers to mLastLogin itself, so this assigns the member to itself and
    // changes nothing.
    mLastLogin = login;
    mLastLogin.termsAgreed = context.getTermsAgreeCheck();
    mLastLogin.consignmentAgreed = context.getConsignmentAgreeCheck();
    // Shown before the request, because a failed send calls onLoginRefused at once and its popup
    // must come after the loading scene, not be covered by it.
    mScene->sendCurrentViewMode(scene_LOADING);
    mLoginRequestId = mPlatform->requestLogin(mLastLogin);
    // A negative id is treated as a request that was not sent, so the refusal is raised here
    // instead of waiting for an answer.
    if (mLoginRequestId < 0)
        onLoginRefused(apicodes::kTransferFailed, std::string());
}

void LoginManager::onFinish(std::shared_ptr<IResponse> response)
{
    if (!response)
        return;
    // If request 8 has replaced request 7, a late login answer to 7 no longer matches and cannot
    // decide the current login. The test for a positive id keeps the idle value -1 from matching.
    if (response->requestId == mLoginRequestId && mLoginRequestId > 0) {
        if (auto* answer = dynamic_cast<InfoResponse*>(response.get()))
            onLoginAnswer(*answer);
    } else if (auto* notices = dynamic_cast<NoticeResponse*>(response.get())) {
        // Whoever asked (a brand selection, a retry, the settings page):
        // the latest notice answer is the one shown.
        onNotices(*notices);
    }
}

void LoginManager::onError(ErrorResponse& error)
{
    if (error.requestId != mLoginRequestId || mLoginRequestId <= 0)
        return;
    LOG_PRINT(LOG_INFO, "login failed: %d", error.status);
    // Cleared before the refusal is handled, so a second event for the same request is ignored.
    mLoginRequestId = -1;
    onLoginRefused(error.status, std::string());
}

void LoginManager::onLoginAnswer(const InfoResponse& answer)
{
    mLoginRequestId = -1;
    LOG_PRINT(LOG_INFO, "returnCode: %d", answer.returnCode);
    // For a refused login, `additional` is handed on as the guide address.
    if (answer.returnCode == 200)
        onLoginAccepted(answer);
    else
        onLoginRefused(answer.returnCode, answer.additional);
}

void LoginManager::onLoginAccepted(const InfoResponse& answer)
{
    (void)answer;
    // Type, id and password come from mLastLogin, so what is saved is what was sent, even if the
    // page's fields have changed since.
    switch (mLastLogin.userType) {
    case kMemberUser:
        storeSavedLogin();
        mScene->setAccountEMail(QString::fromStdString(mLastLogin.id));
        mScene->setLoginType(LoginConstants::InMember);
        break;
    case kDealerUser:
        // The dealer's page offers no saving: the member login saved for
        // the brand (and its auto login) stays as it was, so the next start
        // never sends the dealer's id as a member's.
        mScene->setAccountEMail(QString::fromStdString(mLastLogin.id));
        mScene->setLoginType(LoginConstants::InDealer);
        break;
    default:
        mScene->setAccountEMail(QString());
        mScene->setLoginType(LoginConstants::InNonMember);
        break;
    }
    const Brand brand(currentBrand());
    mScene->setPreviousLoginBrand(brand.toInt());
    mPlatform->setQebINI(toInt(eKeyOfINI::PreviousLoginBrand), brand.toCode(), IniSection::COMMON);
}

void LoginManager::storeSavedLogin()
{
    // Saved only while the user asked for it; the settings store keeps the
    // password encrypted.
    const bool save = mScene->getSaveUserInfo();
    const int section = Brand(currentBrand()).toIniSection();
    // Without the save choice, empty texts overwrite the old id and password, and both flags
    // become "0" even if auto login was ticked.
    mPlatform->setQebINIRegion(toInt(eKeyOfINI::SavedID), save ? mLastLogin.id : std::string(), section);
    mPlatform->setQebINIRegion(toInt(eKeyOfINI::SavedPassword), save ? mLastLogin.password : std::string(), section);
    mPlatform->setQebINIRegion(toInt(eKeyOfINI::SaveLoginInfo), save ? "1" : "0", section);
    // Auto login needs the saved login: the next start logs in by itself.
    const bool autoLogin = save && mScene->getAutoLogin();
    mPlatform->setQebINIRegion(toInt(eKeyOfINI::AutoLogin), autoLogin ? "1" : "0", section);
}

void LoginManager::onLoginRefused(int resultCode, const std::string& guideUrl)
{
    LOG_PRINT(LOG_INFO, "code: %d", resultCode);
    // The address and the fault are set before the scene changes, so the popup finds the values of
    // this refusal; an empty address replaces an earlier one.
    mScene->setLoginGuideUrl(QString::fromStdString(guideUrl));
    mScene->setTransferFault(SceneController::transferFaultOfCode(resultCode));
    mScene->sendCurrentViewMode(refusalScene(resultCode));
}

void LoginManager::onNotices(const NoticeResponse& answer)
{
    // A failed answer leaves the earlier notices in place, while a 200 with an empty list clears
    // them.
    if (answer.returnCode != 200)
        return;
    QVariantList notices;
    // Each notice is a list read by position: title, date, dtlUrl, ltUrl. Changing the order
    // changes what its readers show.
    for (const auto& item : answer.notices)
        notices.append(QStringList{QString::fromStdString(item.title), QString::fromStdString(item.pubDate),
                                   QString::fromStdString(item.dtlUrl), QString::fromStdString(item.ltUrl)});
    mScene->setNotices(notices);
}
