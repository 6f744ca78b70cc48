/*
 * Turns API calls into numbered request objects on the caller's thread and leaves transfer,
 * parsing and delivery to tasks posted to one handler. A finished transfer goes through dispatch,
 * which passes a 200 result to onFinish and an ErrorResponse to onError; both end at the listener.
 * A login answer takes a detour: its files are fetched and it is stored as the last login before
 * the listener sees it. The listener pointer doubles as the running flag, cleared by the
 * destructor and tested by the worker before it delivers. The region check skips the queue and
 * returns its result directly.
 */
#include "server/api/AuthenticationService.h"

#include "foundation/ApplicationContext.h"
#include "foundation/CodeTables.h"
#include "foundation/Log.h"
#include "foundation/TextConv.h"
#include "foundation/fileutils/FileUtils.h"
#include "server/api/InfoResponse.h"
#include "server/api/ServerRequests.h"
#include "server/api/ServerResponses.h"
#include "server/api/TimeStrings.h"
#include "server/api/VCRM.h"
#include "server/images/ImageDownloader.h"
#include "server/inf/INFLimits.h"

namespace {

// Shared by all service objects in the process and raised before use, so the first id is 1. That
// keeps 0 free: an mDealerLoginId of 0 matches no login, and the image report goes out under 0.
std::atomic<int> gRequestCounter{0};

} // namespace

AuthenticationService::AuthenticationService(IHPlatformListener* listener, LoginFileLimits limits)
    : mListener(listener), mLimits(limits), mHandler(std::make_unique<Handler>())
{
}

// The order matters. Queued tasks are dropped, the listener is cleared so that a running task
// finds no target at its next check, and the current fetch is stopped so that the worker need not
// sit out its time budget. Only then is the handler let go, while the members its tasks reach
// through `this` still exist.
AuthenticationService::~AuthenticationService()
{
    LOG_PRINT(LOG_INFO, "stopping: queued requests dropped, running fetches cancelled");
    mHandler->removeAll();
    mListener = nullptr;
    {
        // The worker may be fetching a login answer's files: stop them.
        std::lock_guard<std::mutex> lock(mDownloaderMutex);
        if (mImageDownloader)
            mImageDownloader->stop();
    }
    mHandler.reset();
    mImageDownloader.reset();
    std::lock_guard<std::mutex> lock(mLastLoginMutex);
    mLastLoginResponse.reset();
}

int AuthenticationService::lastRequestId()
{
    return gRequestCounter.load();
}

// Copies what the request needs from the application context and this object's members at queueing
// time, so a later change to them does not reach a request already waiting. `value` is the brand
// index for a vehicle list or a notice; the other types ignore it. An unknown type gives null and
// uses up no number.
std::shared_ptr<IHttpRequest> AuthenticationService::createRequest(int type, int value)
{
    const ApplicationContext& context = ApplicationContext::getInstance();
    const std::string region = context.getRegion().code();
    std::shared_ptr<IHttpRequest> request;
    switch (type) {
    case requesttype::kGuid: {
        auto r = std::make_shared<GuidRequest>();
        r->mRegionCode = region;
        request = r;
        break;
    }
    case requesttype::kLogin:
    case requesttype::kVehicleList: {
        auto r = std::make_shared<InfoRequest>(type);
        if (type == requesttype::kLogin) {
            // User type 0 logs in without credentials: the id and password are not copied, even if
            // the context carries some.
            if (mLoginContext.userType != 0) {
                r->mLoginId = mLoginContext.id;
                r->mPassword = mLoginContext.password;
            }
            r->mBrandCode = toBrandCode(mLoginContext.brandIndex);
            r->mUserTypeCode = toUserTypeCode(mLoginContext.userType);
        } else {
            // The brand is the one passed in, not the login's, and the user type is fixed whoever
            // is logged in.
            r->mBrandCode = toBrandCode(value);
            r->mUserTypeCode = "U";
        }
        r->mRegionCode = region;
        r->mGuid = context.getGuid();
        request = r;
        break;
    }
    case requesttype::kDownloadCheck: {
        auto r = std::make_shared<DownloadCheckRequest>();
        r->mLoginId = mLoginContext.id;
        r->mBrand = mDownloadCheckInfo.brand;
        r->mDeviceName = mDownloadCheckInfo.deviceName;
        r->mCommonInfoName = mDownloadCheckInfo.commonInfoName;
        r->mModelCode = mDownloadCheckInfo.modelCode;
        r->mRegionCode = region;
        r->mGuid = context.getGuid();
        r->mOsType = context.getOsType();
        r->mOsVersion = context.getOsVersion();
        r->mUtcOffset = getUtcOffsetString();
        r->mLocalTime = getLocalTimeString(false);
        request = r;
        break;
    }
    case requesttype::kLanguage: {
        auto r = std::make_shared<LanguageRequest>();
        r->mGuid = context.getGuid();
        request = r;
        break;
    }
    case requesttype::kNotice: {
        auto r = std::make_shared<NoticeRequest>();
        r->mRegionCode = region;
        r->mLanguage = mNoticeLanguage;
        r->mBrandCode = toBrandCode(value);
        request = r;
        break;
    }
    case requesttype::kConsent: {
        auto r = std::make_shared<UserDataConsentRequest>();
        r->mLoginId = mLoginContext.id;
        r->mBrandCode = toBrandCode(mLoginContext.brandIndex);
        r->mRegionCode = region;
        r->mGuid = context.getGuid();
        r->mLocalTime = getLocalTimeString(false);
        r->mTermsAgreed = mLoginContext.termsAgreed;
        r->mConsignmentAgreed = mLoginContext.consignmentAgreed;
        request = r;
        break;
    }
    case requesttype::kRegionCheck: {
        auto r = std::make_shared<RegionCheckRequest>();
        r->mRegionCode = region;
        return r;  // takes no number
    }
    default:
        return nullptr;
    }
    // Reached by the cases that break out of the switch, so a new case must set `request` before
    // its break or this line dereferences null.
    request->setRequestId(++gRequestCounter);
    return request;
}

int AuthenticationService::queuePost(const std::shared_ptr<IHttpRequest>& request)
{
    // The lambda's copy of the shared pointer keeps the request alive until the worker has sent
    // it. The worker may be quick enough for the answer to reach the listener before the caller
    // has the returned id.
    mHandler->post([this, request] { requestPostMethod(request); }, -1);
    return request->requestId();
}

int AuthenticationService::queueGet(const std::shared_ptr<IHttpRequest>& request)
{
    mHandler->post([this, request] { requestGetMethod(request); }, -1);
    return request->requestId();
}

int AuthenticationService::requestGuid()
{
    LOG_PRINT(LOG_INFO, "queueing the GUID request");
    return queuePost(createRequest(requesttype::kGuid, 0));
}

int AuthenticationService::requestLogin(const LoginContext& context)
{
    LOG_PRINT(LOG_INFO, "queueing the login of user type %d, brand %d", context.userType, context.brandIndex);
    // Kept beyond this login: the download check takes its login id from here, the consent its id
    // and brand.
    mLoginContext = context;
    auto request = createRequest(requesttype::kLogin, 0);
    // Must be set before the request is queued. The worker compares it in fetchLoginFiles and
    // could otherwise handle the answer first and leave out the dealer's INF files.
    if (context.userType == 2)
        mDealerLoginId = request->requestId();
    const int id = queuePost(request);
    LOG_PRINT(LOG_INFO, "LoginRequest Done");
    return id;
}

int AuthenticationService::requestVehicleList(int brandIndex)
{
    LOG_PRINT(LOG_INFO, "queueing the vehicle list of brand %d", brandIndex);
    return queuePost(createRequest(requesttype::kVehicleList, brandIndex));
}

int AuthenticationService::requestDownloadCheck(const DownloadCheckInfo& info)
{
    // createRequest takes just one number besides the type, so the details travel through this
    // member and are copied into the request at once.
    mDownloadCheckInfo = info;
    return queuePost(createRequest(requesttype::kDownloadCheck, 0));
}

int AuthenticationService::requestLanguageList()
{
    LOG_PRINT(LOG_INFO, "queueing the language list request");
    return queuePost(createRequest(requesttype::kLanguage, 0));
}

int AuthenticationService::requestNotice(int brandIndex, const std::string& language)
{
    LOG_PRINT(LOG_INFO, "queueing the notice list of brand %d in %s", brandIndex, language.c_str());
    mNoticeLanguage = language;
    return queueGet(createRequest(requesttype::kNotice, brandIndex));
}

int AuthenticationService::requestToSendConsentOfUser()
{
    LOG_PRINT(LOG_INFO, "queueing the user's consent");
    const ApplicationContext& context = ApplicationContext::getInstance();
    // The agreement flags are read afresh from the application context and replace those given at
    // login; createRequest then copies them into the request.
    mLoginContext.termsAgreed = context.getTermsAgreeCheck();
    mLoginContext.consignmentAgreed = context.getConsignmentAgreeCheck();
    const int id = queuePost(createRequest(requesttype::kConsent, 0));
    LOG_PRINT(LOG_INFO, "requestToSendConsentOfUser Done");
    return id;
}

void AuthenticationService::requestToSendVCRM(const std::string& path, const std::string& name)
{
    // The upload object is built on the caller's thread, and only doRequest runs on the worker. It
    // has no request id and bypasses dispatch, so this class reports no outcome to the listener.
    auto upload = std::make_shared<VCRM>(path, name);
    mHandler->post([upload] { upload->doRequest(); }, -1);
}

void AuthenticationService::requestPostMethod(const std::shared_ptr<IHttpRequest>& request)
{
    LOG_PRINT(LOG_INFO, "posting request %d of type %d", request->requestId(), request->requestType());
    std::shared_ptr<RawResponse> raw;
    try {
        // A throw here is turned into an ErrorResponse, so that whoever waits for this id still
        // gets an onError through the usual path.
        raw = request->doPostRequest();
    } catch (const std::exception& e) {
        // A request that cannot be built (its encryption failed) is a failed transfer.
        LOG_PRINT(LOG_ERROR, "request not sent: %s", e.what());
        raw = std::make_shared<ErrorResponse>(request->requestId(), request->requestType(), apicodes::kTransferFailed);
    }
    dispatch(raw, request);
}

void AuthenticationService::requestGetMethod(const std::shared_ptr<IHttpRequest>& request)
{
    LOG_PRINT(LOG_INFO, "getting request %d of type %d", request->requestId(), request->requestType());
    dispatch(request->doGetRequest(), request);
}

void AuthenticationService::dispatch(const std::shared_ptr<RawResponse>& raw,
                                     const std::shared_ptr<IHttpRequest>& request)
{
    // Attached before the paths split, so that results and errors both carry the request they
    // belong to.
    raw->request = request;
    // Without a listener the service is being destroyed: the answer is dropped before it is parsed
    // or starts a fetch.
    if (!listener())
        return;
    // This is the transfer's status, not the server's own code. A vehicle list refused with code
    // 403 inside a 200 answer still goes to onFinish and reaches the listener with that
    // returnCode.
    if (raw->status == 200) {
        onFinish(raw);
    } else if (auto* error = dynamic_cast<ErrorResponse*>(raw.get())) {
        onError(*error);
    }
}

std::shared_ptr<IResponse> AuthenticationService::parseResponse(const RawResponse& raw)
{
    LOG_PRINT(LOG_INFO, "parsing the answer to request %d of type %d", raw.requestId, raw.requestType);
    switch (raw.requestType) {
    case requesttype::kGuid: return std::make_shared<GuidResponse>(raw.body);
    case requesttype::kLogin:
    // Both answers have the same format, and InfoResponse labels both kVehicleList. A login can
    // therefore be told only by the raw request type, which is what onFinish tests.
    case requesttype::kVehicleList: return std::make_shared<InfoResponse>(raw.body);
    case requesttype::kDownloadCheck: return std::make_shared<DownloadCheckResponse>(raw.body);
    case requesttype::kLanguage: return std::make_shared<LanguageResponse>(raw.body);
    case requesttype::kNotice: return std::make_shared<NoticeResponse>(raw.body);
    case requesttype::kConsent: return std::make_shared<UserDataConsentResponse>(raw.body);
    case requesttype::kRegionCheck: return std::make_shared<RegionCheckResponse>(raw.body);
    default: return nullptr;
    }
}

void AuthenticationService::onFinish(const std::shared_ptr<RawResponse>& raw)
{
    LOG_PRINT(LOG_INFO, "answer to request %d arrived", raw->requestId);
    std::shared_ptr<IResponse> response = parseResponse(*raw);
    if (!response)
        return;
    response->requestId = raw->requestId;
    response->request = raw->request;
    if (raw->requestType == requesttype::kLogin && listener()) {
        // The cast holds because parseResponse makes an InfoResponse for kLogin. A refused or
        // unreadable answer has no vehicles.
        const auto& vehicles = static_cast<InfoResponse&>(*response).vehicles;
        // Blocks the worker until the files are in or the budget is spent, so the listener finds
        // those fetched in time when the answer arrives. Requests queued behind the login wait as
        // well.
        fetchLoginFiles(raw->requestId, vehicles);
        // Taken after the fetch, so getLoginVehicleInfoList is not held up by it, and released at
        // the end of this block, so the listener may call that method from its onFinish without
        // deadlock. A refused login is stored too and leaves the list empty.
        std::lock_guard<std::mutex> lock(mLastLoginMutex);
        mLastLoginResponse = response;
    }
    // Asked again because the fetch may have taken seconds; the local copy makes the test and the
    // call use the same pointer.
    if (IHPlatformListener* target = listener())
        target->onFinish(response);
    if (raw->requestType == requesttype::kLogin) {
        // The answer is out: only now the names of the images it fetched
        // are made durable.
        std::shared_ptr<ImageDownloader> downloader;
        {
            std::lock_guard<std::mutex> lock(mDownloaderMutex);
            // Only the pointer is copied under the lock, so the destructor does not have to wait
            // for the mutex while syncFolders runs.
            downloader = mImageDownloader;
        }
        if (downloader)
            downloader->syncFolders();
    }
}

std::shared_ptr<ImageDownloader> AuthenticationService::newDownloader(const std::string& folder, bool overwrite,
                                                                     std::int64_t maxFileBytes)
{
    ImageDownloadLimits limits = mLimits.transfer;
    limits.maxFileBytes = maxFileBytes;
    auto downloader = std::make_shared<ImageDownloader>(folder, overwrite, limits);
    // Stored first, then the listener is tested; the destructor does the reverse, clearing the
    // listener and then looking at the stored downloader. Whichever side takes the mutex first,
    // the new downloader is stopped.
    std::lock_guard<std::mutex> lock(mDownloaderMutex);
    mImageDownloader = downloader;
    if (!listener())
        downloader->stop();  // the service is going away
    return downloader;
}

void AuthenticationService::fetchLoginFiles(int requestId, const std::vector<VehicleInfo>& vehicles)
{
    // One deadline covers both batches: with the default 8000 ms, INF files that take 5000 ms
    // leave 3000 ms for the images.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(mLimits.budgetMs);
    std::shared_ptr<ImageDownloader> downloader;
    // Captures the variable by reference, so the same lambda fills the image batch once
    // `downloader` is reassigned. It must not add a file before a batch has been assigned.
    auto addIfNamed = [&downloader](const std::string& url, const std::string& name) {
        // Unsafe names were cleared by the parser together with their URL.
        if (!url.empty() && !name.empty())
            downloader->add({url, name, std::string()});
    };
    if (requestId == mDealerLoginId) {
        downloader = newDownloader(FileUtils::infsPath(), true, inflimits::kMaxDescriptionBytes);
        for (const auto& v : vehicles) {
            // The parser fills either the common name or the first and second names. If it cleared
            // an unsafe common name, the other branch runs with empty names and adds nothing.
            if (!v.commonInfoName.empty()) {
                addIfNamed(v.infUrl, v.commonInfoName);
            } else {
                addIfNamed(v.firstInfUrl, v.firstInfName);
                addIfNamed(v.secondInfUrl, v.secondInfName);
            }
        }
        if (!downloader->waitUntil(deadline))
            LOG_PRINT(LOG_ERROR, "INF files not fetched in time: %s",
                     downloader->failedUrls().c_str());
    }
    // Takes the place of the INF batch as the one the destructor stops and onFinish syncs.
    downloader = newDownloader(FileUtils::vehicleImagesPath(), false, kMaxImageBytes);
    const bool korea = ApplicationContext::getInstance().isKoreaRegion();
    for (const auto& v : vehicles) {
        addIfNamed(v.platformImageUrl, v.platformImageName);
        if (korea)
            addIfNamed(v.deviceImageUrl, v.deviceImageName);
        else
            addIfNamed(v.mapImageUrl, v.mapImageName);
    }
    downloader->waitUntil(deadline);
    if (downloader->hasFailedUrls()) {
        // Sent under id 0 and a type of its own because the login itself has not failed; its
        // answer follows after this report. INF files that were late are only logged.
        ErrorResponse report(0, requesttype::kImageReport, apicodes::kImagesFailed, downloader->failedUrls());
        if (IHPlatformListener* target = listener())
            target->onError(report);
    }
}

// Blocks the calling thread for the transfer and touches neither the listener nor the request
// counter. The region sent is fixed, whatever the application context holds.
std::string AuthenticationService::getCurrentRegionSync()
{
    RegionCheckRequest request;
    request.mRegionCode = "KR";
    std::shared_ptr<RawResponse> raw;
    try {
        raw = request.doPostRequest();
    } catch (const std::exception& e) {
        LOG_PRINT(LOG_ERROR, "request not sent: %s", e.what());
        return std::string();
    }
    if (raw->status != 200) {
        LOG_PRINT(LOG_INFO, "getCurrentRegionSync Error: %d", raw->status);
        return std::string();
    }
    RegionCheckResponse response(raw->body);
    // A second check is needed: the raw status says that an answer came, this code what the server
    // or the parser made of it.
    if (response.returnCode != 200) {
        LOG_PRINT(LOG_INFO, "getCurrentRegionSync Error: %d",
                 response.returnCode);
        return std::string();
    }
    LOG_PRINT(LOG_INFO, "requested region: %s", response.region.c_str());
    return response.region.empty() ? std::string("blank") : response.region;
}

void AuthenticationService::getLoginVehicleInfoList(std::vector<VehicleInfo>& list)
{
    std::lock_guard<std::mutex> lock(mLastLoginMutex);
    // Before the first login answer the pointer is null, the cast gives null, and the caller's old
    // entries are cleared. Otherwise the caller gets a copy, which it can use without the lock.
    if (auto* info = dynamic_cast<InfoResponse*>(mLastLoginResponse.get()))
        list = info->vehicles;
    else
        list.clear();
}

void AuthenticationService::onError(ErrorResponse& error)
{
    LOG_PRINT(LOG_INFO, "request %d of type %d failed with %d", error.requestId, error.requestType, error.status);
    if (IHPlatformListener* target = listener())
        target->onError(error);
}
