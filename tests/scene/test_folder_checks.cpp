// The download-folder checks on real folders: folder-dialog addresses,
// the UTF-8 length limit, missing, read-only and system folders, a folder
// on a removable drive (an exFAT image on a loop device), the storage
// location list, and the deletion of downloaded map data.
#include "scene/FolderRules.h"
#include "scene/SceneController.h"

#include "testsupport/LoopDrive.h"
#include "testsupport/Storage.h"
#include "testsupport/TestFiles.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSignalSpy>
#include <QTest>
#include <QUrl>

#include <sys/stat.h>

#include <algorithm>
#include <atomic>
#include <filesystem>

namespace fs = std::filesystem;

namespace {

QString url(const std::string& path)
{
    return QUrl::fromLocalFile(QString::fromStdString(path)).toString();
}

// Folder paths of an exact UTF-8 length, of two-byte letters where they fit.
std::string folderOfLength(const std::string& base, size_t bytes)
{
    // Each such letter is two bytes, so a 150-byte path has fewer than 150 characters. A check
    // that counted characters instead of bytes would let it pass and fail the test.
    return testsupport::folderOfLength(base, bytes, "\xC3\xA9"); // é
}

} // namespace

TEST(FolderRules, FolderArguments)
{
    // A trailing slash is dropped except for the root, and %20 becomes a space. Other schemes,
    // relative paths, empty text and file addresses with a host are refused.
    const struct {
        const char* argument;
        bool local;
        const char* path;
    } cases[] = {
        {"file:///home/user/Maps", true, "/home/user/Maps"},
        {"file:///home/user/Maps/", true, "/home/user/Maps"},
        {"file:///home/user/My%20Maps", true, "/home/user/My Maps"},
        {"/home/user/Maps", true, "/home/user/Maps"},
        {"file:///", true, "/"},
        {"https://example.invalid/x", false, ""},
        {"home/user/Maps", false, ""},
        {"", false, ""},
        {"file://server/share", false, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.argument);
        // Fresh for each row, so the refused rows also show that no path is left in it.
        QString path;
        EXPECT_EQ(c.local, folderrules::localFolderOf(c.argument, path));
        EXPECT_EQ(QString(c.path), path);
    }
}

TEST(FolderRules, ChecksOnRealFolders)
{
    const std::string base = testsupport::makeTempDir("folders");
    const std::string plain = base + "/Maps";
    fs::create_directories(plain);
    // These two lie on either side of the limit: 149 bytes is accepted, 150 is too long.
    const std::string at149 = folderOfLength(base, 149);
    const std::string at150 = folderOfLength(base, 150);
    // Checks the helper first; with a wrong length the rows below would prove nothing about the
    // limit.
    ASSERT_EQ(149u, at149.size());
    ASSERT_EQ(150u, at150.size());
    // A path that is too long has its own code, while missing and system folders share
    // kFolderError. /var/tmp is normally writable by everyone, so its refusal comes from where it
    // lies and not from its permissions.
    const struct {
        std::string path;
        int result;
    } cases[] = {
        {plain, folderrules::kFolderOk},
        {at149, folderrules::kFolderOk},
        {at150, folderrules::kPathTooLong},
        {base + "/missing", folderrules::kFolderError},
        {"/", folderrules::kFolderError},
        {"/etc", folderrules::kFolderError},
        {"/usr/share", folderrules::kFolderError},
        {"/proc", folderrules::kFolderError},
        {"/var/tmp", folderrules::kFolderError},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(c.result, folderrules::checkFolder(c.path, {}));
    }
}

// Shows one directory under two paths, one writable and one read-only, so the mount is the only
// difference between the two checks.
TEST(FolderRules, AReadOnlyFolderIsRefused)
{
    const std::string base = testsupport::makeTempDir("readonly");
    const std::string source = base + "/source";
    const std::string view = base + "/view";
    fs::create_directories(source);
    fs::create_directories(view);
    // A read-only bind mount refuses writes also to root.
    if (QProcess::execute("mount", {"--bind", QString::fromStdString(source), QString::fromStdString(view)}) != 0)
        GTEST_SKIP() << "bind mounts are not available here";
    // A bind mount takes over the options of its source, so read-only needs this second step.
    const int remount = QProcess::execute("mount", {"-o", "remount,ro,bind", QString::fromStdString(view)});
    if (remount == 0) {
        EXPECT_EQ(folderrules::kFolderError, folderrules::checkFolder(view, {}));
    }
    // Unmounts before any skip, and the check above is an EXPECT, so the mount is removed whatever
    // the result.
    QProcess::execute("umount", {QString::fromStdString(view)});
    if (remount != 0)
        GTEST_SKIP() << "read-only remount refused";
    // The same directory through its writable path passes, so the refusal above was due to the
    // mount.
    EXPECT_EQ(folderrules::kFolderOk, folderrules::checkFolder(source, {}));
}

// Follows a folder from the dialog's address to the stored setting. The check returns 0 for a
// usable folder, 5 for a path that is too long and 2 for an address that is not local or a folder
// that is missing.
TEST(FolderRules, TheControllerTakesDialogAddresses)
{
    SceneController scene(HPlatformInterface::getInstance());
    const std::string base = testsupport::makeTempDir("dialog");
    EXPECT_EQ(0, scene.sendSaveFolderCheck(url(base), true));
    EXPECT_EQ(0, scene.sendSaveFolderCheck(url(base), false, true));
    EXPECT_EQ(5, scene.sendSaveFolderCheck(url(folderOfLength(base, 150)), true));
    EXPECT_EQ(2, scene.sendSaveFolderCheck("https://example.invalid/", true));
    EXPECT_EQ(2, scene.sendSaveFolderCheck(url(base + "/gone"), true));

    // The chosen folder becomes the storage folder, as a path.
    QSignalSpy changed(&scene, &SceneController::storageFolderChanged);
    scene.sendSaveFolder(url(base));
    EXPECT_EQ(QString::fromStdString(base), scene.getStorageFolder());
    EXPECT_EQ(1, changed.count());
    // A text that is no local folder is ignored and the earlier choice stays.
    scene.sendSaveFolder("not a folder");
    EXPECT_EQ(QString::fromStdString(base), scene.getStorageFolder());

    // Modify takes the parent and stores it.
    scene.sendSaveFolderModify(url(base + "/Sub"));
    // "Sub" was never created: only its parent has to exist, and that parent is base.
    EXPECT_EQ(QString::fromStdString(base), scene.getStorageFolder());
    EXPECT_EQ(QString::fromStdString(base), scene.getSaveFolderINI());

    // A parent that would fail the folder check itself is never stored.
    const std::string longParent = folderOfLength(base, 150);
    // The parents are, in order, a system folder, the root, a missing folder and a path of 150
    // bytes. After each one both the storage folder and the saved setting must still be base.
    for (const std::string& child : {std::string("/etc/Maps"), std::string("/Maps"), base + "/gone/Sub",
                                     longParent + "/Sub"}) {
        SCOPED_TRACE(child);
        scene.sendSaveFolderModify(url(child));
        EXPECT_EQ(QString::fromStdString(base), scene.getStorageFolder());
        EXPECT_EQ(QString::fromStdString(base), scene.getSaveFolderINI());
    }
}

// Fixture with a mounted exFAT image labelled MAPSD and a facade that reports removable drives. A
// test body starts only after the drive has shown up in that facade's list.
class RemovableFolder : public ::testing::Test {
protected:
    void SetUp() override
    {
        mDrive = testsupport::LoopDrive::forTest(64, testsupport::DriveFormat::Exfat, "MAPSD",
                                                 testsupport::DriveMount::Required);
        if (!mDrive)
            return;
        mFacade = testsupport::storageOnlyFacade();
        // The drive is listed once the service has seen it (other tests on
        // this machine may have drives of their own attached).
        for (int i = 0; i < 200 && !listed(); ++i)
            QTest::qWait(50);
        // The loop above waits at most 200 times 50 ms, about ten seconds, and keeps the event
        // loop running meanwhile.
        ASSERT_TRUE(listed());
    }
    // Asks for the list anew on each call and matches by mount point, since a label could also
    // belong to another attached drive.
    bool listed()
    {
        const StorageDeviceList drives = removable();
        return std::any_of(drives.begin(), drives.end(),
                           [this](const auto& d) { return d.second.volumePath == mDrive->mountPoint(); });
    }
    StorageDeviceList removable()
    {
        StorageDeviceList drives;
        mFacade->getRemovableDriveInfo(drives);
        return drives;
    }
    // Declared before the facade and so destroyed after it: the drive outlives the service that
    // watches it.
    std::unique_ptr<testsupport::LoopDrive> mDrive;
    std::unique_ptr<HPlatformInterface> mFacade;
};

// A folder on the drive gives 1 where an ordinary one gives 0. Level 8 still gives 1; level 9
// gives 0, so it is not refused but no longer counted as being on the drive.
TEST_F(RemovableFolder, AFolderOnTheDriveIsOneUpToEightLevelsDown)
{
    SceneController scene(mFacade.get());
    const std::string root = mDrive->mountPoint();
    // Grows by one folder in each pass, so level 3 is /d1/d2/d3 below the mount point.
    std::string deep = root;
    for (int level = 1; level <= 9; ++level) {
        deep += "/d" + std::to_string(level);
        fs::create_directories(deep);
        SCOPED_TRACE(deep);
        EXPECT_EQ(level <= 8 ? 1 : 0, scene.sendSaveFolderCheck(url(deep), true));
    }
    EXPECT_EQ(1, scene.sendSaveFolderCheck(url(root), true));
    // The drive list holds the chosen folder's disk, then the drives
    // (other tests on this machine may have drives of their own attached).
    const StorageDeviceList drives = scene.getDriveList();
    // Guards both drives[0] and the search that starts at the second entry.
    ASSERT_GE(drives.size(), 2u);
    // No storage folder was set in this test; the folder checks alone put this disk first. The
    // same drive then appears a second time among the removable ones.
    EXPECT_EQ(root, drives[0].second.volumePath);
    EXPECT_TRUE(std::any_of(drives.begin() + 1, drives.end(),
                            [&root](const auto& d) { return d.second.volumePath == root; }));
}

TEST_F(RemovableFolder, TheStorageListNamesTheDriveByItsLabel)
{
    SceneController scene(mFacade.get());
    const std::string folder = testsupport::makeTempDir("storage");
    scene.setStorageFolder(QString::fromStdString(folder));
    // One language written left to right and one right to left, as the size text is laid out
    // differently for them.
    for (const char* language : {"en_US", "ar_ME"}) {
        SCOPED_TRACE(language);
        scene.setCurrentLanguage(language);
        const QVariantList texts = scene.getStorageFolderList();
        ASSERT_GE(texts.size(), 2);
        EXPECT_TRUE(texts[0].toString().contains(" GB ] - ")) << texts[0].toString().toStdString();
        QString drive;
        // Searched by label because the position depends on which other drives are attached.
        for (const QVariant& text : texts) {
            if (text.toString().startsWith("MAPSD "))
                drive = text.toString();
        }
        ASSERT_FALSE(drive.isEmpty());
        EXPECT_FALSE(drive.contains(':'));
        // In the Arabic text the unit stands before the number, right after the bracket; otherwise
        // it comes last.
        if (QString(language) == "ar_ME")
            EXPECT_TRUE(drive.contains(" ( GB ")) << drive.toStdString();
        else
            EXPECT_TRUE(drive.endsWith(" GB )")) << drive.toStdString();
    }
    // Selecting the drive makes it the target the download reads.
    const StorageDeviceList drives = scene.getDriveList();
    // Entry 0 is the storage folder's disk, so the search starts at 1 and 0 can mean "not found".
    int index = 0;
    for (size_t i = 1; i < drives.size(); ++i) {
        if (drives[i].second.volumePath == mDrive->mountPoint())
            index = static_cast<int>(i);
    }
    ASSERT_GT(index, 0);
    // The index comes first: setSelectDiskInfo takes the drive that the index points to at that
    // moment.
    scene.setSelectedDiskIndex(index);
    scene.setSelectDiskInfo();
    std::string path;
    scene.getSelectDrivePath(path);
    EXPECT_EQ(mDrive->mountPoint(), path);
    EXPECT_TRUE(scene.existSelectedDrive());
    // Request 2 puts the selected drive's label in place of %s.
    EXPECT_EQ(QString("Copy to MAPSD?"), scene.sendInsertStringRequest(2, "Copy to %s?"));
    scene.setSelectedDiskIndex(static_cast<int>(drives.size())); // beyond the list: nothing selected
    scene.setSelectDiskInfo();
    EXPECT_FALSE(scene.existSelectedDrive());
}

// A folder goes only if it is a real, visible folder that holds a journal named exactly after it.
// Each folder made here but the first two breaks one part of that rule.
TEST(TempFileDeletion, OnlyMapDataFoldersInsideTheStorageFolderGo)
{
    const std::string root = testsupport::makeTempDir("maps");
    const std::string outside = testsupport::makeTempDir("outside");
    // Creates the folder with a single file in it; the content does not matter, only the name.
    const auto make = [](const std::string& folder, const std::string& file) {
        fs::create_directories(folder);
        testsupport::writeFile(folder + "/" + file, "x");
    };
    make(root + "/LM_ASTER_NAV", "LM_ASTER_NAV.ver");      // map data: goes
    make(root + "/ZO_MIRA_NAV", "ZO_MIRA_NAV.ver");       // another vehicle's map data: goes
    make(root + "/PV_TARN_NAV", "PV_TARN_NAV.ver.bak");   // cut at the last "." it is not the folder: stays
    make(root + "/Photos", "holiday.jpg");                // no journal: stays
    make(root + "/Other", "LM_ASTER_NAV.ver");            // someone else's journal: stays
    make(root + "/.hidden", ".hidden.ver");               // hidden: stays
    make(outside + "/LINKED", "LINKED.ver");
    fs::create_directory_symlink(outside + "/LINKED", root + "/LINKED"); // a link: stays, target untouched

    SceneController scene(HPlatformInterface::getInstance());
    scene.setStorageFolder(QString::fromStdString(root));
    // Set up before the deletion starts, so that its signal cannot be missed.
    QSignalSpy status(&scene, &SceneController::tempFileDeletingStatusChanged);
    // -1 means that no deletion has been started yet; 1, below, that it has ended.
    EXPECT_EQ(-1, scene.getTempFileDeletingStatus());
    scene.sendTempFileDelete();
    // The deletion runs on a thread of its own. Waiting on the spy runs the event loop, through
    // which the status reaches this thread.
    ASSERT_TRUE(status.wait(20000));
    EXPECT_EQ(1, scene.getTempFileDeletingStatus());

    EXPECT_FALSE(fs::exists(root + "/LM_ASTER_NAV"));
    EXPECT_FALSE(fs::exists(root + "/ZO_MIRA_NAV"));
    EXPECT_TRUE(fs::exists(root + "/PV_TARN_NAV/PV_TARN_NAV.ver.bak"));
    EXPECT_TRUE(fs::exists(root + "/Photos/holiday.jpg"));
    EXPECT_TRUE(fs::exists(root + "/Other/LM_ASTER_NAV.ver"));
    EXPECT_TRUE(fs::exists(root + "/.hidden/.hidden.ver"));
    // Both ends are checked: the link must remain, and nothing may have been deleted through it.
    EXPECT_TRUE(fs::is_symlink(root + "/LINKED"));
    EXPECT_TRUE(fs::exists(outside + "/LINKED/LINKED.ver"));
}

// The end of a deletion tells what happened: folders deleted, nothing to
// delete (also for a storage folder that is not there), or the folder that
// could not be removed.
namespace {

// Runs one deletion to its end and returns its result: 0 when folders were deleted, 1 when there
// was nothing to delete, 2 when a folder could not be removed. A deletion that does not report
// within 20 seconds gives -2, which is none of the expected values.
int runDeletion(SceneController& scene, QString* failedFolder = nullptr)
{
    QSignalSpy status(&scene, &SceneController::tempFileDeletingStatusChanged);
    scene.sendTempFileDelete();
    if (!status.wait(20000))
        return -2;
    EXPECT_EQ(1, scene.getTempFileDeletingStatus());
    // Optional; callers that only need the result leave it out.
    if (failedFolder)
        *failedFolder = scene.getTempFileDeleteFailedFolder();
    return scene.getTempFileDeleteResult();
}

} // namespace

TEST(TempFileDeletion, TheEndTellsWhetherAnythingWasDeleted)
{
    const std::string root = testsupport::makeTempDir("outcome");
    fs::create_directories(root + "/Photos");
    SceneController scene(HPlatformInterface::getInstance());
    // Before the first deletion there is no result, which reads as -1.
    EXPECT_EQ(-1, scene.getTempFileDeleteResult());
    scene.setStorageFolder(QString::fromStdString(root));
    EXPECT_EQ(1, runDeletion(scene)); // no map data folder
    fs::create_directories(root + "/LM_ASTER_NAV");
    testsupport::writeFile(root + "/LM_ASTER_NAV/LM_ASTER_NAV.ver", "x");
    // A value the controller would not give, so the empty text afterwards proves that it was
    // really written.
    QString failed = "unset";
    EXPECT_EQ(0, runDeletion(scene, &failed));
    EXPECT_EQ(QString(), failed);
    EXPECT_FALSE(fs::exists(root + "/LM_ASTER_NAV"));
    // A storage folder that does not exist counts as nothing to delete, not as a failure.
    scene.setStorageFolder(QString::fromStdString(root + "/missing"));
    EXPECT_EQ(1, runDeletion(scene));
}

// Makes one of two map data folders impossible to delete and checks that the failure is reported
// by name without holding up the other.
TEST(TempFileDeletion, AFolderThatStaysIsNamed)
{
    // Ext4, because the immutable flag set below needs a file system that supports it.
    auto drive = testsupport::LoopDrive::forTest(64, testsupport::DriveFormat::Ext4, "",
                                                 testsupport::DriveMount::WhereDriverPresent);
    if (!drive)
        return;
    const std::string root = drive->mountPoint() + "/maps";
    for (const char* name : {"LM_ASTER_NAV", "ZO_MIRA_NAV"}) {
        fs::create_directories(root + "/" + name);
        testsupport::writeFile(root + "/" + name + "/" + name + ".ver", "x");
    }
    // Even root cannot remove an immutable file.
    const std::string locked = root + "/LM_ASTER_NAV/LM_ASTER_NAV.ver";
    if (QProcess::execute("chattr", {"+i", QString::fromStdString(locked)}) != 0)
        GTEST_SKIP() << "chattr is not available";
    SceneController scene(HPlatformInterface::getInstance());
    scene.setStorageFolder(QString::fromStdString(root));
    QString failed;
    const int result = runDeletion(scene, &failed);
    // Cleared before the expectations, so the file can be removed again whatever they find.
    QProcess::execute("chattr", {"-i", QString::fromStdString(locked)});
    // The result is 2 although the other folder was deleted: one failure outweighs the successes.
    EXPECT_EQ(2, result);
    EXPECT_EQ(QString::fromStdString(root + "/LM_ASTER_NAV"), failed);
    EXPECT_TRUE(fs::exists(locked));
    EXPECT_FALSE(fs::exists(root + "/ZO_MIRA_NAV")); // the others still go
}

TEST(TempFileDeletion, ARunningDeletionStopsAtTeardown)
{
    const std::string root = testsupport::makeTempDir("many");
    // Enough folders that the deletion is likely to be still at work when the second call and the
    // destructor come.
    for (int i = 0; i < 300; ++i) {
        const std::string name = "MAP" + std::to_string(i);
        fs::create_directories(root + "/" + name);
        testsupport::writeFile(root + "/" + name + "/" + name + ".ver", "x");
    }
    {
        SceneController scene(HPlatformInterface::getInstance());
        scene.setStorageFolder(QString::fromStdString(root));
        scene.sendTempFileDelete();
        scene.sendTempFileDelete(); // the first is stopped and joined first
    } // the destructor joins the thread: no use after free (sanitizer build)
    // The function watches this flag by reference. Being false from the start, it makes the call
    // return 0 even if folders are left.
    std::atomic<bool> enabled{false};
    EXPECT_EQ(0, folderrules::deleteMapDataFolders(root, enabled));
}

// The update counts as present when the journal's header matches the selected vehicle. The folder
// is looked up at the disk index, not at the selected one, which is why the two are set apart
// here.
TEST(DownloadedUpdate, TheJournalInTheFolderTellsWhetherTheUpdateIsThere)
{
    SceneController scene(HPlatformInterface::getInstance());
    const std::string root = testsupport::makeTempDir("downloaded");
    scene.setStorageFolder(QString::fromStdString(root));
    VehicleInfo vehicle;
    // Gives both the folder and the journal name, LM_ASTER_NAV, once ".inf" is cut off.
    vehicle.commonInfoName = "LM_ASTER_NAV.inf";
    vehicle.m_code = "LA8";
    vehicle.swVersion = "LA8.KOR.S5W_M.V001.001.240101";
    vehicle.brand = "LUSTREM";
    scene.setSelectedVehicle(vehicle, {});
    scene.setDiskIndex(0);
    scene.setSelectedDiskIndex(3); // the update's location is not the one asked about
    EXPECT_FALSE(scene.checkDownloadfileInVersion()); // no folder yet

    const std::string folder = root + "/LM_ASTER_NAV";
    fs::create_directories(folder);
    // Fields are separated by "|": the third is the software version, the fifth the vehicle's name
    // and the sixth its code. Each of the middle rows changes just one of these, and one
    // difference is enough for a no.
    const struct {
        const char* header;
        bool same;
    } cases[] = {
        {"+|2024.01|LA8.KOR.S5W_M.V001.001.240101|LUSTREM|LM_ASTER_NAV|LA8|0", true},
        {"+|2024.01|LA8.KOR.S5W_M.V000.001.231201|LUSTREM|LM_ASTER_NAV|LA8|0", false}, // older software
        {"+|2024.01|LA8.KOR.S5W_M.V001.001.240101|LUSTREM|LM_CORVO_NAV|LA8|0", false}, // another vehicle
        {"+|2024.01|LA8.KOR.S5W_M.V001.001.240101|LUSTREM|LM_ASTER_NAV|LC12|0", false},
        {"not a journal", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.header);
        // Replaces the journal in each pass, so every answer has to come from the file as it is
        // now and not from an earlier reading.
        testsupport::writeFile(folder + "/LM_ASTER_NAV.ver", std::string(c.header) + "\n");
        EXPECT_EQ(c.same, scene.checkDownloadfileInVersion());
    }
    scene.setDiskIndex(3); // beyond the drive list
    EXPECT_FALSE(scene.checkDownloadfileInVersion());
    scene.setDiskIndex(-1);
    EXPECT_FALSE(scene.checkDownloadfileInVersion());
}
