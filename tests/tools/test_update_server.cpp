// The local update server as a peer: its sample data is honest and it
// serves nothing outside its data folder.
#include "server/http/HttpClient.h"
#include "testsupport/LocalServer.h"

#include <zlib.h>

#include <QElapsedTimer>

#include <fstream>
#include <future>
#include <map>
#include <set>

using testsupport::LocalServerTest;

namespace {

long long signedCrc(const std::string& bytes)
{
    const uLong crc = crc32(0L, reinterpret_cast<const Bytef*>(bytes.data()), static_cast<uInt>(bytes.size()));
    return crc >= 0x80000000UL ? static_cast<long long>(crc) - 0x100000000LL : static_cast<long long>(crc);
}

http::Response fetch(const std::string& url)
{
    http::Session session;
    session.setUrl(url);
    return session.get();
}

class UpdateServerTest : public LocalServerTest {};

TEST_F(UpdateServerTest, SamplePackageMatchesItsInf)
{
    std::ifstream in(updateserver::sampleDataDir() + "/package.json");
    const nlohmann::json package = nlohmann::json::parse(in);
    const http::Response inf = fetch(url("/inf/LM_ASTER_NAV.inf"));
    ASSERT_TRUE(inf.isSuccess());
    EXPECT_NE(inf.body.find("ROOT_URL=" + server().origin() + "/pkg\r\n"), std::string::npos);
    EXPECT_NE(inf.body.find("AG_FILECRC=" + std::to_string(package["plain"]["crc"].get<long long>()) + "\r\n"),
              std::string::npos);

    const http::Response plain = fetch(url(package["plain"]["url"]));
    ASSERT_TRUE(plain.isSuccess());
    EXPECT_EQ(signedCrc(plain.body), package["plain"]["crc"].get<long long>());

    std::string joined;
    for (const auto& volume : package["split"]["volumes"]) {
        const http::Response part = fetch(url(volume["url"]));
        ASSERT_TRUE(part.isSuccess());
        EXPECT_EQ(part.body.size(), volume["size"].get<size_t>());
        joined += part.body;
    }
    EXPECT_EQ(joined.size(), package["split"]["zipSize"].get<size_t>());
    EXPECT_NE(inf.body.find("AG_ZIPSIZE=" + std::to_string(joined.size())), std::string::npos);
    // The first volume of an Info-ZIP split set begins with the span signature.
    EXPECT_EQ(joined.compare(0, 4, "PK\x07\x08"), 0);
}

TEST_F(UpdateServerTest, NothingOutsideTheDataFolder)
{
    for (const char* path : {"/pkg/../server.json", "/pkg/%2e%2e/server.json", "/inf/..%2fserver.json", "/server.json",
                             "/%2e%2e/%2e%2e/systemGuide/v2/server.json", "/KR/KO/systemGuide/v2/..%2f..%2f..%2fserver.json"})
        EXPECT_EQ(fetch(url(path)).status, 404) << path;
}

// Every platform a sample vehicle has gets a system guide page in each
// region and site language the guide covers: an HTML page with its title
// and a picture the server serves too. Other addresses find nothing.
TEST_F(UpdateServerTest, SystemGuidePageForEveryPlatformOfTheSample)
{
    std::ifstream packageIn(updateserver::sampleDataDir() + "/package.json");
    const nlohmann::json pages = nlohmann::json::parse(packageIn)["guide"];
    std::ifstream serverIn(updateserver::sampleDataDir() + "/server.json");
    const nlohmann::json vehicles = nlohmann::json::parse(serverIn)["vehicles"];
    ASSERT_FALSE(pages.empty());

    std::map<std::string, std::string> titles;  // address -> title
    std::set<std::string> siteLanguages;        // "/KR/KO"
    for (const auto& page : pages) {
        const std::string path = page["path"];
        titles[path] = page["title"];
        siteLanguages.insert(path.substr(0, path.find("/systemGuide/")));
    }
    for (const std::string& prefix : siteLanguages)
        for (const auto& vehicle : vehicles)
            EXPECT_EQ(titles.count(prefix + "/systemGuide/v2/" + vehicle["platform"].get<std::string>()), 1u)
                << prefix << " has no page for " << vehicle["platform"];

    for (const auto& [path, title] : titles) {
        SCOPED_TRACE(path);
        const http::Response page = fetch(url(path));
        ASSERT_EQ(page.status, 200);
        EXPECT_EQ(page.header("Content-Type"), "text/html; charset=utf-8");
        EXPECT_NE(page.body.find("<title>" + title + "</title>"), std::string::npos);
        const size_t src = page.body.find("src=\"/img/guide/");
        ASSERT_NE(src, std::string::npos);
        const std::string picturePath = page.body.substr(src + 5, page.body.find('"', src + 5) - src - 5);
        const http::Response picture = fetch(url(picturePath));
        EXPECT_EQ(picture.status, 200) << picturePath;
        EXPECT_EQ(picture.header("Content-Type"), "image/svg+xml");
        EXPECT_EQ(picture.body.rfind("<svg", 0), 0u);
    }

    for (const char* path : {"/KR/KO/systemGuide/v2/nothing", "/KR/XX/systemGuide/v2/7", "/XX/KO/systemGuide/v2/7",
                             "/KR/KO/systemGuide/v1/7", "/guide/KR/KO/7.html"})
        EXPECT_EQ(fetch(url(path)).status, 404) << path;
}

TEST_F(UpdateServerTest, FaultCountRunsOut)
{
    server().setFault({{"status", 503}, {"path", "/inf/"}, {"count", 1}});
    EXPECT_EQ(fetch(url("/inf/LM_ASTER_NAV.inf")).status, 503);
    EXPECT_EQ(fetch(url("/inf/LM_ASTER_NAV.inf")).status, 200);

    // The same counted fault set again, with no request in between, counts afresh.
    server().clearFault();
    server().setFault({{"status", 503}, {"path", "/inf/"}, {"count", 1}});
    EXPECT_EQ(fetch(url("/inf/LM_ASTER_NAV.inf")).status, 503);
    EXPECT_EQ(fetch(url("/inf/LM_ASTER_NAV.inf")).status, 200);
}

TEST_F(UpdateServerTest, HeldAnswersWaitUntilTheTestLetsThemGoThenPlayTheirFault)
{
    const std::string path = "/inf/LM_ASTER_NAV.inf";
    // The first two requests are held, then answered 503.
    server().setFault({{"status", 503}, {"path", "/inf/"}, {"hold", true}, {"count", 2}});
    std::future<http::Response> first = std::async(std::launch::async, [&] { return fetch(url(path)); });
    std::future<http::Response> second = std::async(std::launch::async, [&] { return fetch(url(path)); });
    ASSERT_TRUE(server().waitForHeld(2));
    EXPECT_EQ(first.wait_for(std::chrono::seconds(0)), std::future_status::timeout);
    EXPECT_TRUE(server().requestsTo(path).empty()) << "nothing answered while held";

    ASSERT_TRUE(server().releaseHeld());
    EXPECT_EQ(server().heldAnswers(), 0u);
    EXPECT_EQ(server().requestsTo(path).size(), 2u) << "the released answers are in the journal";
    EXPECT_EQ(first.get().status, 503);
    EXPECT_EQ(second.get().status, 503);
    EXPECT_EQ(fetch(url(path)).status, 200) << "the count ran out";

    // A release lets go the answers still to come of the faults set so far.
    server().setFault({{"path", "/inf/"}, {"hold", true}});
    ASSERT_TRUE(server().releaseHeld());
    EXPECT_EQ(fetch(url(path)).status, 200);
    EXPECT_EQ(server().heldAnswers(), 0u);
}

TEST_F(UpdateServerTest, SlowFaultHoldsTheHeadersThenSendsTheWholeBodyAByteAtATime)
{
    const std::string path = "/pkg/SAMPLE/INFO/readme.txt";
    const std::string served = testsupport::readFile(updateserver::sampleDataDir() + "/files" + path);
    ASSERT_GT(served.size(), 100u);

    // A client that waits gets every byte.
    server().setFault({{"path", path}, {"slow", true}, {"holdMs", 200}, {"byteMs", 1}});
    const http::Response whole = fetch(url(path));
    EXPECT_TRUE(whole.isSuccess());
    EXPECT_EQ(whole.body, served);

    // Each pause is far longer than the client waits: held headers mean no
    // answer at all, a trickling body means an answer cut short.
    struct Case {
        const char* name;
        int holdMs, byteMs;
        long status;
    };
    const Case cases[] = {
        {"headers held back", 8000, 1, 0},
        {"a byte at a time", 0, 500, 200},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        server().setFault({{"path", path}, {"slow", true}, {"holdMs", c.holdMs}, {"byteMs", c.byteMs}});
        http::Session session;
        session.setUrl(url(path));
        session.setTimeoutMs(4000);
        const http::Response cut = session.get();
        EXPECT_EQ(cut.error, http::ErrorCode::OPERATION_TIMEDOUT);
        EXPECT_EQ(cut.status, c.status);
        EXPECT_LT(cut.body.size(), served.size());
    }
}

// A guest sees the vehicles of the region the login names: the region's own
// list where the data gives one, else the default list.
TEST_F(UpdateServerTest, GuestVehiclesFollowTheRegion)
{
    const struct {
        const char* brand;
        const char* region;
        const char* shown;
        const char* notShown;
    } cases[] = {
        {"LM", "EU", "LM_VELA_EU_NAV.inf", "LM_ASTER_NAV.inf"},
        {"LM", "KR", "LM_ASTER_NAV.inf", "LM_VELA_EU_NAV.inf"},
        {"ZO", "EU", "ZO_MIRA_NAV.inf", "LM_VELA_EU_NAV.inf"},
    };
    for (const auto& c : cases) {
        http::Session session;
        session.setUrl(url("/api/ChkRegistV2"));
        session.setBody(std::string(R"({"D1":"","D2":")") + c.brand + R"(","D3":"","D4":")" + c.region
                        + R"(","D5":"g","D6":"U"})");
        const http::Response answer = session.post();
        ASSERT_TRUE(answer.isSuccess()) << c.region;
        EXPECT_NE(answer.body.find(c.shown), std::string::npos) << c.brand << " " << c.region;
        EXPECT_EQ(answer.body.find(c.notShown), std::string::npos) << c.brand << " " << c.region;
    }
}

// A narrow line: the real bytes, a range as asked, no faster than the rate.
TEST_F(UpdateServerTest, RateFaultSendsTheRangeAskedForAtTheRate)
{
    const std::string path = "/pkg/SAMPLE/MAP/map001.zip";
    const std::string served = testsupport::readFile(updateserver::sampleDataDir() + "/files" + path);
    ASSERT_GT(served.size(), 40000u);
    server().setFault({{"path", path}, {"rateKiBs", 20}});
    http::Session session;
    session.setUrl(url(path));
    session.addHeader("Range", "bytes=10000-");
    QElapsedTimer clock;
    clock.start();
    const http::Response part = session.get();
    const qint64 elapsed = clock.elapsed();
    EXPECT_EQ(part.status, 206);
    EXPECT_EQ(part.body, served.substr(10000));
    // At 20 KiB a second the rest takes well over a second.
    EXPECT_GE(elapsed, static_cast<qint64>((served.size() - 10000) * 1000 / (20 * 1024)) - 200);
}

// A host that went down and came back: the same port, the journal kept.
TEST_F(UpdateServerTest, RestartsOnTheSamePortWithItsJournal)
{
    const std::string path = "/pkg/SAMPLE/INFO/readme.txt";
    ASSERT_TRUE(fetch(url(path)).isSuccess());
    const std::string before = url(path);
    server().setFault({{"path", path}, {"status", 503}});
    server().kill();
    EXPECT_FALSE(server().running());
    const http::Response refused = fetch(before);
    EXPECT_EQ(refused.status, 0);
    EXPECT_NE(refused.error, http::ErrorCode::OK);

    std::string error;
    ASSERT_TRUE(server().restart(error)) << error;
    EXPECT_EQ(url(path), before);
    // Back without the fault it had.
    EXPECT_TRUE(fetch(before).isSuccess());
    EXPECT_EQ(server().requestsTo(path).size(), 2u);
}

TEST_F(UpdateServerTest, JournalNeverHoldsThePassword)
{
    http::Session session;
    session.setUrl(url("/api/ChkRegistV2"));
    session.setBody(R"({"D1":"x","D2":"LM","D3":"c2VjcmV0c2VjcmV0c2VjcmV0MTIzNDU2Nzg5MA==","D4":"KR","D5":"g","D6":"U"})");
    EXPECT_TRUE(session.post().isSuccess());
    const auto seen = server().waitForRequests("/api/ChkRegistV2", 1);
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0]["body"]["D3"], "<password>");
    EXPECT_FALSE(seen[0].contains("rawBody"));
}

} // namespace
