// The authentication service against the local update server over
// verified TLS, observed through its own listener.
#include "server/api/AuthenticationService.h"

#include "foundation/ApplicationContext.h"
#include "foundation/fileutils/FileUtils.h"
#include "server/api/InfoResponse.h"
#include "server/api/ServerResponses.h"
#include "server/api/TimeStrings.h"
#include "testsupport/LocalServer.h"

#include <condition_variable>
#include <mutex>

using testsupport::LocalServerTest;

namespace {

// Records what the service reports.
class RecordingListener : public IHPlatformListener {
public:
    // The test may be reading the lists while the service reports, hence the lock. Storing the
    // shared pointer keeps the answer alive after this call returns.
    void onFinish(std::shared_ptr<IResponse> response) override
    {
        std::lock_guard<std::mutex> lock(mMutex);
        mFinished.push_back(response);
        mChanged.notify_all();
    }
    // The error comes by reference, so a copy is stored that outlives the call.
    void onError(ErrorResponse& error) override
    {
        std::lock_guard<std::mutex> lock(mMutex);
        mErrors.push_back(error);
        mChanged.notify_all();
    }
    // Waits until `count` events (answers and errors) arrived.
    // A login answer arrives only after its images (and a dealer's INF
    // files) are fetched: a loaded machine needs time for that.
    bool waitFor(size_t count, int timeoutMs = 15000)
    {
        // The condition is tested before the first sleep, so events that came before this call
        // count too, and a stray wake-up just goes on waiting. The result is false when the time
        // runs out with fewer than `count` events.
        std::unique_lock<std::mutex> lock(mMutex);
        return mChanged.wait_for(lock, std::chrono::milliseconds(timeoutMs),
                                 [&] { return mFinished.size() + mErrors.size() >= count; });
    }
    // Hands out a copy, so the caller can go through it without the lock while more answers
    // arrive. The copied pointers still share the same response objects.
    std::vector<std::shared_ptr<IResponse>> finished()
    {
        std::lock_guard<std::mutex> lock(mMutex);
        return mFinished;
    }
    std::vector<ErrorResponse> errors()
    {
        std::lock_guard<std::mutex> lock(mMutex);
        return mErrors;
    }

private:
    // Guards both lists below; waitFor also sleeps on it through mChanged.
    std::mutex mMutex;
    std::condition_variable mChanged;
    // Kept in order of arrival and not emptied between requests. A test with several requests
    // therefore has to wait for a running total, not for one event each time.
    std::vector<std::shared_ptr<IResponse>> mFinished;
    std::vector<ErrorResponse> mErrors;
};

// Gives each test a service for region KR that reports to mListener, with the image and INF
// folders emptied first.
class AuthServiceTest : public LocalServerTest {
protected:
    void SetUp() override
    {
        LocalServerTest::SetUp();
        // The context is shared by the whole process. Setting region, GUID and agreements here
        // undoes what an earlier test changed, such as the regions RU and TR used further down.
        auto& context = ApplicationContext::getInstance();
        context.setRegion("KR");
        context.addGuid("KR", "KR00000001test");
        context.setTermsAgreeCheck(true);
        context.setConsignmentAgreeCheck(false);
        // Each test starts without the files an earlier login fetched.
        FileUtils::removeDirRecursive(QString::fromStdString(FileUtils::infsPath()));
        FileUtils::removeDirRecursive(QString::fromStdString(FileUtils::vehicleImagesPath()));
        // A budget no loaded machine exhausts on the sample's small files.
        LoginFileLimits limits;
        // 60 seconds is longer than the default wait of 15 seconds in waitFor, so a stuck fetch
        // shows up as a failed wait and not as a login answer with missing images.
        limits.budgetMs = 60000;
        mService = std::make_unique<AuthenticationService>(&mListener, limits);
    }
    void TearDown() override
    {
        // The service was given a plain pointer to mListener and talks to the server, so it has to
        // go before either of them does.
        mService.reset();
        LocalServerTest::TearDown();
    }

    // Returns the only answer of the test as a T, or nullptr if none came or it has another type.
    // The pointer stays valid because mListener keeps the answer. It expects one answer and no
    // error since the start of the test, so it does not fit after a second request. The checks
    // here do not stop the test, so the caller must test for nullptr before using the result.
    template <typename T>
    T* single()
    {
        EXPECT_TRUE(mListener.waitFor(1));
        auto finished = mListener.finished();
        EXPECT_EQ(finished.size(), 1u);
        EXPECT_TRUE(mListener.errors().empty());
        return finished.empty() ? nullptr : dynamic_cast<T*>(finished[0].get());
    }

    // Declared before mService because members are destroyed in reverse order: the listener has to
    // outlive the service that reports to it.
    RecordingListener mListener;
    std::unique_ptr<AuthenticationService> mService;
};

TEST_F(AuthServiceTest, GuidArrivesWithItsRequestId)
{
    // The counter is shared by all services and goes on from test to test, so the id is compared
    // with the value before the call and not with a fixed number.
    const int before = AuthenticationService::lastRequestId();
    const int id = mService->requestGuid();
    EXPECT_EQ(id, before + 1);
    auto* guid = single<GuidResponse>();
    ASSERT_NE(guid, nullptr);
    EXPECT_EQ(guid->requestId, id);
    EXPECT_NE(guid->request, nullptr);
    EXPECT_EQ(guid->region, "KR");
    // rfind with start position 0 can match only at the beginning, so this tests that the GUID
    // starts with the region.
    EXPECT_EQ(guid->guid.rfind("KR", 0), 0u);
    const auto seen = server().waitForRequests("/api/GetGUIDV2", 1);
    ASSERT_EQ(seen.size(), 1u);
    // The raw text is compared, so extra spaces or fields in the body would fail the test too.
    EXPECT_EQ(seen[0]["rawBody"], R"({"D1":"KR"})");
}

TEST_F(AuthServiceTest, MemberLoginDeliversTheVehicleListAndImages)
{
    LoginContext login;
    login.id = "lm.driver";
    login.password = "sample-pass-lm";
    login.brandIndex = 2;  // LM
    login.userType = 1;
    const int id = mService->requestLogin(login);
    auto* info = single<InfoResponse>();
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(info->requestId, id);
    EXPECT_EQ(info->returnCode, 200);
    ASSERT_EQ(info->vehicles.size(), 2u);
    EXPECT_EQ(info->vehicles[0].userText, "lm.driver");
    EXPECT_EQ(info->vehicles[0].commonInfoName, "LM_ASTER_NAV.inf");
    EXPECT_EQ(info->vehicles[0].infUrl, server().origin() + "/inf/LM_ASTER_NAV.inf");

    // The server saw the id decrypted and the password only as present.
    const auto seen = server().waitForRequests("/api/ChkRegistV2", 1);
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0]["body"]["D1"], "lm.driver");
    EXPECT_EQ(seen[0]["body"]["D3"], "<password>");
    EXPECT_EQ(seen[0]["body"]["D6"], "U");

    // Korean region: platform and device images, no map images.
    const std::string images = FileUtils::vehicleImagesPath();
    EXPECT_TRUE(FileUtils::exists((images + "gen5w.png").c_str()));
    EXPECT_TRUE(FileUtils::exists((images + "lm_aster_navi8.png").c_str()));
    EXPECT_FALSE(FileUtils::exists((images + "gen5w_map.png").c_str()));
    // A member login fetches no INF files.
    EXPECT_FALSE(FileUtils::exists((FileUtils::infsPath() + "LM_ASTER_NAV.inf").c_str()));

    // The service keeps the vehicles of the login itself, so they can be fetched later without the
    // answer object.
    std::vector<VehicleInfo> list;
    mService->getLoginVehicleInfoList(list);
    EXPECT_EQ(list.size(), 2u);
}

TEST_F(AuthServiceTest, DealerLoginFetchesTheInfFiles)
{
    LoginContext login;
    login.id = "lm.dealer";
    login.password = "sample-pass-dealer";
    login.brandIndex = 2;
    // User type 2 is what brings in the INF files: the member login above uses the same brand with
    // type 1 and leaves none behind. SetUp emptied the folder, so the files found below come from
    // this login.
    login.userType = 2;
    mService->requestLogin(login);
    auto* info = single<InfoResponse>();
    ASSERT_NE(info, nullptr);
    ASSERT_EQ(info->returnCode, 200);
    const std::string infs = FileUtils::infsPath();
    EXPECT_TRUE(FileUtils::exists((infs + "LM_ASTER_NAV.inf").c_str()));
    EXPECT_TRUE(FileUtils::exists((infs + "LM_CORVO_NAV.inf").c_str()));
    EXPECT_TRUE(FileUtils::exists((infs + "LM_CORVO_DATA.inf").c_str()));
    // Looks inside the file as well, since an empty or wrong file would pass the existence checks
    // above. ROOT_URL has to name the origin of the local server.
    EXPECT_NE(FileUtils::readFile((infs + "LM_ASTER_NAV.inf").c_str()).find("ROOT_URL=" + server().origin()),
              std::string::npos);
}

TEST_F(AuthServiceTest, SlowImageHostHoldsTheLoginAnswerOnlyForItsBudget)
{
    // No image ever comes: without a budget the answer waits for minutes
    // of time-outs and retries.
    server().setFault({{"path", "/img/"}, {"hang", true}});
    LoginFileLimits limits;
    // Replaces the fixture's service, which has sent nothing yet, by one that gives up on missing
    // files after 2 seconds.
    limits.budgetMs = 2000;
    mService = std::make_unique<AuthenticationService>(&mListener, limits);
    LoginContext login;
    login.id = "lm.driver";
    login.password = "sample-pass-lm";
    login.brandIndex = 2;
    login.userType = 1;
    const int id = mService->requestLogin(login);
    // Two events are due for one login: a single error for the images and then the answer. The
    // wait of 40 seconds is far above the budget but below the minutes that unlimited retries
    // would take.
    ASSERT_TRUE(mListener.waitFor(2, 40000));

    // The images still missing are reported first, then the answer goes out.
    const auto errors = mListener.errors();
    // One error stands for all missing images together, not one for each image.
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0].status, 900);
    EXPECT_EQ(errors[0].requestType, 9);
    const auto finished = mListener.finished();
    ASSERT_EQ(finished.size(), 1u);
    EXPECT_EQ(finished[0]->requestId, id);
    auto* info = dynamic_cast<InfoResponse*>(finished[0].get());
    ASSERT_NE(info, nullptr);
    const std::string images = FileUtils::vehicleImagesPath();
    for (const auto& v : info->vehicles) {
        // Pairs each address with its local file name, so that both images of a vehicle go through
        // the same two checks.
        for (const auto& image : {std::make_pair(v.platformImageUrl, v.platformImageName),
                                  std::make_pair(v.deviceImageUrl, v.deviceImageName)}) {
            SCOPED_TRACE(image.second);
            // The error body lists the addresses, each closed by a semicolon. Searching with the
            // semicolon keeps an address from matching the mere beginning of a longer one.
            EXPECT_NE(errors[0].body.find(image.first + ";"), std::string::npos) << errors[0].body;
            EXPECT_FALSE(FileUtils::exists((images + image.second).c_str()));  // no partial file kept
        }
    }

    // The next login fetches them.
    server().clearFault();
    mService->requestLogin(login);
    // Three events in total: the error and the answer of the first login plus the new answer. The
    // error count must therefore still be 1.
    ASSERT_TRUE(mListener.waitFor(3, 40000));
    EXPECT_EQ(mListener.errors().size(), 1u);
    // `info` still points to the first answer, which the listener keeps. The same login names the
    // same images, so its list serves for this check too.
    for (const auto& v : info->vehicles) {
        EXPECT_TRUE(FileUtils::exists((images + v.platformImageName).c_str()));
        EXPECT_TRUE(FileUtils::exists((images + v.deviceImageName).c_str()));
    }
}

TEST_F(AuthServiceTest, WrongPasswordIsTheServersRefusal)
{
    LoginContext login;
    login.id = "lm.driver";
    login.password = "wrong";
    login.brandIndex = 2;
    login.userType = 1;
    // A refusal is a regular answer with return code 400 that goes to onFinish; single() also
    // checks that onError was not called.
    mService->requestLogin(login);
    auto* info = single<InfoResponse>();
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(info->returnCode, 400);
    EXPECT_TRUE(info->vehicles.empty());
}

TEST_F(AuthServiceTest, GuestVehicleListOfTheGivenBrand)
{
    mService->requestVehicleList(1);  // ZO
    auto* info = single<InfoResponse>();
    ASSERT_NE(info, nullptr);
    ASSERT_EQ(info->vehicles.size(), 1u);
    EXPECT_EQ(info->vehicles[0].userText, "guest");
    EXPECT_EQ(info->vehicles[0].brand, "ZOL");
    const auto seen = server().waitForRequests("/api/ChkRegistV2", 1);
    ASSERT_EQ(seen.size(), 1u);
    // A guest sends empty texts for id and password. Brand index 1 becomes "ZO" in the request,
    // while the vehicle in the answer carries the brand "ZOL".
    const nlohmann::json expected = {{"D1", ""}, {"D2", "ZO"}, {"D3", ""}, {"D4", "KR"}, {"D5", "KR00000001test"}, {"D6", "U"}};
    EXPECT_EQ(seen[0]["body"], expected);
    // dump() writes the shortest form without spaces, so equal sizes mean that nothing was added
    // around or between the fields.
    EXPECT_EQ(seen[0]["bodySize"], expected.dump().size());
}

TEST_F(AuthServiceTest, DownloadCheckLanguagesNoticesAndConsent)
{
    // Four requests go out without waiting in between. The casts below expect the answers in the
    // order of the calls, so this test also fails if a later request overtakes an earlier one.
    mService->requestDownloadCheck({"LUSTREM", "Navi 8", "LM_ASTER_NAV.inf", "LA8"});
    mService->requestLanguageList();
    mService->requestNotice(2, "ko_KR");
    mService->requestToSendConsentOfUser();
    ASSERT_TRUE(mListener.waitFor(4));
    const auto finished = mListener.finished();
    ASSERT_EQ(finished.size(), 4u);
    EXPECT_TRUE(mListener.errors().empty());
    auto* check = dynamic_cast<DownloadCheckResponse*>(finished[0].get());
    auto* languages = dynamic_cast<LanguageResponse*>(finished[1].get());
    auto* notices = dynamic_cast<NoticeResponse*>(finished[2].get());
    auto* consent = dynamic_cast<UserDataConsentResponse*>(finished[3].get());
    // A cast gives nullptr when an answer has another type than its place in the list calls for,
    // so this line checks the order before the pointers are used.
    ASSERT_TRUE(check && languages && notices && consent);
    EXPECT_EQ(check->returnCode, 200);
    EXPECT_EQ(languages->languages.size(), 4u);
    ASSERT_EQ(notices->notices.size(), 2u);
    EXPECT_EQ(notices->notices[0].title, "Map update 2024 spring");
    EXPECT_EQ(consent->returnCode, 200);

    const auto checks = server().waitForRequests("/api/ChkDownV2", 1);
    ASSERT_EQ(checks.size(), 1u);
    EXPECT_EQ(checks[0]["body"]["D1"], "");
    EXPECT_EQ(checks[0]["body"]["D4"], "LM_ASTER_NAV.inf");
    EXPECT_EQ(checks[0]["body"]["D5"], "M");
    EXPECT_EQ(checks[0]["body"]["D11"].get<std::string>().rfind("UTC", 0), 0u);
    // The local time has 14 digits, in the form 20240301120000.
    EXPECT_EQ(checks[0]["body"]["D12"].get<std::string>().size(), 14u);
    EXPECT_EQ(server().waitForRequests("/api/KR/LM/ko_KR/GetNotice", 1).size(), 1u);
    const auto consents = server().waitForRequests("/api/chkPrivateV2", 1);
    ASSERT_EQ(consents.size(), 1u);
    // D6 is "Y" because SetUp agreed to the terms.
    EXPECT_EQ(consents[0]["body"]["D6"], "Y");
    EXPECT_EQ(consents[0]["body"]["D7"], "N");
}

TEST_F(AuthServiceTest, NonOkAnswerGoesToOnErrorOnly)
{
    server().setFault({{"status", 500}, {"path", "/api/GetGUIDV2"}});
    const int id = mService->requestGuid();
    ASSERT_TRUE(mListener.waitFor(1));
    EXPECT_TRUE(mListener.finished().empty());
    const auto errors = mListener.errors();
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0].status, apicodes::kWrongAnswer); // the server answered, wrongly
    EXPECT_EQ(errors[0].requestId, id);
    // Type 0 is the request type of a GUID request, so the listener can tell what failed even
    // without looking at the request.
    EXPECT_EQ(errors[0].requestType, 0);
    EXPECT_NE(errors[0].request, nullptr);
    EXPECT_TRUE(errors[0].body.empty());
}

TEST_F(AuthServiceTest, AnAnswerPastItsCapIsAFailedTransfer)
{
    // A GUID or a notice list of 2 GiB, announced or only sent.
    struct Case {
        const char* name;
        const char* path;
        bool chunked;
    };
    const Case cases[] = {
        {"GUID, announced", "/api/GetGUIDV2", false},
        {"GUID, sent", "/api/GetGUIDV2", true},
        {"notices, announced", "/api/KR/LM/ko_KR/GetNotice", false},
        {"notices, sent", "/api/KR/LM/ko_KR/GetNotice", true},
    };
    size_t events = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // 2LL << 30 is 2147483648, one more than a 32-bit signed number can hold, so the shift
        // needs the wider type. hugeChunked chooses whether the size is announced up front or
        // shows only while the data arrives.
        server().setFault({{"path", c.path}, {"hugeBytes", 2LL << 30}, {"hugeChunked", c.chunked}});
        const int id = std::string(c.path) == "/api/GetGUIDV2" ? mService->requestGuid()
                                                                : mService->requestNotice(2, "ko_KR");
        // The listener keeps the errors of the earlier cases, so the total to wait for grows by
        // one each round, and errors.back() belongs to the current case.
        ASSERT_TRUE(mListener.waitFor(++events, 60000));
        EXPECT_TRUE(mListener.finished().empty());
        const auto errors = mListener.errors();
        ASSERT_EQ(errors.size(), events);
        EXPECT_EQ(errors.back().requestId, id);
        EXPECT_EQ(errors.back().status, apicodes::kWrongAnswer);
        // What had arrived before the cap was reached is not passed on.
        EXPECT_TRUE(errors.back().body.empty());
    }
}

TEST_F(AuthServiceTest, NoContentAnswerIsAnErrorToo)
{
    // 204 counts as success in HTTP but carries no content, so the service has nothing to parse
    // and reports it through onError.
    server().setFault({{"status", 204}, {"path", "/api/GetLanguageV2"}});
    mService->requestLanguageList();
    ASSERT_TRUE(mListener.waitFor(1));
    EXPECT_TRUE(mListener.finished().empty());
    ASSERT_EQ(mListener.errors().size(), 1u);
}

TEST_F(AuthServiceTest, EmptyAnswerReachesTheListenerAsMalformed)
{
    server().setFault({{"empty", true}, {"path", "/api/ChkDownV2"}});
    mService->requestDownloadCheck({"B", "D", "I.inf", "M"});
    auto* check = single<DownloadCheckResponse>();
    ASSERT_NE(check, nullptr);
    // An empty body with a good status still goes to onFinish, and code 907 marks it. This differs
    // from the 204 above, which goes to onError.
    EXPECT_EQ(check->returnCode, 907);
}

TEST_F(AuthServiceTest, RefusedNoticeListIs906)
{
    ApplicationContext::getInstance().setRegion("RU");
    mService->requestNotice(0, "ru_RU");
    auto* notices = single<NoticeResponse>();
    ASSERT_NE(notices, nullptr);
    // The refusal comes as an answer with code 906 and an empty list, so a listener must look at
    // returnCode before it takes an empty list for "no notices".
    EXPECT_EQ(notices->returnCode, 906);
    EXPECT_TRUE(notices->notices.empty());
}

TEST_F(AuthServiceTest, UntrustedServerIsRefused)
{
    deployment::setValue("CaFile", "");
    mService->requestGuid();
    ASSERT_TRUE(mListener.waitFor(1));
    EXPECT_TRUE(mListener.finished().empty());
    ASSERT_EQ(mListener.errors().size(), 1u);
    // A refused certificate has its own code, which lets a listener tell it apart from a server
    // that cannot be reached.
    EXPECT_EQ(mListener.errors()[0].status, apicodes::kCertificateRefused);
}

TEST_F(AuthServiceTest, AFailedTransferCarriesTheCodeOfWhatHappened)
{
    // The codes split by whether the server answered: kWrongAnswer when it sent something
    // unusable, kTransferFailed when no answer came at all. A null fault means that the server
    // itself behaves normally.
    const struct {
        const char* name;
        nlohmann::json fault;
        bool unreachable;
        int code;
    } cases[] = {
        {"nobody listens", nullptr, true, apicodes::kTransferFailed},
        {"a redirect loop", {{"path", "/api/GetGUIDV2"}, {"redirectLoop", true}}, false, apicodes::kWrongAnswer},
        {"a header line of 1 MiB", {{"path", "/api/GetGUIDV2"}, {"longHeaderBytes", 1 << 20}}, false,
         apicodes::kWrongAnswer},
        {"the connection dropped", {{"path", "/api/GetGUIDV2"}, {"drop", true}}, false, apicodes::kTransferFailed},
    };
    size_t events = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.fault.is_null())
            server().clearFault();
        else
            server().setFault(c.fault);
        // Set in every round, since the first case points the origin at a port where nobody
        // listens and the others need the local server again.
        deployment::setValue("ServerOrigin", c.unreachable ? "https://127.0.0.1:1" : server().origin());
        mService->requestGuid();
        ASSERT_TRUE(mListener.waitFor(++events, 60000));
        const auto errors = mListener.errors();
        ASSERT_EQ(errors.size(), events);
        EXPECT_EQ(errors.back().status, c.code);
    }
    deployment::setValue("ServerOrigin", server().origin());
}

TEST_F(AuthServiceTest, RegionCheckOnTheCallersThread)
{
    const int before = AuthenticationService::lastRequestId();
    EXPECT_EQ(mService->getCurrentRegionSync(), "KR");
    // This check takes no request id, and its result comes back as the return value instead of
    // through the listener.
    EXPECT_EQ(AuthenticationService::lastRequestId(), before);
    const auto seen = server().waitForRequests("/api/chkRegionV2", 1);
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0]["rawBody"], R"({"D1":"KR"})");
    server().setFault({{"status", 503}, {"path", "/api/chkRegionV2"}});
    // Any caller has to be ready for an empty region, which is what a failed check returns.
    EXPECT_EQ(mService->getCurrentRegionSync(), "");
}

TEST_F(AuthServiceTest, EuropeanRegionUsesTheEuropeanHost)
{
    // The European origin points at a port where nothing listens.
    deployment::setValue("ServerOriginEU", "https://127.0.0.1:1");
    ApplicationContext::getInstance().setRegion("TR");
    mService->requestGuid();
    ASSERT_TRUE(mListener.waitFor(1));
    EXPECT_EQ(mListener.errors().size(), 1u);
    // Had the main host been used, the local server would have recorded the request. The empty
    // record shows that region TR took the European origin.
    EXPECT_TRUE(server().requestsTo("/api/GetGUIDV2").empty());
}

TEST(UtcOffset, Formatting)
{
    EXPECT_EQ(formatUtcOffset(9 * 3600), "UTC+9");
    EXPECT_EQ(formatUtcOffset(-5 * 3600), "UTC-5");
    // The offset is given in seconds: 5 * 3600 + 1800 is 19800, which is 5.5 hours. Whole hours
    // are written without a decimal part.
    EXPECT_EQ(formatUtcOffset(5 * 3600 + 1800), "UTC+5.5");
    EXPECT_EQ(formatUtcOffset(0), "UTC+0");
    // -12600 seconds must give -3.5: the sign belongs to the whole value, and the half hour must
    // not be lost or counted the wrong way.
    EXPECT_EQ(formatUtcOffset(-(3 * 3600 + 1800)), "UTC-3.5");
}

} // namespace
