// The answer parsers over real answer texts, malformed ones included.
#include "server/api/InfoResponse.h"
#include "server/api/ServerFileName.h"
#include "server/api/ServerResponses.h"

#include "testsupport/TestFiles.h"

#include <gtest/gtest.h>

namespace {

// A vehicle-list answer with one vehicle per entry of `infos`/`list5`.
std::string infoAnswer(const std::string& section1, const std::string& list5, const std::string& perVehicle = "x",
                       const std::string& infPrefix = "https://h/inf")
{
    // Index 0 stays unused so that each index equals its section number. Sections not set below
    // (2, 3 and 9) stay empty.
    std::string s[22];
    s[1] = section1;
    s[4] = infPrefix;
    s[5] = list5;
    // Sections 6 and 12 are overwritten just below, so `perVehicle` ends up in 8, 10, 11, 13 and
    // 15.
    for (int k : {6, 8, 10, 11, 12, 13, 15})
        s[k] = perVehicle;
    s[6] = "dev.png";
    s[7] = "https://h/img/device/";
    s[12] = "gen5w";
    s[14] = "Aster|Navi 8";
    s[16] = "S16";
    s[17] = "S17";
    s[18] = "https://h/img/platform/";
    // Entries are `platform|image` pairs joined by `|*|`. The last one has no image part on
    // purpose: the tests still expect code 200 and gen5w.png, so an unreadable image entry must
    // not spoil the answer.
    s[19] = "gen5w|gen5w.png|*|ccnc|ccnc.png|*|broken";
    s[20] = "https://h/img/map/";
    s[21] = "gen5w|gen5w_map.png";
    std::string out;
    // Empty sections still get their `#!#`, because the parser finds a section by its position.
    // Dropping one would shift the numbers of those behind it.
    for (int k = 1; k <= 21; ++k)
        out += "#!#" + s[k];
    return out;
}

// The expected region is the two letters at the start of the GUID or those behind four leading
// digits (0042EU77 gives EU). A GUID with neither, such as 12345, is still accepted, with an empty
// region.
TEST(GuidResponseTest, Table)
{
    // The control character literal is split in two because a hex escape takes in every hex digit
    // that follows; unsplit, the 1 would become part of the escape.
    struct Case {
        const char* body;
        int code;
        const char* guid;
        const char* region;
    } cases[] = {
        {"#!#200|KR00000001abc", 200, "KR00000001abc", "KR"},
        {"#!#200|0042EU77", 200, "0042EU77", "EU"},
        {"#!#200|12345", 200, "12345", ""},
        {"\r\n#!#200|TR5\r\n", 200, "TR5", "TR"},
        // An error code keeps the code and hands over no GUID.
        {"#!#500|KR1", 500, "", ""},
        {"#!#200|KR\x01" "1", 907, "", ""},
        {"#!#200|KR1\x7f", 907, "", ""},
        {"", 907, "", ""},
        {"200|KR1", 907, "", ""},
        {"#!#", 907, "", ""},
        {"#!#200|", 907, "", ""},
        {"#!#abc|KR1", 907, "", ""},
    };
    for (const auto& c : cases) {
        GuidResponse r(c.body);
        EXPECT_EQ(r.returnCode, c.code) << c.body;
        EXPECT_EQ(r.guid, c.guid) << c.body;
        EXPECT_EQ(r.region, c.region) << c.body;
        // The type does not depend on the outcome: failed answers carry 0 as well.
        EXPECT_EQ(r.type, 0);
    }
    // A NUL inside the GUID, which C text would cut off there.
    GuidResponse nul(std::string("#!#200|KR1\0evil", 15));
    // The explicit length of 15 is 10 characters, the NUL and 4 more. Without it the string would
    // end at KR1 and pass as a good GUID.
    EXPECT_EQ(nul.returnCode, 907);
    EXPECT_EQ(nul.guid, "");
    EXPECT_EQ(nul.region, "");
}

TEST(ResultCodeResponses, Table)
{
    // A blank before the number is accepted and the text behind it may be missing altogether.
    // 99999999999 does not fit a 32-bit int and must give 907, not a wrapped value.
    struct Case {
        const char* body;
        int code;
    } cases[] = {
        {"#!#200|OK", 200}, {"#!#404|no device", 404}, {"#!# 201", 201}, {"#!#200", 200},
        {"", 907},          {"garbage", 907},          {"#!#|x", 907},   {"#!#99999999999|x", 907},
    };
    // Both classes are held to the same table; what tells them apart is the type number checked
    // after the loop.
    for (const auto& c : cases) {
        EXPECT_EQ(DownloadCheckResponse(c.body).returnCode, c.code) << c.body;
        EXPECT_EQ(UserDataConsentResponse(c.body).returnCode, c.code) << c.body;
    }
    EXPECT_EQ(DownloadCheckResponse("#!#200|OK").type, 3);
    EXPECT_EQ(UserDataConsentResponse("#!#200|OK").type, 7);
}

TEST(RegionCheckResponseTest, Table)
{
    // The line end behind the region must be cut off, or EU would not compare equal.
    RegionCheckResponse ok("#!#200|*|EU\r\n");
    EXPECT_EQ(ok.returnCode, 200);
    EXPECT_EQ(ok.region, "EU");
    // An empty region in a complete answer is accepted, unlike an empty GUID, which gives 907.
    RegionCheckResponse blank("#!#200|*|");
    EXPECT_EQ(blank.returnCode, 200);
    EXPECT_EQ(blank.region, "");
    // A refusal carries the server's code and no region.
    RegionCheckResponse refused("#!#403|*|EU");
    EXPECT_EQ(refused.returnCode, 403);
    EXPECT_EQ(refused.region, "");
    // The second entry has a good code but no region field. Here that is an error, while the plain
    // result-code answers accept the same text.
    for (const char* bad : {"", "#!#200", "KR", "#!#x|*|KR"}) {
        RegionCheckResponse r(bad);
        EXPECT_EQ(r.returnCode, 907) << bad;
        EXPECT_EQ(r.region, "") << bad;
    }
}

TEST(LanguageResponseTest, Table)
{
    // Items are separated by `|*|` and their fields by `$`. The first two fields fill `first` and
    // `second`; whatever follows goes to `further`, so the English item leaves that empty.
    LanguageResponse ok("#!#200|*|ko$Korean$ko_KR|*|en$English");
    EXPECT_EQ(ok.returnCode, 200);
    // Asserted, not just expected, because the lines below index both entries.
    ASSERT_EQ(ok.languages.size(), 2u);
    EXPECT_EQ(ok.languages[0].first, "ko");
    EXPECT_EQ(ok.languages[0].second, "Korean");
    EXPECT_EQ(ok.languages[0].further, std::vector<std::string>{"ko_KR"});
    EXPECT_TRUE(ok.languages[1].further.empty());

    LanguageResponse refused("#!#500|*|ko$Korean");
    EXPECT_EQ(refused.returnCode, 500);
    EXPECT_TRUE(refused.languages.empty());

    for (const char* bad : {"", "#!#", "#!#abc|*|ko$K", "nothing"}) {
        LanguageResponse r(bad);
        EXPECT_EQ(r.returnCode, 907) << bad;
        EXPECT_TRUE(r.languages.empty()) << bad;
    }
    // An item that cannot be read makes the whole answer an error: none of
    // the items before it is handed over.
    for (const char* partly : {"#!#200|*|ko$Korean|*|broken", "#!#200|*|ko$Korean|*|x|*|en$English"}) {
        LanguageResponse partial(partly);
        EXPECT_EQ(partial.returnCode, 907) << partly;
        EXPECT_TRUE(partial.languages.empty()) << partly;
    }
}

TEST(NoticeResponseTest, Table)
{
    const std::string items = "<items><item><title>T1</title><pubDate>2024-03-01</pubDate><dtlUrl>https://d/1</dtlUrl>"
                              "</item><item><title>T2</title></item></items>";
    // `ltUrl` stands once beside the item list, not inside an item, and is expected in the notices
    // themselves: the check on the second one shows it.
    NoticeResponse ok("<?xml version=\"1.0\"?><root><resultYn>Y</resultYn><ltUrl>https://l</ltUrl>" + items + "</root>");
    EXPECT_EQ(ok.returnCode, 200);
    ASSERT_EQ(ok.notices.size(), 2u);
    EXPECT_EQ(ok.notices[0].title, "T1");
    EXPECT_EQ(ok.notices[0].pubDate, "2024-03-01");
    EXPECT_EQ(ok.notices[0].dtlUrl, "https://d/1");
    EXPECT_EQ(ok.notices[1].ltUrl, "https://l");
    // A missing element gives an empty string and does not drop the notice.
    EXPECT_EQ(ok.notices[1].pubDate, "");

    // Without a `resultYn` element the answer counts as accepted; an N is what refuses it.
    NoticeResponse noFlag("<root>" + items + "</root>");
    EXPECT_EQ(noFlag.notices.size(), 2u);
    NoticeResponse refused("<root><resultYn>N</resultYn>" + items + "</root>");
    // 906 marks a readable answer that says no, 907 one that cannot be read. The items sent along
    // with a refusal are dropped.
    EXPECT_EQ(refused.returnCode, 906);
    EXPECT_TRUE(refused.notices.empty());
    // The last entry is well-formed XML with another root element, so being parsable is not
    // enough.
    for (const char* bad : {"", "<root><items>", "not xml", "<other/>"}) {
        NoticeResponse r(bad);
        EXPECT_EQ(r.returnCode, 907) << bad;
        EXPECT_TRUE(r.notices.empty());
    }
}

TEST(InfoResponseTest, OneVehicle)
{
    // The INF item is `name$flag`, and the vehicle item is `brand$vehicle|device|text|Y`. Each
    // part is checked below in its own field.
    InfoResponse r(infoAnswer("200|lm.driver|1|LM_ASTER_NAV.inf$1", "LUSTREM$Aster|Navi 8|8 inch|Y"));
    EXPECT_EQ(r.returnCode, 200);
    EXPECT_EQ(r.type, 2);
    ASSERT_EQ(r.vehicles.size(), 1u);
    const VehicleInfo& v = r.vehicles[0];
    EXPECT_EQ(v.resultCode, "200");
    EXPECT_EQ(v.userText, "lm.driver");
    EXPECT_EQ(v.commonInfoName, "LM_ASTER_NAV.inf");
    // The INF prefix has no slash at its end, so the parser has to put one in. The image addresses
    // in sections 7, 18 and 20 already end with one, and there the file name follows directly.
    EXPECT_EQ(v.infUrl, "https://h/inf/LM_ASTER_NAV.inf");
    EXPECT_EQ(v.serviceFlag, "1");
    EXPECT_EQ(v.brand, "LUSTREM");
    EXPECT_EQ(v.vehicleName, "Aster");
    EXPECT_EQ(v.deviceName, "Navi 8");
    EXPECT_EQ(v.deviceText2, "8 inch");
    EXPECT_TRUE(v.isRegistered);
    EXPECT_EQ(v.deviceImageName, "dev.png");
    EXPECT_EQ(v.deviceImageUrl, "https://h/img/device/dev.png");
    // The platform from section 12 is also the key into sections 19 and 21: gen5w selects
    // gen5w.png in the first and gen5w_map.png in the second.
    EXPECT_EQ(v.platform, "gen5w");
    EXPECT_EQ(v.platformImageName, "gen5w.png");
    EXPECT_EQ(v.platformImageUrl, "https://h/img/platform/gen5w.png");
    EXPECT_EQ(v.mapImageName, "gen5w_map.png");
    EXPECT_EQ(v.mapImageUrl, "https://h/img/map/gen5w_map.png");
    EXPECT_EQ(v.vehicleNameEn, "Aster");
    EXPECT_EQ(v.deviceNameEn, "Navi 8");
    EXPECT_EQ(v.section16Text, "S16");
    EXPECT_EQ(v.section17Text, "S17");
}

TEST(InfoResponseTest, TwoInfNamesAndBlanksInUrls)
{
    InfoResponse r(infoAnswer("200|u|1|A.inf@B.inf$1", "B$M|D|x|N", "x", "https://h/ inf"));
    ASSERT_EQ(r.vehicles.size(), 1u);
    const VehicleInfo& v = r.vehicles[0];
    EXPECT_EQ(v.commonInfoName, "");
    EXPECT_EQ(v.infUrl, "");
    EXPECT_EQ(v.firstInfName, "A.inf");
    EXPECT_EQ(v.firstInfUrl, "https://h/inf/A.inf");
    EXPECT_EQ(v.secondInfUrl, "https://h/inf/B.inf");
    EXPECT_FALSE(v.isRegistered);
}

TEST(InfoResponseTest, ShortDeviceItemLeavesDeviceEmpty)
{
    // The fourth field of the device item is missing. The vehicle is kept, with no device name and
    // not registered, and the flag from its INF item is still read.
    InfoResponse r(infoAnswer("200|u|1|A.inf$0", "B$M|D|x"));
    ASSERT_EQ(r.vehicles.size(), 1u);
    EXPECT_EQ(r.vehicles[0].deviceName, "");
    EXPECT_FALSE(r.vehicles[0].isRegistered);
    EXPECT_EQ(r.vehicles[0].serviceFlag, "0");
}

TEST(InfoResponseTest, EmptyListIsNoVehicle)
{
    // Sections 6, 12 and 14 still hold text here, so the number of vehicles must not be taken from
    // them.
    InfoResponse r(infoAnswer("200|guest|0", "", ""));
    EXPECT_EQ(r.returnCode, 200);
    EXPECT_TRUE(r.vehicles.empty());
}

TEST(InfoResponseTest, RefusalCarriesTheAdditionalText)
{
    // A refusal consists of the first section alone. The parser must report its code before it
    // asks for the remaining sections, or this would turn into 907.
    InfoResponse r("#!#904|invalid id or password");
    EXPECT_EQ(r.returnCode, 904);
    EXPECT_EQ(r.additional, "invalid id or password");
    EXPECT_TRUE(r.vehicles.empty());
}

TEST(InfoResponseTest, MalformedAnswersGiveNoVehicles)
{
    // The uncut form of this text has the same shape as the answers accepted above, so the half
    // taken from it fails for its length alone.
    const std::string good = infoAnswer("200|u|1|A.inf$1", "B$M|D|x|Y");
    const std::string cases[] = {
        "",
        "#!#",
        "#!#abc|u",
        "#!#200|u|1|A.inf$1",                           // sections missing
        good.substr(0, good.size() / 2),                // cut short
        infoAnswer("200|u|1", "B$M|D|x|Y"),             // no INF item for the vehicle
        infoAnswer("200|u|1|A.inf$1|B.inf$1", "B$M|D|x|Y|*|C$N|E|x|Y"),  // per-vehicle lists too short
    };
    for (const auto& body : cases) {
        InfoResponse r(body);
        // Most of these bodies start with code 200. The 907 must replace it, so that a caller
        // looking at the code alone does not take a broken answer for an empty list.
        EXPECT_EQ(r.returnCode, 907) << body;
        EXPECT_TRUE(r.vehicles.empty()) << body;
    }
}

TEST(InfoResponseTest, UnsafeFileNamesAreRefused)
{
    // The name contains path separators. Just the name and the address built from it are blanked;
    // the vehicle itself stays in the list.
    InfoResponse r(infoAnswer("200|u|1|../../evil.inf$1", "B$M|D|x|Y"));
    ASSERT_EQ(r.vehicles.size(), 1u);
    EXPECT_EQ(r.vehicles[0].commonInfoName, "");
    EXPECT_EQ(r.vehicles[0].infUrl, "");
}

TEST(ServerFileNameTest, Table)
{
    // `..a` is accepted because dots are refused only where they make up the whole name, as in `.`
    // and `..`. An extension is not required.
    for (const char* good : {"a.inf", "LM_ASTER-NAV.inf", "x", "..a", "gen5w.png"})
        EXPECT_TRUE(isSafeServerFileName(good)) << good;
    // The escaped entry is a non-ASCII letter in UTF-8: its bytes are refused although they
    // separate no path.
    for (const char* bad : {"", ".", "..", "a/b", "../x", "a\\b", "a b", "/abs", "a\nb", "\xc3\xa9.png", "a:b"})
        EXPECT_FALSE(isSafeServerFileName(bad)) << bad;
}

} // namespace

namespace {

TEST(InfoResponseTest, FixtureVehicleListIntoRecords)
{
    const std::string body = testsupport::readFile(testsupport::sourceDir() + "/tests/server/api/fixtures/vehicle-list-lm.txt");
    // An empty body would parse as 907, so this check tells an empty fixture from a parser
    // failure.
    ASSERT_FALSE(body.empty());
    InfoResponse r(body);
    ASSERT_EQ(r.returnCode, 200);
    ASSERT_EQ(r.vehicles.size(), 2u);
    const VehicleInfo& aster = r.vehicles[0];
    EXPECT_EQ(aster.userText, "lm.driver");
    EXPECT_EQ(aster.commonInfoName, "LM_ASTER_NAV.inf");
    EXPECT_EQ(aster.infUrl, "https://update.test/inf/LM_ASTER_NAV.inf");
    EXPECT_EQ(aster.m_code, "LA8");
    EXPECT_EQ(aster.swVersion, "LA8.KOR.S5W_M.V001.001.240101");
    EXPECT_EQ(aster.type, "SD");
    EXPECT_EQ(aster.modelName, "ASTER");
    // The `?` and `*` must come through as plain text. This is a pattern, while `swVersion` above
    // is one full version.
    EXPECT_EQ(aster.swVersionIndex, "LA8.KOR.S5W_M.V00?.*");
    EXPECT_EQ(aster.platformImageUrl, "https://update.test/img/platform/gen5w.png");
    const VehicleInfo& corvo = r.vehicles[1];
    // The second record uses the two-name form, which shows that one list may mix both forms and
    // that each vehicle is read with its own entries.
    EXPECT_EQ(corvo.commonInfoName, "");
    EXPECT_EQ(corvo.firstInfName, "LM_CORVO_NAV.inf");
    EXPECT_EQ(corvo.secondInfName, "LM_CORVO_DATA.inf");
    EXPECT_EQ(corvo.deviceName, "Navi 12");
    EXPECT_FALSE(corvo.isRegistered);
    EXPECT_EQ(corvo.type, "USB");
    EXPECT_EQ(corvo.mapImageName, "ccnc_map.png");
    EXPECT_EQ(corvo.deviceNameEn, "Navi 12");
}

} // namespace
