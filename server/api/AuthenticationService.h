#pragma once
// The service through which the program talks to the update server's API:
// it numbers and builds the requests, sends them one after the other on
// its own worker, parses each answer and hands it to its listener (the
// platform facade). After a login answer it fetches the vehicles' images,
// and for a dealer their INF files. The vehicle-data upload runs on the
// same worker.
#include "foundation/Handler.h"
#include "events/IHPlatformListener.h"
#include "server/api/LoginContext.h"
#include "server/api/VehicleInfo.h"
#include "server/images/ImageDownloader.h"

#include <atomic>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

class IHttpRequest;
struct RawResponse;

// Limits of the files fetched after a login answer; the defaults are those
// of the product, tests shorten them.
struct LoginFileLimits {
    // Each file's transfer; the size cap is the batch's own (that of an
    // image, or of an INF description).
    ImageDownloadLimits transfer;
    // The whole of one login's fetch (a dealer's INF files, then the
    // images): the answer waits no longer. Files not fetched by then are
    // reported as failed images and fetched again at the next login.
    long budgetMs = 8000;
};

class AuthenticationService : public IHPlatformListener {
public:
    // `listener` is the owner (the platform facade); it receives every answer.
    explicit AuthenticationService(IHPlatformListener* listener, LoginFileLimits limits = {});
    ~AuthenticationService();

    AuthenticationService(const AuthenticationService&) = delete;
    AuthenticationService& operator=(const AuthenticationService&) = delete;

    // Each queues one transfer and returns its request id at once.
    int requestGuid();
    int requestLogin(const LoginContext& context);
    int requestVehicleList(int brandIndex);
    int requestDownloadCheck(const DownloadCheckInfo& info);
    int requestLanguageList();
    int requestNotice(int brandIndex, const std::string& language);
    int requestToSendConsentOfUser();
    // Reads the file now and queues its upload.
    void requestToSendVCRM(const std::string& path, const std::string& name);

    // The region the server places this network in, asked on the caller's
    // thread: the region, "blank" when the server names none, "" on failure.
    std::string getCurrentRegionSync();
    // The vehicles of the last login answer (empty before the first).
    void getLoginVehicleInfoList(std::vector<VehicleInfo>& list);

    void onError(ErrorResponse& error) override;

    // The request counter's next number is one above the last handed out.
    static int lastRequestId();

private:
    std::shared_ptr<IHttpRequest> createRequest(int type, int value);
    int queuePost(const std::shared_ptr<IHttpRequest>& request);
    int queueGet(const std::shared_ptr<IHttpRequest>& request);
    void requestPostMethod(const std::shared_ptr<IHttpRequest>& request);
    void requestGetMethod(const std::shared_ptr<IHttpRequest>& request);
    void dispatch(const std::shared_ptr<RawResponse>& raw, const std::shared_ptr<IHttpRequest>& request);
    void onFinish(const std::shared_ptr<RawResponse>& raw);
    std::shared_ptr<IResponse> parseResponse(const RawResponse& raw);
    void fetchLoginFiles(int requestId, const std::vector<VehicleInfo>& vehicles);
    // The batch's transfers have the service's limits, their files the cap
    // of what they hold (images, INF descriptions).
    std::shared_ptr<ImageDownloader> newDownloader(const std::string& folder, bool overwrite,
                                                   std::int64_t maxFileBytes);
    IHPlatformListener* listener() const { return mListener.load(); }

    std::atomic<IHPlatformListener*> mListener;
    LoginContext mLoginContext;
    std::string mNoticeLanguage;
    DownloadCheckInfo mDownloadCheckInfo;
    mutable std::mutex mLastLoginMutex;
    std::shared_ptr<IResponse> mLastLoginResponse;
    std::mutex mDownloaderMutex;
    std::shared_ptr<ImageDownloader> mImageDownloader;  // replaced on the worker, stopped by the destructor
    std::atomic<int> mDealerLoginId{0};
    const LoginFileLimits mLimits;
    std::unique_ptr<Handler> mHandler;
};
