// The INF download with its retries, the URL check, and the token helpers
// the INF text tests split with.
#include "server/download/support/DownloadFixture.h"

#include "foundation/CodeTables.h"
#include "foundation/fileutils/FileUtils.h"
#include "server/inf/INFFileData.h"
#include "testsupport/TestFiles.h"

#include <functional>

namespace {

// Splits a text at a delimiter, token by token, and trims tokens.
struct InfText {
    using TokenCallback = std::function<bool(int index, const std::string& token)>;

    // The token from `position` up to the next delimiter; `position` moves
    // past it, or to -1 after the last token. False past the end.
    static bool nextToken(std::string& token, const std::string& text, long long& position,
                          const std::string& delimiter)
    {
        if (position < 0 || position > static_cast<long long>(text.size()))
            return false;
        const std::size_t start = static_cast<std::size_t>(position);
        const std::size_t found = delimiter.empty() ? std::string::npos : text.find(delimiter, start);
        if (found == std::string::npos) {
            token = text.substr(start);
            position = -1;
        } else {
            token = text.substr(start, found - start);
            position = static_cast<long long>(found + delimiter.size());
        }
        return true;
    }

    // Every token in order (an empty text is one empty token) until the
    // callback answers false, which is then the result.
    static bool splitString(const std::string& text, const std::string& delimiter, const TokenCallback& callback)
    {
        if (text.empty())
            return callback(0, std::string());
        bool result = true;
        long long position = 0;
        std::string token;
        for (int index = 0; nextToken(token, text, position, delimiter); ++index) {
            result = callback(index, token);
            if (!result)
                break;
        }
        return result;
    }

    // " \n\r\t" stripped from both ends.
    static std::string trimToken(const std::string& token) { return trimmed(token, " \n\r\t"); }
};

} // namespace

using InfDownloadTest = DownloadServerTest;

TEST_F(InfDownloadTest, DownloadsAndParsesTheInf)
{
    auto service = makeService();
    service->getINFFileDataList().clear();
    ASSERT_TRUE(service->requestINFFileDownload(vehicle()));
    ASSERT_EQ(service->getINFFileDataList().size(), 1u);
    EXPECT_EQ(service->getINFFileDataList()[0]->getEntryCount(), 2);
    EXPECT_EQ(service->getINFFileDataList()[0]->getVehicleName(), "LM_ASTER_NAV");
    EXPECT_EQ(testsupport::readFile(DownloadService::infDownloadFolder() + "LM_ASTER_NAV.inf"), infText());
}

TEST_F(InfDownloadTest, TimeOutsAreRepeatedAndEveryAttemptIsBounded)
{
    DownloadTimings timings = shortTimings();
    // Wide enough that a loaded machine still gets each request to the
    // server before its time runs out. The stalled answers never end by
    // themselves: each attempt ends by its own time-out, however slow the
    // machine.
    timings.infTimeoutMs = 2000;
    timings.infConnectTimeoutMs = 2000;
    auto service = makeService("", {}, timings);
    // The first TLS connection of a program also loads the TLS library and
    // the CA file, which on a loaded ASan build alone can take longer than
    // an attempt may: that cost is paid here, before the timed attempts.
    ASSERT_TRUE(service->requestUrlResposeStatus(server().origin() + "/pkg/SAMPLE/INFO/readme.txt"));

    // Three answers that stall, then one in time: the fourth attempt gets
    // the INF.
    server().setFault({{"path", "/inf/"}, {"hang", true}, {"count", 3}});
    ASSERT_TRUE(service->requestINFFileDownload(vehicle()));
    EXPECT_EQ(service->getINFFileDataList().size(), 1u);
    EXPECT_EQ(server().waitForRequests("/inf/LM_ASTER_NAV.inf", 4, 10000).size(), 4u);

    struct Case {
        const char* name;
        nlohmann::json fault;
    };
    const Case cases[] = {
        {"stalled every time", {{"path", "/inf/"}, {"hang", true}}},
        // A description of hundreds of bytes, one every half second: far
        // longer than an attempt may take.
        {"headers held back, then a byte at a time", {{"path", "/inf/"}, {"slow", true}, {"holdMs", 500}, {"byteMs", 500}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        server().clearRequests();
        server().setFault(c.fault);
        EXPECT_FALSE(service->requestINFFileDownload(vehicle()));
        EXPECT_TRUE(service->getINFFileDataList().empty());
        EXPECT_FALSE(testsupport::fileExists(DownloadService::infDownloadFolder() + "LM_ASTER_NAV.inf"));
        EXPECT_EQ(server().waitForRequests("/inf/LM_ASTER_NAV.inf", 4, 10000).size(), 4u);
    }
}

TEST_F(InfDownloadTest, ErrorAnswersAndUnsafeNamesAreFailuresWithoutParse)
{
    struct Case {
        const char* name;
        nlohmann::json fault;
        std::string commonInfoName;
    };
    const std::vector<Case> cases = {
        {"404", {{"path", "/inf/"}, {"status", 404}}, "LM_ASTER_NAV.inf"},
        {"500", {{"path", "/inf/"}, {"status", 500}}, "LM_ASTER_NAV.inf"},
        {"not an INF", {{"path", "/inf/"}, {"empty", true}}, "LM_ASTER_NAV.inf"},
        {"2 GiB announced", {{"path", "/inf/"}, {"hugeBytes", 2LL << 30}}, "LM_ASTER_NAV.inf"},
        {"256 MiB sent", {{"path", "/inf/"}, {"hugeBytes", 256LL << 20}, {"hugeChunked", true}}, "LM_ASTER_NAV.inf"},
        {"name leaving the folder", nullptr, "../LM_ASTER_NAV.inf"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        server().clearFault();
        if (!c.fault.is_null())
            server().setFault(c.fault);
        auto service = makeService();
        VehicleInfo v = vehicle();
        v.commonInfoName = c.commonInfoName;
        EXPECT_FALSE(service->requestINFFileDownload(v));
        EXPECT_TRUE(service->getINFFileDataList().empty());
        EXPECT_FALSE(testsupport::fileExists(DownloadService::infDownloadFolder() + "LM_ASTER_NAV.inf"));
    }
}

// A description that ends inside an entry leaves that entry without the
// values its file needs: it is no description, wherever the cut falls, and
// whether the server's length or the end of the connection ends it.
TEST_F(InfDownloadTest, ADescriptionCutInsideAnEntryIsRefused)
{
    const std::string whole = infText();
    // The second entry's keys: from its first key line to its last line.
    const size_t first = whole.find("[FILE_1]\r\n") + std::string("[FILE_1]\r\n").size();
    const size_t last = whole.rfind("FILEINFO_PATH=");
    ASSERT_LT(first, last);
    auto service = makeService();
    for (size_t cut = first + 1; cut < last; ++cut)
        EXPECT_FALSE(service->requestINFFileParser(whole.substr(0, cut), vehicle())) << whole.substr(0, cut);
    ASSERT_TRUE(service->requestINFFileParser(whole, vehicle()));

    struct Case {
        const char* name;
        nlohmann::json fault;
    };
    const Case cases[] = {
        {"its length ends inside an entry", {{"path", "/inf/"}, {"truncateBytes", static_cast<long long>(first + 40)}}},
        {"no length, cut at 300 bytes", {{"path", "/inf/"}, {"noLength", true}, {"cutBytes", 300}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        server().setFault(c.fault);
        EXPECT_FALSE(service->requestINFFileDownload(vehicle()));
        EXPECT_TRUE(service->getINFFileDataList().empty());
        EXPECT_FALSE(testsupport::fileExists(DownloadService::infDownloadFolder() + "LM_ASTER_NAV.inf"));
    }
    // The same answer whole, its end told by a clean close (which the
    // server makes only after its keep-alive wait of 5 s).
    server().setFault({{"path", "/inf/"}, {"noLength", true}});
    DownloadTimings patient = shortTimings();
    patient.infTimeoutMs = 30000;
    auto again = makeService("", {}, patient);
    ASSERT_TRUE(again->requestINFFileDownload(vehicle()));
    EXPECT_EQ(again->getINFFileDataList().size(), 1u);
}

// Every value an entry's file is fetched, checked and journalled by must be
// there: a missing or empty number, name or path makes the description
// invalid, where it would otherwise read as 0 or "".
TEST_F(InfDownloadTest, AnEntryWithoutAValueItNeedsMakesTheDescriptionInvalid)
{
    const std::string whole = infText();
    auto service = makeService();
    const char* keys[] = {"AG_VER", "AG_FILENAME", "AG_FILESIZE", "AG_FILECRC", "AG_NUMSPAN", "AG_ZIPSIZE",
                          "DEST_PATH", "FILEINFO_PATH", "AG_ZIPNAME"};
    for (const char* key : keys) {
        // The split entry's line of that key.
        const size_t entry = whole.find("[FILE_1]");
        const size_t at = whole.find(std::string("\r\n") + key + "=", entry) + 2;
        const size_t end = whole.find("\r\n", at) + 2;
        std::string removed = whole;
        removed.erase(at, end - at);
        EXPECT_FALSE(service->requestINFFileParser(removed, vehicle())) << key << " missing";
        std::string empty = whole;
        empty.replace(at, end - at, std::string(key) + "= \r\n");
        EXPECT_FALSE(service->requestINFFileParser(empty, vehicle())) << key << " empty";
    }
    // A plain file needs no zip name.
    ASSERT_NE(whole.find("AG_ZIPNAME=\r\n"), std::string::npos);
    EXPECT_TRUE(service->requestINFFileParser(whole, vehicle()));
}

TEST_F(InfDownloadTest, UrlCheckIsTrueOnlyForAReachablePage)
{
    auto service = makeService();
    EXPECT_TRUE(service->requestUrlResposeStatus(server().origin() + "/pkg/SAMPLE/INFO/readme.txt"));
    EXPECT_FALSE(service->requestUrlResposeStatus(server().origin() + "/pkg/SAMPLE/INFO/nothing.txt"));
    server().setFault({{"path", "/pkg/"}, {"status", 500}});
    EXPECT_FALSE(service->requestUrlResposeStatus(server().origin() + "/pkg/SAMPLE/INFO/readme.txt"));
    // Nobody listens on port 1.
    EXPECT_FALSE(service->requestUrlResposeStatus("https://127.0.0.1:1/x"));
}

TEST(InfTextTest, SplitStringGivesEveryTokenAndStopsWhenAsked)
{
    struct Case {
        std::string text;
        std::vector<std::string> tokens;
    };
    const std::vector<Case> cases = {
        {"a\r\n\r\nb", {"a", "", "b"}},
        {"", {""}},
        {"key=value=more", {"key=value=more"}},
        {"a\r\n", {"a", ""}},
    };
    for (const Case& c : cases) {
        std::vector<std::string> tokens;
        EXPECT_TRUE(InfText::splitString(c.text, "\r\n", [&](int index, const std::string& token) {
            EXPECT_EQ(index, static_cast<int>(tokens.size()));
            tokens.push_back(token);
            return true;
        }));
        EXPECT_EQ(tokens, c.tokens) << c.text;
    }
    int calls = 0;
    EXPECT_FALSE(InfText::splitString("a=b=c", "=", [&](int, const std::string&) { return ++calls < 2; }));
    EXPECT_EQ(calls, 2);
    EXPECT_EQ(InfText::trimToken("  value \t"), "value");
    EXPECT_EQ(InfText::trimToken(" \r\n"), "");
}
