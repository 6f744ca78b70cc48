// The start-up version check in an installation this user cannot replace:
// the test program runs from the program folder of an installation whose
// folder is made immutable (root writes it otherwise), against the local
// update server over verified TLS.
#include "managers/LiveUpdateManager.h"

#include "foundation/Deployment.h"
#include "platform/selfupdate/RefusedRelease.h"
#include "scene/SceneController.h"
#include "testsupport/LocalServer.h"
#include "testsupport/TestFiles.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>

namespace {

const char* kInfoPath = "/UPDATE_PROGRAM_DOWNLOAD/UPDATE_CLIENT/CrossPlatform/packageinfo.xml";

// A newer release whose package has the hash `sha1`: another hash is
// another release.
std::string release(const std::string& sha1)
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<packageInfo><release><version>1.0.2025.0700"
           "</version><date>2025-07-01</date></release><packages><package><name>orvando</name><hash>"
        + sha1 + "</hash><host>https://example.invalid</host><source>/orvando.zip</source>"
                 "<platform>linux</platform><size>10</size></package></packages><install/></packageInfo>\n";
}

// The installation folder made immutable for the scope: not even root may
// write it. Undone at the end of the scope, also of a failed test.
class Immutable {
public:
    explicit Immutable(const QString& folder) : mFolder(folder)
    {
        mOn = QProcess::execute(QStringLiteral("chattr"), {QStringLiteral("+i"), mFolder}) == 0;
    }
    ~Immutable() { off(); }
    bool on() const { return mOn; }
    void off()
    {
        if (mOn)
            QProcess::execute(QStringLiteral("chattr"), {QStringLiteral("-i"), mFolder});
        mOn = false;
    }

private:
    QString mFolder;
    bool mOn = false;
};

} // namespace

class UnreplaceableInstall : public testsupport::LocalServerTest {
protected:
    static void SetUpTestSuite()
    {
        sDataDir = startSuiteServerOnOwnData();
        // A Vantrel that would start: only the check keeps it from it.
        const QString folder = QCoreApplication::applicationDirPath();
        QProcess::execute(QStringLiteral("chattr"), {QStringLiteral("-i"), install()});
        const std::string vantrel = (folder + "/Vantrel").toStdString();
        testsupport::writeFile(vantrel, "#!/bin/sh\nexit 0\n");
        QFile::setPermissions(QString::fromStdString(vantrel),
                              QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    }
    void SetUp() override
    {
        LocalServerTest::SetUp();
        deployment::setValue("LiveUpdateOrigin", sServer->origin());
        QFile::remove(QString::fromStdString(vantrel::refusedReleasePath()));
    }
    void TearDown() override
    {
        QFile::remove(QString::fromStdString(vantrel::refusedReleasePath()));
        LocalServerTest::TearDown();
    }
    static QString install() { return QDir::cleanPath(QCoreApplication::applicationDirPath() + "/.."); }
    static void serve(const std::string& body) { testsupport::writeFile(sDataDir + "/files" + kInfoPath, body); }

    static inline std::string sDataDir;
};

// Said once for a release, at its first start; a new release is said once
// again; once the installation can be written, the update starts.
TEST_F(UnreplaceableInstall, IsSaidOncePerReleaseAndTheProgramStartsAsItIs)
{
    LiveUpdateManager* manager = LiveUpdateManager::getInstance();
    Immutable immutable(install());
    if (!immutable.on())
        GTEST_SKIP() << "the file system cannot make " << qPrintable(install()) << " immutable";

    serve(release("aaaa"));
    EXPECT_EQ(0, manager->checkNewVersion("1.0.2025.0601"));
    EXPECT_EQ(SceneController::NoticeNotReplaceable, manager->startNotice());
    for (int start = 0; start < 2; ++start) {
        EXPECT_EQ(0, manager->checkNewVersion("1.0.2025.0601"));
        EXPECT_EQ(SceneController::NoUpdateNotice, manager->startNotice()) << "start " << start;
    }

    serve(release("bbbb"));
    EXPECT_EQ(0, manager->checkNewVersion("1.0.2025.0601"));
    EXPECT_EQ(SceneController::NoticeNotReplaceable, manager->startNotice());
    EXPECT_EQ(0, manager->checkNewVersion("1.0.2025.0601"));
    EXPECT_EQ(SceneController::NoUpdateNotice, manager->startNotice());

    immutable.off();
    serve(release("cccc"));
    EXPECT_EQ(1, manager->checkNewVersion("1.0.2025.0601"));
    EXPECT_EQ(SceneController::NoUpdateNotice, manager->startNotice());
}
