#pragma once
// The requests of the update server's API. Each fixes its request type,
// path and body; the authentication service fills the fields. Body values
// are JSON strings under the keys "D1" to "D12"; login ids and passwords
// travel encrypted (type 2).
#include "server/api/IHttpRequest.h"

// Request type numbers (type 5 has no request; 9 marks the failed-image
// report).
namespace requesttype {
constexpr int kGuid = 0;
constexpr int kLogin = 1;
constexpr int kVehicleList = 2;
constexpr int kDownloadCheck = 3;
constexpr int kLanguage = 4;
constexpr int kNotice = 6;
constexpr int kConsent = 7;
constexpr int kRegionCheck = 8;
constexpr int kImageReport = 9;
} // namespace requesttype

// Type 0, "/api/GetGUIDV2": {"D1": region}.
class GuidRequest : public IHttpRequest {
public:
    GuidRequest() : IHttpRequest(requesttype::kGuid) {}
    void makePostParams() override;
    std::string getPath() override;

    std::string mRegionCode;
};

// Type 8, "/api/chkRegionV2": {"D1": region}.
class RegionCheckRequest : public IHttpRequest {
public:
    RegionCheckRequest() : IHttpRequest(requesttype::kRegionCheck) {}
    void makePostParams() override;
    std::string getPath() override;

    std::string mRegionCode;
};

// Types 1 (login) and 2 (vehicle list), "/api/ChkRegistV2".
class InfoRequest : public IHttpRequest {
public:
    explicit InfoRequest(int requestType) : IHttpRequest(requestType) {}
    void makePostParams() override;
    std::string getPath() override;

    std::string mLoginId;
    std::string mBrandCode;
    std::string mPassword;
    std::string mRegionCode;
    std::string mGuid;
    std::string mUserTypeCode;
};

// Type 3, "/api/ChkDownV2".
class DownloadCheckRequest : public IHttpRequest {
public:
    DownloadCheckRequest() : IHttpRequest(requesttype::kDownloadCheck) {}
    void makePostParams() override;
    std::string getPath() override;

    std::string mLoginId;
    std::string mBrand;
    std::string mDeviceName;
    std::string mCommonInfoName;
    std::string mModelCode;
    std::string mRegionCode;
    std::string mGuid;
    std::string mOsType;
    std::string mOsVersion;
    std::string mUtcOffset;
    std::string mLocalTime;
};

// Type 4, "/api/GetLanguageV2": {"D1": GUID}.
class LanguageRequest : public IHttpRequest {
public:
    LanguageRequest() : IHttpRequest(requesttype::kLanguage) {}
    void makePostParams() override;
    std::string getPath() override;

    std::string mGuid;
};

// Type 6, GET "/api/" region "/" brand "/" language "/GetNotice"; no body.
class NoticeRequest : public IHttpRequest {
public:
    NoticeRequest() : IHttpRequest(requesttype::kNotice) {}
    std::string getPath() override;

    std::string mRegionCode;
    std::string mLanguage;
    std::string mBrandCode;
};

// Type 7, "/api/chkPrivateV2".
class UserDataConsentRequest : public IHttpRequest {
public:
    UserDataConsentRequest() : IHttpRequest(requesttype::kConsent) {}
    void makePostParams() override;
    std::string getPath() override;

    std::string mLoginId;
    std::string mBrandCode;
    std::string mRegionCode;
    std::string mGuid;
    std::string mLocalTime;
    bool mTermsAgreed = false;
    bool mConsignmentAgreed = false;
};
