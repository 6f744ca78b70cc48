// The start-up version check through the real facade, against the local
// update server over verified TLS.
#include "managers/LiveUpdateManager.h"

#include "foundation/Deployment.h"
#include "platform/selfupdate/RefusedRelease.h"
#include "testsupport/LocalServer.h"

#include "testsupport/TestFiles.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <cstdio>
#include <QDir>
#include <QFile>

namespace {

const char* kInfoPath = "/UPDATE_PROGRAM_DOWNLOAD/UPDATE_CLIENT/CrossPlatform/packageinfo.xml";

std::string description(const std::string& version)
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<packageInfo><release><version>" + version
        + "</version><date>2025-06-01</date></release><packages/><install/></packageInfo>\n";
}

} // namespace

class CheckNewVersion : public testsupport::LocalServerTest {
protected:
    static void SetUpTestSuite()
    {
        sDataDir = startSuiteServerOnOwnData();
        // "1" means that Vantrel was started: a stand-in where the check
        // looks for it, beside the test program, which ends at once.
        const QString folder = QCoreApplication::applicationDirPath() + "/package";
        QDir().mkpath(folder);
        // Written under a name with the process id and then renamed, so a test program running
        // beside this one does not meet a half-written script at the final name.
        const std::string temporary = (folder + "/.Vantrel." + QString::number(QCoreApplication::applicationPid())).toStdString();
        testsupport::writeFile(temporary, "#!/bin/sh\nexit 0\n");
        // Set before the rename, so the script can already be run when it appears as Vantrel.
        QFile::setPermissions(QString::fromStdString(temporary), QFileDevice::ReadOwner | QFileDevice::WriteOwner
                                                                     | QFileDevice::ExeOwner);
        std::rename(temporary.c_str(), (folder + "/Vantrel").toStdString().c_str());
    }
    void SetUp() override
    {
        LocalServerTest::SetUp();
        deployment::setValue("LiveUpdateOrigin", sServer->origin());
        // The folder outlives a single test, so a description left by the one before would answer
        // here.
        QFile::remove(QString::fromStdString(sDataDir + "/files" + kInfoPath));
    }
    static void serve(const std::string& body)
    {
        testsupport::writeFile(sDataDir + "/files" + kInfoPath, body);
    }

    static inline std::string sDataDir;
};

TEST_F(CheckNewVersion, Results)
{
    // An empty version is still served, as a description with an empty version element; only null
    // leaves the file out.
    const struct {
        const char* what;
        const char* served; // null: nothing served (404)
        int expected;
    } cases[] = {
        {"newer version", "1.0.2025.0700", 1},
        {"newer by number, not by text", "1.0.2025.10000", 1},
        {"same version", "1.0.2025.0601", 0},
        {"older version", "1.0.2024.0601", 0},
        {"no version named", "", 0},
        {"no description on the server", nullptr, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Without this the row with null would be answered by the description of the row before
        // it.
        QFile::remove(QString::fromStdString(sDataDir + "/files" + kInfoPath));
        if (c.served)
            serve(description(c.served));
        EXPECT_EQ(c.expected, LiveUpdateManager::getInstance()->checkNewVersion("1.0.2025.0601"));
    }
}

TEST_F(CheckNewVersion, AnUnreadableDescriptionLetsTheProgramStart)
{
    // The server is reached and answers, so the result is 0 and not the -1 of a missing network.
    serve("this is not xml <");
    EXPECT_EQ(0, LiveUpdateManager::getInstance()->checkNewVersion("1.0.2025.0601"));
}

TEST_F(CheckNewVersion, UnreachableServerMeansNoNetwork)
{
    deployment::setValue("LiveUpdateOrigin", "https://127.0.0.1:1");
    EXPECT_EQ(-1, LiveUpdateManager::getInstance()->checkNewVersion("1.0.2025.0601"));
}

TEST_F(CheckNewVersion, AnUntrustedServerIsNoAnswer)
{
    // Far newer than the program, so a description accepted despite the failed trust would show up
    // as 1.
    serve(description("9.9.9.9"));
    deployment::setValue("CaFile", "");
    EXPECT_EQ(-1, LiveUpdateManager::getInstance()->checkNewVersion("1.0.2025.0601"));
}

// A release that the self-updater refused is not handed over again; once
// the server's release changes (another package), it is.
TEST_F(CheckNewVersion, ARefusedReleaseIsOfferedAgainOnlyOnceTheServersReleaseChanges)
{
    // Version and date are the same in both releases and newer than the program's; only the
    // package hash tells them apart.
    auto withPackage = [](const std::string& sha1) {
        return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<packageInfo><release><version>1.0.2025.0700"
               "</version><date>2025-07-01</date></release><packages><package><name>orvando</name><hash>"
               + sha1 + "</hash><host>https://example.invalid</host><source>/orvando.zip</source>"
                        "<platform>linux</platform><size>10</size></package></packages><install/></packageInfo>\n";
    };
    const std::string served = sDataDir + "/files" + kInfoPath;
    serve(withPackage("aaaa"));
    // The identity is computed from the served file, so serve must come first.
    ASSERT_TRUE(vantrel::rememberRefusedRelease(vantrel::releaseIdentityOfFile(served)));
    EXPECT_EQ(0, LiveUpdateManager::getInstance()->checkNewVersion("1.0.2025.0601"));
    // Asked twice, because the first check must not use up the remembered refusal.
    EXPECT_EQ(0, LiveUpdateManager::getInstance()->checkNewVersion("1.0.2025.0601"));
    serve(withPackage("bbbb"));
    EXPECT_EQ(1, LiveUpdateManager::getInstance()->checkNewVersion("1.0.2025.0601"));
    // The refusal is kept in a file, which would otherwise remain after this test.
    QFile::remove(QString::fromStdString(vantrel::refusedReleasePath()));
}

