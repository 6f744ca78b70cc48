// The vehicle-data upload against the local server.
#include "server/api/VCRM.h"

#include "foundation/ApplicationContext.h"
#include "testsupport/LocalServer.h"

using testsupport::LocalServerTest;

namespace {

// Sets up the state in which an upload is allowed: region KR and both agreements given. The
// context is a singleton and keeps what an earlier test put there, so the values are set anew
// before each test.
class VcrmTest : public LocalServerTest {
protected:
    void SetUp() override
    {
        // The base set-up comes first because the next line asks the server for its origin.
        LocalServerTest::SetUp();
        deployment::setValue("VcrmOrigin", server().origin());
        auto& context = ApplicationContext::getInstance();
        context.setRegion("KR");
        context.setTermsAgreeCheck(true);
        context.setConsignmentAgreeCheck(true);
        mFile = testsupport::makeTempDir("vcrm") + "/config.xml";
        testsupport::writeFile(mFile, "<vehicle>data</vehicle>");
    }
    std::string mFile;
};

TEST_F(VcrmTest, UploadsTheFormWithEncryptedHeaders)
{
    VCRM upload(mFile, "gen5w");
    upload.doRequest();
    // The request is looked up in the server's journal, so the test waits for the entry before it
    // reads it.
    const auto seen = server().waitForRequests("/offlinevcrm/data.do", 1);
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0]["status"], 200);
    EXPECT_EQ(seen[0]["uploadHeaders"]["msgCode"], "01");
    EXPECT_EQ(seen[0]["uploadHeaders"]["apiVersion"], "1.0.0");
    EXPECT_EQ(seen[0]["uploadHeaders"]["termCode"], "gen5w");
    ASSERT_EQ(seen[0]["form"].size(), 2u);
    for (const auto& part : seen[0]["form"]) {
        if (part["name"] == "name") {
            // Cuts the four characters of `.xml`; the full local path is expected as the file
            // name.
            EXPECT_EQ(part["fileName"], mFile.substr(0, mFile.size() - 4) + ".zip");
            // 23 is the length of the text written in SetUp (9 + 4 + 10), so the content goes out
            // unchanged under the `.zip` name.
            EXPECT_EQ(part["size"], 23);
        } else {
            EXPECT_EQ(part["name"], "key");
            EXPECT_EQ(part["value"], "file");
        }
    }
}

TEST_F(VcrmTest, NothingSentWithoutTheConditions)
{
    auto& context = ApplicationContext::getInstance();
    struct Case {
        const char* region;
        bool terms;
        bool consignment;
    } cases[] = {{"EU", true, true}, {"KR", false, true}, {"KR", true, false}};
    // Each case breaks exactly one of the three conditions, so a check that was dropped shows up
    // as an extra upload.
    for (const auto& c : cases) {
        context.setRegion(c.region);
        context.setTermsAgreeCheck(c.terms);
        context.setConsignmentAgreeCheck(c.consignment);
        VCRM(mFile, "gen5w").doRequest();
    }
    // With the conditions met again, the missing file is the sole reason left for sending nothing.
    context.setRegion("KR");
    context.setTermsAgreeCheck(true);
    context.setConsignmentAgreeCheck(true);
    VCRM(mFile + ".missing", "gen5w").doRequest();  // no data
    // One good upload afterwards shows the journal is being written.
    VCRM(mFile, "marker").doRequest();
    const auto seen = server().waitForRequests("/offlinevcrm/data.do", 1);
    ASSERT_EQ(seen.size(), 1u);
    // The other uploads would carry gen5w, so this value proves that the one entry is the last
    // upload.
    EXPECT_EQ(seen[0]["uploadHeaders"]["termCode"], "marker");
}

TEST(VcrmName, UploadFileName)
{
    // An extension is replaced; a name without one gets `.zip` appended.
    EXPECT_EQ(VCRM::uploadFileName("/media/sd/VCRM/car.xml"), "/media/sd/VCRM/car.zip");
    EXPECT_EQ(VCRM::uploadFileName("/media/sd/VCRM/car"), "/media/sd/VCRM/car.zip");
}

} // namespace
