// The installer's leftovers and the developer switch.
#include "app/InstallerCleanup.h"

#include "foundation/ApplicationContext.h"
#include "foundation/fileutils/FileUtils.h"
#include "foundation/settings/IniKey.h"
#include "platform/HPlatformInterface.h"

#include "testsupport/TestFiles.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QStandardPaths>

#include <filesystem>

namespace fs = std::filesystem;
using testsupport::fileExists;
using testsupport::makeTempDir;
using testsupport::writeFile;

namespace {

// Exercises the removal of the installer's leftovers and the switch into develop mode against real
// files in private folders. The fixture builds an install folder with a log and records its path
// in the common section of the INI; each fixture test then adds the path of an installer folder,
// calls removeInstallerTempFiles() and looks at what is left on disk. The two plain tests at the
// end take no fixture: one calls the folder check directly, the other works in the user's
// documents location.
void setCommon(eKeyOfINI key, const std::string& value)
{
    HPlatformInterface::getInstance()->setQebINI(toInt(key), value, IniSection::COMMON);
}

// A temporary folder of the installer under the private temporary folder.
std::string makeInstallerFolder(const std::string& name)
{
    // The name is appended without a separator, so the folder lands inside the temporary folder
    // only because tempPath() ends in one.
    const std::string folder = FileUtils::tempPath() + name;
    writeFile(folder + "/setup.dat", "x");
    return folder;
}

class InstallerCleanup : public ::testing::Test {
protected:
    void SetUp() override
    {
        // removeInstallerTempFiles() takes no arguments, so what it works from has to be in place
        // as process-wide state before each test calls it.
        QCoreApplication::setApplicationName("Orvando");
        ASSERT_FALSE(FileUtils::tempPath().empty());
        mInstall = makeTempDir("install");
        writeFile(mInstall + "/InstallationLog.txt", "log");
        fs::create_directories(mInstall + "/log");
        // An empty value stands for a program that has not run yet, the state in which the cleanup
        // acts; a value left by an earlier test would turn it off.
        setCommon(eKeyOfINI::FirstRunning, "");
        setCommon(eKeyOfINI::InstallPath, mInstall);
    }
    std::string mInstall;
};

} // namespace

TEST_F(InstallerCleanup, RemovesTheInstallerFolderAndMovesItsLog)
{
    const std::string folder = makeInstallerFolder("OrvandoInstaller-1234");
    setCommon(eKeyOfINI::InstallerTempPath, folder);
    removeInstallerTempFiles();
    // The folder still held setup.dat, so the removal has to be recursive.
    EXPECT_FALSE(fileExists(folder));
    EXPECT_FALSE(fileExists(mInstall + "/InstallationLog.txt"));
    EXPECT_EQ("log", testsupport::readFile(mInstall + "/log/InstallationLog.txt"));
}

TEST_F(InstallerCleanup, NothingIsTouchedOnceFirstRunningIsSet)
{
    const std::string folder = makeInstallerFolder("OrvandoInstaller");
    setCommon(eKeyOfINI::InstallerTempPath, folder);
    // Set after the fixture's empty value and before the call; everything else is as in the
    // removal test, so this value alone makes the difference.
    setCommon(eKeyOfINI::FirstRunning, "0");
    removeInstallerTempFiles();
    EXPECT_TRUE(fileExists(folder + "/setup.dat"));
    EXPECT_TRUE(fileExists(mInstall + "/InstallationLog.txt"));
}

TEST_F(InstallerCleanup, KeepsAFolderThatIsNotTheInstallersOwn)
{
    const std::string outside = makeTempDir("OrvandoInstaller-outside"); // not under the temporary folder
    writeFile(outside + "/keep", "x");
    const std::string wrongName = makeInstallerFolder("Documents");
    const std::string target = makeInstallerFolder("OrvandoInstaller-target");
    const std::string link = FileUtils::tempPath() + "OrvandoInstaller-link";
    fs::create_directory_symlink(target, link);

    // Each path fails for a different reason: the first has a fitting start of the name but the
    // wrong parent, the second the right parent but the wrong name, the third is a link to a
    // folder that would pass, and the last begins like an installer folder but leads through
    // \"..\" to Documents.
    for (const std::string& path : {outside, wrongName, link, FileUtils::tempPath() + "OrvandoInstaller/../Documents"}) {
        SCOPED_TRACE(path);
        setCommon(eKeyOfINI::InstallerTempPath, path);
        removeInstallerTempFiles();
    }
    EXPECT_TRUE(fileExists(outside + "/keep"));
    EXPECT_TRUE(fileExists(wrongName + "/setup.dat"));
    // A removal that followed the link would empty this folder even if the link itself stayed.
    EXPECT_TRUE(fileExists(target + "/setup.dat"));
    EXPECT_TRUE(fs::is_symlink(link));
}

TEST_F(InstallerCleanup, AnExistingLogTargetStopsNothing)
{
    writeFile(mInstall + "/log/InstallationLog.txt", "older");
    // This folder is never created, so the call meets a missing folder and an occupied log target
    // at once, and neither log may be lost.
    setCommon(eKeyOfINI::InstallerTempPath, FileUtils::tempPath() + "OrvandoInstaller-missing");
    removeInstallerTempFiles();
    EXPECT_EQ("older", testsupport::readFile(mInstall + "/log/InstallationLog.txt"));
    EXPECT_TRUE(fileExists(mInstall + "/InstallationLog.txt"));
}

TEST(InstallerFolder, Checks)
{
    const std::string temp = FileUtils::tempPath();
    const std::string folder = temp + "OrvandoInstaller.tmp";
    fs::create_directories(folder);
    EXPECT_TRUE(isInstallerTempFolder(folder, temp, "Orvando"));
    EXPECT_TRUE(isInstallerTempFolder(folder + "/", temp, "Orvando"));
    // The temporary folder itself must be refused, or the cleanup would delete what other programs
    // keep there.
    EXPECT_FALSE(isInstallerTempFolder(temp, temp, "Orvando"));
    EXPECT_FALSE(isInstallerTempFolder(folder, "", "Orvando"));
    EXPECT_FALSE(isInstallerTempFolder("", temp, "Orvando"));
    EXPECT_FALSE(isInstallerTempFolder(folder, temp, "Other"));
    // The name and the parent both fit here, so only being a plain file rules it out.
    writeFile(temp + "OrvandoInstaller.file", "x");
    EXPECT_FALSE(isInstallerTempFolder(temp + "OrvandoInstaller.file", temp, "Orvando"));
    EXPECT_EQ("MyAppInstaller", installerFolderName("My App"));
}

TEST(DeveloperSwitch, FollowsTheMarkerFile)
{
    const std::string documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation).toStdString();
    ASSERT_FALSE(documents.empty());
    fs::remove_all(documents + "/develop");

    // Starting from true shows that a missing marker actively clears the mode rather than leaving
    // it alone.
    ApplicationContext::getInstance().setDevelopMode(true);
    applyDeveloperSwitch();
    EXPECT_FALSE(ApplicationContext::getInstance().isDevelopMode());

    writeFile(documents + "/develop", "");
    applyDeveloperSwitch();
    EXPECT_TRUE(ApplicationContext::getInstance().isDevelopMode());

    // A folder of that name is no marker.
    fs::remove(documents + "/develop");
    fs::create_directories(documents + "/develop");
    applyDeveloperSwitch();
    EXPECT_FALSE(ApplicationContext::getInstance().isDevelopMode());
}
