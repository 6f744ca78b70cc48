// The web views against servers signed by the deployment's CA: with that
// CA file the real local server's system guide page loads in a real web
// view, its picture included; with another CA, or none, the page is refused
// for its certificate. Each case runs in a process of its own (the
// certificate store is one per process). A CA file that cannot be used adds
// nothing and says why.
#include "app/WebPageTrust.h"

#include "testsupport/LocalServer.h"
#include "testsupport/TestFiles.h"

#include <QDir>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>

#include <fstream>

using testsupport::LocalServerTest;

namespace {

// What the probe program saw; "status" is empty when it gave no answer.
QJsonObject probe(const std::string& url, const std::string& caFile)
{
    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("QT_QPA_PLATFORM", "offscreen");
    env.insert("QT_QUICK_BACKEND", "software");
    // The web engine refuses to start for root with its sandbox.
    env.insert("QTWEBENGINE_DISABLE_SANDBOX", "1");
    process.setProcessEnvironment(env);
    process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    QStringList arguments{QString::fromStdString(url)};
    if (!caFile.empty())
        arguments << QString::fromStdString(caFile);
    process.start(QStringLiteral(WEB_PAGE_PROBE), arguments);
    if (!process.waitForFinished(180000)) {
        process.kill();
        process.waitForFinished(10000);
        return {};
    }
    const QByteArray output = process.readAllStandardOutput();
    const QList<QByteArray> lines = output.trimmed().split('\n');
    return QJsonDocument::fromJson(lines.last()).object();
}

// The guide page of the sample data for this address, and its title.
std::string sampleGuideTitle(const std::string& path)
{
    std::ifstream in(updateserver::sampleDataDir() + "/package.json");
    const nlohmann::json package = nlohmann::json::parse(in);
    for (const auto& page : package["guide"])
        if (page["path"] == path)
            return page["title"];
    return {};
}

class WebPageTrustTest : public LocalServerTest {};

} // namespace

TEST_F(WebPageTrustTest, GuidePageLoadsOnlyWithTheServersCa)
{
    const std::string path = "/KR/KO/systemGuide/v2/7";
    const std::string title = sampleGuideTitle(path);
    ASSERT_FALSE(title.empty()) << "the sample data has no page " << path;
    updateserver::TestCertificates other;
    std::string error;
    ASSERT_TRUE(updateserver::makeTestCertificates(testsupport::makeTempDir("other-ca"), other, error)) << error;

    struct Case {
        const char* name;
        std::string caFile;
        bool loads;
    };
    const Case cases[] = {
        {"the server's CA", sCerts.caFile, true},
        {"another CA of the same name", other.caFile, false},
        {"no CA file", "", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QJsonObject seen = probe(url(path), c.caFile);
        ASSERT_FALSE(seen.value("status").toString().isEmpty()) << "the page load never ended";
        EXPECT_EQ(seen.value("trusted").toInt(), c.caFile.empty() ? 0 : 1);
        EXPECT_EQ(seen.value("trustError").toString().toStdString(), "");
        if (c.loads) {
            EXPECT_EQ(seen.value("status").toString().toStdString(), "loaded");
            EXPECT_EQ(seen.value("title").toString().toStdString(), title);
            EXPECT_EQ(seen.value("pictures").toInt(), 1) << "the page's picture did not load";
            EXPECT_FALSE(seen.value("certificateError").toBool());
        } else {
            EXPECT_EQ(seen.value("status").toString().toStdString(), "failed");
            EXPECT_TRUE(seen.value("certificateError").toBool());
        }
    }
    // The user's certificate database, made where it was missing, is the
    // user's alone.
    const QFileInfo database(QDir::homePath() + QStringLiteral("/.pki/nssdb"));
    ASSERT_TRUE(database.isDir());
    EXPECT_EQ(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner,
              database.permissions() & ~(QFile::ReadUser | QFile::WriteUser | QFile::ExeUser));
}

TEST(WebPageTrust, UnusableCaFileAddsNothingAndSaysWhy)
{
    const std::string folder = testsupport::makeTempDir("ca-files");
    testsupport::writeFile(folder + "/empty.pem", "");
    testsupport::writeFile(folder + "/garbage.pem",
                           "-----BEGIN CERTIFICATE-----\nbm90IGEgY2VydGlmaWNhdGU=\n-----END CERTIFICATE-----\n");
    struct Case {
        const char* name;
        std::string path;
        const char* error;
    };
    const Case cases[] = {
        {"missing", folder + "/missing.pem", "cannot read"},
        {"a folder", folder, "cannot read"},
        {"empty", folder + "/empty.pem", "holds no PEM certificate"},
        {"not a certificate", folder + "/garbage.pem", "holds no PEM certificate"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const WebPageTrustResult result = trustCaFileForWebPages(c.path);
        EXPECT_EQ(result.added, 0);
        EXPECT_NE(result.error.find(c.error), std::string::npos) << result.error;
    }
    const WebPageTrustResult none = trustCaFileForWebPages("");
    EXPECT_EQ(none.added, 0);
    EXPECT_EQ(none.error, "");
}
