/*
 * Checks how an XML configuration file becomes values, by writing small documents to a temporary
 * folder and parsing them from there. ConfigScript keeps four values of its own, while the
 * children of a Deployment element go to the deployment store, which is shared by the whole
 * process and so is cleared around each fixture test. Parsing again with the same object builds on
 * what it already holds, and a malformed file must change neither place. The last two tests call
 * the XML helpers directly, without the fixture.
 */
#include "foundation/ConfigScript.h"
#include "foundation/Deployment.h"
#include "foundation/Log.h"
#include "foundation/XmlUtils.h"

#include "testsupport/TestFiles.h"

#include <QDir>
#include <QString>

#include <gtest/gtest.h>
#include <tinyxml2.h>

namespace {

// The body goes in unchecked, so an element left open in it makes the whole document malformed:
// the closing ConfigInfo tag then meets the wrong element.
std::string configWith(const std::string& body)
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<ConfigInfo>\n" + body + "</ConfigInfo>\n";
}

// The debug switch is compared as the text in the file, so "True" stays "True"; the proxy switch
// is already reduced to a bool.
struct Values {
    std::string url;
    std::string version;
    std::string debug;
    bool proxy;
};

// The expected values are compared even when ok is false: a failed parse must leave a new object
// at its defaults.
struct Case {
    const char* name;
    std::string xml;
    bool ok;
    Values expected;
};

class ConfigScriptTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        mDir = testsupport::makeTempDir("config");
        setLogDirPath(QString::fromStdString(mDir + "/log"));
        deployment::clear();
    }
    // Runs after a failed ASSERT too, so no deployment value reaches the next test.
    void TearDown() override { deployment::clear(); }

    // Each call uses the same path, so a document has to be parsed before the next one is written.
    std::string file(const std::string& bytes)
    {
        const std::string path = mDir + "/configInfo.xml";
        testsupport::writeFile(path, bytes);
        return path;
    }
    // Every log file of the run: the test may cross the hour at which the
    // log moves to a new file.
    std::string logText() const
    {
        // Lines still held in memory would be missing from the files read below.
        flushLog();
        std::string text;
        const QDir folder(QString::fromStdString(mDir + "/log"));
        for (const QString& name : folder.entryList({"*.log"}, QDir::Files, QDir::Name))
            text += testsupport::readFile(folder.filePath(name).toStdString());
        return text;
    }

    std::string mDir;
};

void expectValues(const ConfigScript& script, const Values& v, const char* name)
{
    // Adds the case's name to a failure; the line numbers in this shared helper would not tell
    // which case it was.
    SCOPED_TRACE(name);
    EXPECT_EQ(script.getLiveUpdatingUrl(), v.url);
    EXPECT_EQ(script.getSoftwareVersion(), v.version);
    EXPECT_EQ(script.getDebugLogEnable(), v.debug);
    EXPECT_EQ(script.getUseProxy(), v.proxy);
}

TEST_F(ConfigScriptTest, ReadsTheFourValuesByTheirRules)
{
    // Each value sits in an inner element named like its outer one. Text placed directly in the
    // outer element is not read, as a case below shows.
    const std::string debugging = "<LiveUpdatingUrl><LiveUpdatingUrl>https://u.invalid/p.xml</LiveUpdatingUrl>"
                                  "</LiveUpdatingUrl><SoftwareVersion><SoftwareVersion>2.1.0</SoftwareVersion>"
                                  "</SoftwareVersion>";
    // Only the exact text "true" turns the proxy on: "True" gives false there, yet comes back
    // unchanged as the debug value. A prolog with just a comment parses and sets nothing, whereas
    // a file of no bytes fails.
    const std::vector<Case> cases = {
        {"all set", configWith(debugging + "<Debugging><DebugLogEnable>true</DebugLogEnable><UseProxy>true</UseProxy>"
                                           "</Debugging>"),
         true, {"https://u.invalid/p.xml", "2.1.0", "true", true}},
        {"True is not true", configWith("<Debugging><DebugLogEnable>True</DebugLogEnable><UseProxy>True</UseProxy>"
                                        "</Debugging>"),
         true, {"", "", "True", false}},
        {"TRUE is not true", configWith("<Debugging><UseProxy>TRUE</UseProxy></Debugging>"), true, {"", "", "", false}},
        {"blanks kept, entities resolved",
         configWith("<SoftwareVersion><SoftwareVersion> 1.0 &amp; b</SoftwareVersion></SoftwareVersion>"), true,
         {"", " 1.0 & b", "", false}},
        {"address as the outer element's own text",
         configWith("<LiveUpdatingUrl>https://u.invalid/p.xml</LiveUpdatingUrl>"), true, {"", "", "", false}},
        {"no elements at all", "<?xml version=\"1.0\"?><!-- nothing -->", true, {"", "", "", false}},
        {"malformed", configWith("<Debugging><UseProxy>true</UseProxy>"), false, {"", "", "", false}},
        {"empty file", "", false, {"", "", "", false}},
    };
    for (const Case& c : cases) {
        // A new object for each case, since values left by an earlier parse would otherwise show
        // up in the next.
        ConfigScript script;
        EXPECT_EQ(script.parseInfoXml(file(c.xml)), c.ok) << c.name;
        expectValues(script, c.expected, c.name);
    }
}

TEST_F(ConfigScriptTest, AbsentElementsKeepValuesAndDebuggingReplacesBothSwitches)
{
    ConfigScript script;
    ASSERT_TRUE(script.parseInfoXml(file(configWith(
        "<SoftwareVersion><SoftwareVersion>3.0</SoftwareVersion></SoftwareVersion>"
        "<Debugging><DebugLogEnable>true</DebugLogEnable><UseProxy>true</UseProxy></Debugging>"))));
    // A second file without SoftwareVersion keeps it; its Debugging element
    // with only UseProxy clears DebugLogEnable.
    ASSERT_TRUE(script.parseInfoXml(file(configWith("<Debugging><UseProxy>false</UseProxy></Debugging>"))));
    expectValues(script, {"", "3.0", "", false}, "second file");
}

TEST_F(ConfigScriptTest, MalformedFileLeavesValuesAndLogsTheError)
{
    ConfigScript script;
    ASSERT_TRUE(script.parseInfoXml(file(configWith("<Debugging><UseProxy>true</UseProxy></Debugging>"
                                                    "<Deployment><CaFile>/a.pem</CaFile></Deployment>"))));
    // The wrong closing tag comes after a complete UseProxy element, and both values differ from
    // the first file's. Applying any part before the error is noticed would show as false or
    // "/b.pem".
    EXPECT_FALSE(script.parseInfoXml(file(configWith("<Debugging><UseProxy>false</UseProxy></Debug>"
                                                     "<Deployment><CaFile>/b.pem</CaFile></Deployment>"))));
    EXPECT_TRUE(script.getUseProxy());
    EXPECT_EQ(deployment::value("CaFile"), "/a.pem");
    EXPECT_TRUE(testsupport::hasLogLine(logText(), "[LOG_ERROR]", {mDir})) << logText();
}

TEST_F(ConfigScriptTest, MissingFileFails)
{
    ConfigScript script;
    EXPECT_FALSE(script.parseInfoXml(mDir + "/none.xml"));
    // On Linux a folder can be opened for reading and fails only later, so this is a different
    // case from the missing file.
    EXPECT_FALSE(script.parseInfoXml(mDir)); // a folder
}

TEST_F(ConfigScriptTest, DeploymentChildrenBecomeDeploymentValues)
{
    // Set before parsing, to show that a Deployment element adds to the store and does not empty
    // it first.
    deployment::setValue("Untouched", "kept");
    ConfigScript script;
    ASSERT_TRUE(script.parseInfoXml(file(configWith("<Deployment>\n"
                                                    "  <ServerOrigin>https://update.orvando.invalid</ServerOrigin>\n"
                                                    "  <CaFile></CaFile>\n"
                                                    "  <ClientKey>s3cr3t-value</ClientKey>\n"
                                                    "</Deployment>"))));
    EXPECT_EQ(deployment::value("ServerOrigin"), "https://update.orvando.invalid");
    EXPECT_TRUE(deployment::has("CaFile"));
    // An empty element counts as set: the fallback "x" is for absent names only.
    EXPECT_EQ(deployment::value("CaFile", "x"), "");
    EXPECT_EQ(deployment::value("ClientKey"), "s3cr3t-value");
    EXPECT_EQ(deployment::value("Untouched"), "kept");
    // Deployment values can be secrets, so parsing must not write them to the log.
    EXPECT_EQ(logText().find("s3cr3t-value"), std::string::npos);
}

// Reads the configInfo.xml of the source tree, so editing that file can fail this test. The has()
// checks ask only that the names are present; an empty value would pass.
TEST_F(ConfigScriptTest, ProjectFileParsesWithSwitchesOff)
{
    deployment::clear();
    ConfigScript script;
    ASSERT_TRUE(script.parseInfoXml(testsupport::sourceDir() + "/configInfo.xml"));
    EXPECT_FALSE(script.getUseProxy());
    EXPECT_NE(script.getDebugLogEnable(), "true");
    EXPECT_TRUE(deployment::has("ServerOrigin"));
    EXPECT_TRUE(deployment::has("ServerOriginEU"));
    EXPECT_TRUE(deployment::has("CaFile"));
    EXPECT_EQ("LM-GEN5W", deployment::value("SetupGuideNaviId.LM.KR.7"));
}

// Only the very first child counts. In c a comment precedes the text and in d the text lies one
// element deeper, so both give an empty string. Null does too, which lets a caller pass on a
// FirstChildElement result without checking it.
TEST(XmlUtilsTest, ElementTextIsTheFirstChildWhenItIsText)
{
    tinyxml2::XMLDocument doc(true, tinyxml2::PRESERVE_WHITESPACE);
    ASSERT_EQ(doc.Parse("<r><a> x </a><b/><c><!--n-->t</c><d><e>t</e></d></r>"), tinyxml2::XML_SUCCESS);
    const tinyxml2::XMLElement* r = doc.RootElement();
    EXPECT_EQ(getXmlElementText(r->FirstChildElement("a")), " x ");
    EXPECT_EQ(getXmlElementText(r->FirstChildElement("b")), "");
    EXPECT_EQ(getXmlElementText(r->FirstChildElement("c")), "");
    EXPECT_EQ(getXmlElementText(r->FirstChildElement("d")), "");
    EXPECT_EQ(getXmlElementText(nullptr), "");
}

TEST(XmlUtilsTest, OpensUtf8PathsAndReportsFailure)
{
    const std::string dir = testsupport::makeTempDir("xml");
    // On Windows a plain fopen takes the path in the process's code page, by default not UTF-8,
    // and would miss a name like this.
    const std::string path = dir + "/설정 ü.xml";
    testsupport::writeFile(path, "<r/>");
    FILE* f = xmlFileOpen(path.c_str(), "rb");
    // Has to stop the test here, as fclose must not be given null.
    ASSERT_NE(f, nullptr);
    std::fclose(f);
    EXPECT_EQ(xmlFileOpen((dir + "/missing.xml").c_str(), "rb"), nullptr);
}

} // namespace
