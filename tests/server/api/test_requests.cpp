// What each request of the server API puts on the wire.
#include "server/api/ServerRequests.h"

#include "foundation/ApplicationContext.h"
#include "foundation/Deployment.h"
#include "foundation/crypto/aesutils.h"

#include <gtest/gtest.h>

namespace {

// AES-256 needs a key of 32 bytes and CBC a start block of 16. decrypt2 reads exactly that many
// characters, so the lengths of these two texts must not change.
const char* kKey = "0123456789abcdef0123456789abcdef";
const char* kIv = "fedcba9876543210";

// Undoes what a request does to a secret field: base64 first, then AES-256-CBC. It uses the same
// key and start block that SetUp stores in the deployment values, so a readable result shows that
// the request took them from there.
std::string decrypt2(const std::string& text)
{
    const aesutils::Bytes plain = aesutils::decryptAes256Cbc(aesutils::base64Decode(text),
                                                             aesutils::Bytes(kKey, kKey + 32), aesutils::Bytes(kIv, kIv + 16));
    return std::string(plain.begin(), plain.end());
}

class RequestTest : public ::testing::Test {
protected:
    void SetUp() override { deployment::setValues({{"AesType2Key", kKey}, {"AesType2Iv", kIv}}); }
};

TEST_F(RequestTest, GuidAndRegionBodies)
{
    GuidRequest guid;
    guid.mRegionCode = "KR";
    // The fields are set first, as makePostParams builds the body from them.
    guid.makePostParams();
    EXPECT_EQ(guid.serializedBody(), R"({"D1":"KR"})");
    EXPECT_EQ(guid.getPath(), "/api/GetGUIDV2");
    EXPECT_EQ(guid.requestType(), 0);

    RegionCheckRequest region;
    region.mRegionCode = "KR";
    region.makePostParams();
    EXPECT_EQ(region.serializedBody(), R"({"D1":"KR"})");
    EXPECT_EQ(region.getPath(), "/api/chkRegionV2");
    EXPECT_EQ(region.requestType(), 8);
}

TEST_F(RequestTest, LanguageBody)
{
    LanguageRequest request;
    request.mGuid = "KR00000001";
    request.makePostParams();
    EXPECT_EQ(request.serializedBody(), R"({"D1":"KR00000001"})");
    EXPECT_EQ(request.getPath(), "/api/GetLanguageV2");
    EXPECT_EQ(request.requestType(), 4);
}

TEST_F(RequestTest, LoginBodyEncryptsIdAndPassword)
{
    InfoRequest request(1);
    request.mLoginId = "lm.driver";
    request.mBrandCode = "LM";
    request.mPassword = "secret pass";
    request.mRegionCode = "KR";
    request.mGuid = "KR1";
    request.mUserTypeCode = "D";
    request.makePostParams();
    const nlohmann::json& body = request.body();
    EXPECT_EQ(decrypt2(body["D1"]), "lm.driver");
    EXPECT_EQ(decrypt2(body["D3"]), "secret pass");
    // The two encrypted fields are put in as the request made them, since they were checked by
    // decryption above. The rest of the text is fixed, so this line checks the order of the keys
    // and the plain fields.
    const std::string expected = std::string(R"({"D1":")") + body["D1"].get<std::string>() + R"(","D2":"LM","D3":")"
                                 + body["D3"].get<std::string>() + R"(","D4":"KR","D5":"KR1","D6":"D"})";
    EXPECT_EQ(request.serializedBody(), expected);
    EXPECT_EQ(request.getPath(), "/api/ChkRegistV2");
}

TEST_F(RequestTest, GuestVehicleListSendsNoCredentials)
{
    InfoRequest request(2);
    request.mBrandCode = "PV";
    request.mRegionCode = "EU";
    request.mGuid = "EU9";
    request.mUserTypeCode = "U";
    request.makePostParams();
    // For a guest, id and password are sent as plain empty texts. The download check below
    // differs: it encrypts even an empty id.
    EXPECT_EQ(request.serializedBody(), R"({"D1":"","D2":"PV","D3":"","D4":"EU","D5":"EU9","D6":"U"})");
    EXPECT_EQ(request.requestType(), 2);
}

TEST_F(RequestTest, DownloadCheckBodyKeysInSortedOrder)
{
    DownloadCheckRequest request;
    request.mBrand = "LUSTREM";
    request.mDeviceName = "Navi 8";
    request.mCommonInfoName = "LM_ASTER_NAV.inf";
    request.mModelCode = "LA8";
    request.mRegionCode = "KR";
    request.mGuid = "KR1";
    request.mOsType = "win";
    request.mOsVersion = "12";
    request.mUtcOffset = "UTC+9";
    request.mLocalTime = "20240301120000";
    request.makePostParams();
    const std::string d1 = request.body()["D1"];
    // Without a logged-in user D1 is the encryption of the empty text.
    EXPECT_EQ(d1.size(), 24u);
    EXPECT_EQ(decrypt2(d1), "");
    // Keys are sorted as text and not by number, so D10, D11 and D12 stand between D1 and D2.
    EXPECT_EQ(request.serializedBody(),
              R"({"D1":")" + d1 + R"(","D10":"12","D11":"UTC+9","D12":"20240301120000","D2":"LUSTREM","D3":"Navi 8",)"
                  R"("D4":"LM_ASTER_NAV.inf","D5":"M","D6":"LA8","D7":"KR","D8":"KR1","D9":"win"})");
    EXPECT_EQ(request.getPath(), "/api/ChkDownV2");
}

TEST_F(RequestTest, ConsentBody)
{
    UserDataConsentRequest request;
    request.mLoginId = "zo.driver";
    request.mBrandCode = "ZO";
    request.mRegionCode = "KR";
    request.mGuid = "KR1";
    request.mLocalTime = "20240301120000";
    request.makePostParams();
    const std::string d1 = request.body()["D1"];
    EXPECT_EQ(decrypt2(d1), "zo.driver");
    // Without any agreement set, D6 and D7 are both "N".
    EXPECT_EQ(request.serializedBody(),
              R"({"D1":")" + d1 + R"(","D2":"ZO","D3":"KR","D4":"KR1","D5":"Y","D6":"N","D7":"N","D8":"20240301120000"})");
    request.mTermsAgreed = true;
    // The body is built again after the flag changed. Only D6 turns to "Y"; agreeing to the terms
    // must not change D7.
    request.makePostParams();
    EXPECT_EQ(request.body()["D6"], "Y");
    EXPECT_EQ(request.body()["D7"], "N");
    EXPECT_EQ(request.getPath(), "/api/chkPrivateV2");
}

TEST_F(RequestTest, NoticePathHasNoBody)
{
    NoticeRequest request;
    request.mRegionCode = "KR";
    request.mBrandCode = "LM";
    request.mLanguage = "ko_KR";
    EXPECT_EQ(request.getPath(), "/api/KR/LM/ko_KR/GetNotice");
    request.mBrandCode = "";
    // An empty brand leaves its place in the path empty, which gives two slashes in a row, so
    // language and name keep their positions.
    EXPECT_EQ(request.getPath(), "/api/KR//ko_KR/GetNotice");
    // All values of this request travel in the path, and the body stays an empty object.
    EXPECT_EQ(request.serializedBody(), "{}");
    EXPECT_EQ(request.requestType(), 6);
}

TEST_F(RequestTest, HostFollowsTheRegion)
{
    deployment::setValues({{"ServerOrigin", "https://main.test"}, {"ServerOriginEU", "https://eu.test"}});
    GuidRequest request;
    auto& context = ApplicationContext::getInstance();
    // EU, RU and TR go to the European host; other regions, shown by KR, US and the empty one, go
    // to the main host.
    for (const auto& [region, host] : std::vector<std::pair<std::string, std::string>>{
             {"KR", "https://main.test"}, {"EU", "https://eu.test"}, {"RU", "https://eu.test"},
             {"TR", "https://eu.test"}, {"US", "https://main.test"}, {"", "https://main.test"}}) {
        context.setRegion(region);
        // The same request object is asked each time, so the host must follow the current region
        // of the context and not the one at construction.
        EXPECT_EQ(request.getHost(), host) << region;
    }
    // The context is shared with other tests, so the region does not stay at the last value of the
    // loop.
    context.setRegion("");
}

} // namespace
