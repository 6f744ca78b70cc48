/*
 * Drives INI against real settings files in the user's configuration folder and compares the bytes
 * on disk, the values in memory and the log text. IniTest starts each test without the common
 * file, with a log folder of its own and with the two deployment words that saved passwords depend
 * on. Most tests then write a file or let the constructor make one, change values through set, and
 * build a second INI to see what a later start would read. The last argument of set matters
 * throughout: false changes memory alone, true also rewrites the file.
 */
#include "foundation/Deployment.h"
#include "foundation/Log.h"
#include "foundation/fileutils/FileUtils.h"
#include "foundation/settings/INI.h"
#include "foundation/settings/IniValue.h"

#include "testsupport/TestFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <csignal>
#include <functional>
#include <optional>
#include <sys/resource.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace {

using S = IniSection;
using K = eKeyOfINI;

// The default folder differs from user to user, so the expected texts ask the program for it
// instead of spelling it out.
std::string storageFolder()
{
    return FileUtils::defaultStorageFolder();
}

// The keys stand in byte order, capitals first, which is why SaveLoginInfo comes before SavedID
// ('L' sorts before 'd') and isAllowToGuide comes last. In the common file the brand switches
// start empty, not 0.
const char* const kBrandSection = "AutoLogin=\r\n"
                                  "SaveLoginInfo=\r\n"
                                  "SavedID=\r\n"
                                  "SavedPassword=\r\n"
                                  "isAllowToGuide=\r\n";

// Written out by hand so that a changed default, key or order shows up as a difference. A key
// added to the defaults has to be added here at its sorted place. The sections follow the same
// byte order, so [common] comes after [ZO].
std::string defaultCommonFile()
{
    return std::string("[GUID]\r\n") + "[LM]\r\n" + kBrandSection + "[PV]\r\n" + kBrandSection + "[ZO]\r\n" +
           kBrandSection +
           "[common]\r\n"
           "AutoLogin=0\r\n"
           "Brand=LM\r\n"
           "ConsignmentAgreeCheck=\r\n"
           "CurrentLanguage=ko_KR\r\n"
           "FirstRunning=\r\n"
           "FreeSize=0.0\r\n"
           "GUID=\r\n"
           "InstallPath=\r\n"
           "InstallerTempPath=\r\n"
           "LastMode=\r\n"
           "NaviSoftwareLicenseCheck=\r\n"
           "NotificationSearchVersionRetryShowLustrem=\r\n"
           "NotificationSearchVersionRetryShowPravenu=\r\n"
           "NotificationSearchVersionRetryShowZol=\r\n"
           "PreviousLoginBrand=NA\r\n"
           "ReadOnly=0\r\n"
           "Region=KR\r\n"
           "SDCardAllowInfo=\r\n"
           "SavedID=\r\n"
           "SavedPassword=\r\n"
           "StorageFolder=" +
           storageFolder() +
           "\r\n"
           "TermsAgreeCheck=\r\n"
           "TotalSize=0.0\r\n"
           "VolumeLabel=\r\n"
           "VolumeName=\r\n"
           "VolumePath=\r\n";
}

// Unlike the brand sections of the common file, AutoLogin and SaveLoginInfo start as 0 here, so
// the two texts cannot be shared.
const char* const kRegionBrandSection = "AutoLogin=0\r\n"
                                        "SaveLoginInfo=0\r\n"
                                        "SavedID=\r\n"
                                        "SavedPassword=\r\n"
                                        "isAllowToGuide=\r\n";

// A region file has the same five sections, but its [common] holds four keys, each starting as 0,
// where the common file leaves the agreement checks empty.
std::string defaultRegionFile()
{
    return std::string("[GUID]\r\n") + "[LM]\r\n" + kRegionBrandSection + "[PV]\r\n" + kRegionBrandSection +
           "[ZO]\r\n" + kRegionBrandSection +
           "[common]\r\n"
           "AutoLogin=0\r\n"
           "ConsignmentAgreeCheck=0\r\n"
           "NaviSoftwareLicenseCheck=0\r\n"
           "TermsAgreeCheck=0\r\n";
}

class IniTest : public ::testing::Test {
protected:
    // The deployment words are set again for every test because one test clears them. The old
    // files must go before a test builds its INI, since the constructor reads whatever it finds
    // there.
    void SetUp() override
    {
        // The saved password's key words come from the deployment.
        deployment::setValue("AesType3WordA", "lumen");
        deployment::setValue("AesType3WordB", "brisk");
        mLogDir = testsupport::makeTempDir("inilog");
        setLogDirPath(QString::fromStdString(mLogDir));
        mPath = INI::commonFilePath();
        removePath(mPath);
        removePath(INI::getIniFilePath(0));
    }
    void TearDown() override { removePath(mPath); }

    // Handles folders too, because one test puts a folder where the settings file belongs, and
    // QFile::remove would leave that in place.
    static void removePath(const std::string& path)
    {
        const QString p = QString::fromStdString(path);
        if (QFileInfo(p).isDir())
            QDir(p).removeRecursively();
        else
            QFile::remove(p);
    }
    // Flushes first, so that a search for a secret or an error sees the messages logged so far,
    // then joins the files of this test's log folder.
    std::string logText() const
    {
        flushLog();
        std::string all;
        for (const QString& f : QDir(QString::fromStdString(mLogDir)).entryList(QDir::Files))
            all += testsupport::readFile(mLogDir + "/" + f.toStdString());
        return all;
    }
    // Taken before and after a failed write, the two lists show whether a file was left beside the
    // settings file.
    QStringList folderEntries() const
    {
        return QFileInfo(QString::fromStdString(mPath)).dir().entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot);
    }

    std::string mLogDir;
    std::string mPath;
};

TEST_F(IniTest, MissingCommonFileIsCreatedWithTheDefaultsByteForByte)
{
    INI ini;
    // The expected path is built from XDG_CONFIG_HOME, so the tests need that variable set:
    // without it this would read /Orvando/qeb.ini. cleanPath evens out doubled slashes.
    EXPECT_EQ(ini.path(), QDir::cleanPath(qEnvironmentVariable("XDG_CONFIG_HOME") + "/Orvando/qeb.ini").toStdString());
    EXPECT_EQ(testsupport::readFile(mPath), defaultCommonFile());
    EXPECT_TRUE(QFileInfo(QString::fromStdString(storageFolder())).isDir());
}

TEST_F(IniTest, MissingRegionFileIsCreatedWithTheRegionDefaultsByteForByte)
{
    INI ini(0);
    EXPECT_EQ(ini.path(), QDir::cleanPath(qEnvironmentVariable("XDG_CONFIG_HOME") + "/Orvando/qeb_KR.ini").toStdString());
    EXPECT_EQ(testsupport::readFile(ini.path()), defaultRegionFile());
    // Region 42 has no code, so the part after the underscore stays empty.
    EXPECT_NE(INI::getIniFilePath(42).find("/Orvando/qeb_.ini"), std::string::npos);
}

TEST_F(IniTest, FilesAreWrittenWithOwnerOnlyAccess)
{
    testsupport::writeFile(mPath, "[common]\r\nRegion=EU\r\n");
    // 0x6644 gives the owner read and write, and group and others read. The file starts too open
    // on purpose, so the rewrite has to narrow it, not merely keep what it had.
    QFile::setPermissions(QString::fromStdString(mPath), QFileDevice::Permissions(0x6644));
    INI ini;
    ASSERT_TRUE(ini.set(K::Brand, "ZO", S::COMMON, true));
    // The mask 0x7077 leaves out the third digit from the right, which holds the rights of the
    // user running the test and only repeats the owner's or another digit.
    EXPECT_EQ(QFileInfo(QString::fromStdString(mPath)).permissions() & 0x7077,
              QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    INI region(4);
    EXPECT_EQ(QFileInfo(QString::fromStdString(region.path())).permissions() & 0x7077,
              QFileDevice::ReadOwner | QFileDevice::WriteOwner);
}

// One file text and one lookup in what was loaded from it. The key is text, not an eKeyOfINI, so a
// row can ask for names that have no id, such as "Region " with its blank or "US".
struct LoadCase {
    const char* name;
    std::string file;
    int section;
    std::string key;
    std::optional<std::string> expected; // nullopt: the section does not hold the key
};

// A known key missing from the file still has its default, so KR in a Region row means that the
// line was not taken. A line splits at its first =: "Region = EU" gives the key "Region " and
// leaves Region at KR, while "StorageFolder= /a b=c " keeps the second = and both outer blanks in
// the value.
TEST_F(IniTest, LoadRules)
{
    const std::vector<LoadCase> cases = {
        {"empty value keeps the default", "[common]\r\nRegion=\r\n", S::COMMON, "Region", "KR"},
        {"blanks around = make another key", "[common]\r\nRegion = EU\r\n", S::COMMON, "Region", "KR"},
        {"the key with a blank is not taken", "[common]\r\nRegion = EU\r\n", S::COMMON, "Region ", std::nullopt},
        {"the later duplicate wins", "[common]\r\nBrand=ZO\r\nBrand=PV\r\n", S::COMMON, "Brand", "PV"},
        {"a line before any header is ignored", "Region=EU\r\n[common]\r\n", S::COMMON, "Region", "KR"},
        {"value taken exactly", "[common]\r\nStorageFolder= /a b=c \r\n", S::COMMON, "StorageFolder", " /a b=c "},
        {"LF-only line ends", "[common]\nRegion=EU\nBrand=ZO", S::COMMON, "Brand", "ZO"},
        {"a CR before LF is no part of the value", "[common]\r\nRegion=EU\r\n", S::COMMON, "Region", "EU"},
        {"text after ] is ignored", "[common]junk\r\nRegion=RU\r\n", S::COMMON, "Region", "RU"},
        {"bad base64 SavedID is kept as text", "[common]\r\nSavedID=not base64!\r\n", S::COMMON, "SavedID",
         "not base64!"},
        {"SavedID is decoded", "[LM]\r\nSavedID=dXNlckB4\r\n", S::LM, "SavedID", "user@x"},
        {"region code added to GUID", "[GUID]\r\nKR=abc-1\r\n", S::GUID, "KR", "abc-1"},
        {"non-service code ignored", "[GUID]\r\nUS=abc-1\r\n", S::GUID, "US", std::nullopt},
        {"region code added to common", "[common]\r\nKR=abc-1\r\n", S::COMMON, "KR", "abc-1"},
        {"unknown key not held", "[common]\r\nColour=red\r\n", S::COMMON, "Colour", std::nullopt},
        {"key of another section not held", "[common]\r\nSaveLoginInfo=1\r\n", S::COMMON, "SaveLoginInfo",
         std::nullopt},
        {"[ without ] and = ignored", "[common\r\n[common]\r\nRegion=TR\r\n", S::COMMON, "Region", "TR"},
        {"lines under an unknown section stay out", "[common]\r\nBrand=ZO\r\n[Other]\r\nRegion=EU\r\n", S::COMMON,
         "Region", "KR"},
    };
    for (const LoadCase& c : cases) {
        SCOPED_TRACE(c.name);
        testsupport::writeFile(mPath, c.file);
        INI ini;
        // Kept in a local so that the iterator and end() belong to the same map.
        const INI::KeyMap keys = ini.section(c.section);
        const auto it = keys.find(c.key);
        if (c.expected) {
            // Has to stop the test here, because the next line reads through the iterator.
            ASSERT_NE(it, keys.end());
            EXPECT_EQ(it->second, *c.expected);
        } else {
            EXPECT_EQ(it, keys.end());
        }
        // Loading never writes a file it could read.
        EXPECT_EQ(testsupport::readFile(mPath), c.file);
    }
}

TEST_F(IniTest, NextWriteDropsUnknownKeysAndEncodesDecodedText)
{
    testsupport::writeFile(mPath, "[common]\r\nColour=red\r\nSavedID=not base64!\r\n[Other]\r\nA=1\r\n");
    INI ini;
    // Nothing was set, so the new text comes purely from what loading kept: the unknown key and
    // section are gone.
    ASSERT_TRUE(ini.write(ini.path()));
    const std::string text = testsupport::readFile(mPath);
    EXPECT_EQ(text.find("Colour"), std::string::npos);
    EXPECT_EQ(text.find("[Other]"), std::string::npos);
    // The value was no base64 and was held as plain text. Written encoded, it decodes to the same
    // "not base64!" at the next load.
    EXPECT_NE(text.find("\r\nSavedID=bm90IGJhc2U2NCE=\r\n"), std::string::npos);
}

TEST_F(IniTest, SavedLoginIsStoredEncodedAndReadBackPlain)
{
    const std::string id = "driver@example.invalid";
    // Holds a non-ASCII letter, a blank, the = that splits a line and the * that starts a stored
    // password, so any of them mishandled would change the value read back.
    const std::string password = "pä ss=1*";
    {
        INI ini;
        ASSERT_TRUE(ini.set(K::SavedID, id, S::ZO, false));
        // This one write saves the whole of memory, so the ID set just before with false reaches
        // the file as well.
        ASSERT_TRUE(ini.set(K::SavedPassword, password, S::ZO, true));
        EXPECT_EQ(ini.get(K::SavedPassword, S::ZO), password);
    }
    const std::string text = testsupport::readFile(mPath);
    EXPECT_EQ(text.find(password), std::string::npos);
    EXPECT_EQ(text.find(id), std::string::npos);
    EXPECT_NE(text.find("[ZO]\r\nAutoLogin=\r\nSaveLoginInfo=\r\nSavedID=ZHJpdmVyQGV4YW1wbGUuaW52YWxpZA==\r\n"
                        "SavedPassword=*"),
              std::string::npos);
    INI again;
    EXPECT_EQ(again.get(K::SavedID, S::ZO), id);
    EXPECT_EQ(again.get(K::SavedPassword, S::ZO), password);
    // Each brand has its own login, so the one saved for ZO must not appear under LM.
    EXPECT_EQ(again.get(K::SavedPassword, S::LM), "");
    EXPECT_EQ(logText().find(password), std::string::npos);
    EXPECT_EQ(logText().find(id), std::string::npos);
}

TEST_F(IniTest, SavedPasswordReadBeforeItsKeyIsKnownIsNeitherLostNorGuessed)
{
    const std::string password = "sample-pass";
    {
        INI ini;
        ASSERT_TRUE(ini.set(K::SavedID, "driver", S::LM, false));
        ASSERT_TRUE(ini.set(K::SavedPassword, password, S::LM, true));
    }
    // The line of the one password saved.
    const auto savedLine = [this] {
        const std::string text = testsupport::readFile(mPath);
        // The star tells the saved password from the empty SavedPassword= lines of the other
        // brands. With no match the result is empty, which the assertion below rejects.
        const size_t at = text.find("SavedPassword=*");
        return at == std::string::npos ? std::string() : text.substr(at, text.find("\r\n", at) - at);
    };
    const std::string stored = savedLine();
    ASSERT_FALSE(stored.empty());
    // The program reads its settings files before its deployment (which
    // holds the password's key words); a value is written meanwhile.
    deployment::clear();
    // Must be built after the clear, so that it loads the stored password while the key words are
    // unknown.
    INI early;
    EXPECT_EQ(early.get(K::SavedID, S::LM), "driver");
    EXPECT_EQ(early.get(K::SavedPassword, S::LM), "");
    ASSERT_TRUE(early.set(K::Region, "EU", S::COMMON, true));
    // Writing Region rewrote the whole file, password line included. The identical line shows that
    // the stored form was carried over, not replaced by the empty text that get returned.
    EXPECT_EQ(savedLine(), stored);

    // Once the deployment is read the same object gives the password.
    deployment::setValue("AesType3WordA", "lumen");
    deployment::setValue("AesType3WordB", "brisk");
    // No reload happens in between, so decoding has to be tried again when the value is asked for,
    // not just once at load.
    EXPECT_EQ(early.get(K::SavedPassword, S::LM), password);
    INI later;
    EXPECT_EQ(later.get(K::SavedPassword, S::LM), password);
    EXPECT_EQ(later.get(K::Region, S::COMMON), "EU");
}

TEST_F(IniTest, GuidEntriesAreAddedByTextAndNeverLogged)
{
    const std::string guid = "8d3c1f2e-aaaa-4bbb-8ccc-0123456789ab";
    {
        INI ini;
        ASSERT_TRUE(ini.set("EU", guid, S::GUID, true));
        EXPECT_FALSE(ini.set(K::SaveLoginInfo, "1", S::COMMON, true)); // not a key of that section
        EXPECT_FALSE(ini.set(K::Region, "EU", 7, true));                // no such section
        EXPECT_EQ(ini.get(K::Region, 7), "");
    }
    // The entry stands directly between the two headers, so neither refused set left anything in
    // [GUID].
    EXPECT_NE(testsupport::readFile(mPath).find("[GUID]\r\nEU=" + guid + "\r\n[LM]"), std::string::npos);
    INI again;
    EXPECT_EQ(again.section(S::GUID).at("EU"), guid);
    EXPECT_EQ(logText().find(guid), std::string::npos);
}

TEST_F(IniTest, LineBreaksInValuesAndMarkupInKeysAreRefused)
{
    INI ini;
    const std::string before = testsupport::readFile(mPath);
    // Written as it is, the part after the line break would be read as a section header at the
    // next load.
    EXPECT_FALSE(ini.set(K::StorageFolder, "/x\n[common]", S::COMMON, true));
    EXPECT_FALSE(ini.set(K::SavedPassword, "secret\r\nRegion=EU", S::LM, true));
    // Each of these would break the line format: = would end the key early, a bracket could pass
    // for a header, a line break would split the entry, and an empty key names nothing.
    for (const char* key : {"a=b", "[x", "x]", "K\nR", ""})
        EXPECT_FALSE(ini.set(std::string(key), "v", S::GUID, true)) << key;
    // A refusal must leave memory as untouched as the file, or the next write would save the
    // refused value.
    EXPECT_EQ(ini.get(K::StorageFolder, S::COMMON), storageFolder());
    EXPECT_TRUE(ini.section(S::GUID).empty());
    EXPECT_EQ(testsupport::readFile(mPath), before);
    const std::string log = logText();
    // Each refusal is an error that names what was refused.
    EXPECT_TRUE(testsupport::hasLogLine(log, "[LOG_ERROR]", {"a=b"})) << log;
    EXPECT_EQ(log.find("secret"), std::string::npos);
}

TEST_F(IniTest, FileThatCannotBeReadIsKeptAndDefaultsAreUsed)
{
    // make puts the obstacle in place of the settings file, and intact tells afterwards whether it
    // survived the refused writes.
    struct Unreadable {
        const char* name;
        std::function<void()> make;
        std::function<bool()> intact;
    };
    static const char kBinary[] = "[common]\r\nRegion=EU\r\n\0\0\x01garbage";
    // The length is given because the text holds zero bytes, and a string built from the pointer
    // alone would end at the first. The 1 taken off is the literal's own closing zero.
    const std::string binary(kBinary, sizeof(kBinary) - 1);
    const std::vector<Unreadable> cases = {
        {"a folder in the file's place",
         [&] {
             QDir().mkpath(QString::fromStdString(mPath));
             testsupport::writeFile(mPath + "/inside", "x");
         },
         [&] { return testsupport::readFile(mPath + "/inside") == "x"; }},
        {"not a text file", [&] { testsupport::writeFile(mPath, binary); },
         [&] { return testsupport::readFile(mPath) == binary; }},
    };
    for (const Unreadable& c : cases) {
        SCOPED_TRACE(c.name);
        // The first case leaves a folder at this path, which the second could not write a file
        // over.
        removePath(mPath);
        c.make();
        INI ini;
        EXPECT_EQ(ini.get(K::Region, S::COMMON), "KR");
        // False reports the write that did not happen. The new value is still taken into memory,
        // as the get below shows.
        EXPECT_FALSE(ini.set(K::Region, "RU", S::COMMON, true));
        EXPECT_FALSE(ini.write(ini.path()));
        EXPECT_EQ(ini.get(K::Region, S::COMMON), "RU"); // memory keeps working
        EXPECT_TRUE(c.intact());
    }
    EXPECT_TRUE(testsupport::hasLogLine(logText(), "[LOG_ERROR]", {mPath})) << logText();
    removePath(mPath);
}

// A rewrite that cannot complete (here: the file size limit, as on a full
// disk) leaves the old file as it was and no temporary file behind.
TEST_F(IniTest, FailedRewriteKeepsTheOldFile)
{
    {
        INI ini;
        ASSERT_TRUE(ini.set(K::Region, "EU", S::COMMON, true));
    }
    const std::string before = testsupport::readFile(mPath);
    const QStringList entriesBefore = folderEntries();

    // The size limit holds for a whole process, so it is set in a child and cannot disturb the
    // tests that follow.
    const pid_t pid = fork();
    ASSERT_NE(pid, -1);
    if (pid == 0) {
        // By default this signal ends the process when a write passes the limit. Ignored, it lets
        // the write fail with an error that INI has to handle.
        std::signal(SIGXFSZ, SIG_IGN);
        // 64 bytes is less than any complete file: the headers [GUID] and [LM] with the first four
        // LM keys already take 68.
        const rlimit limit{64, 64};
        setrlimit(RLIMIT_FSIZE, &limit);
        INI ini;
        const bool readOld = ini.get(K::Region, S::COMMON) == "EU";
        const bool wrote = ini.set(K::Region, "TR", S::COMMON, true);
        // _exit leaves without the fixture's TearDown, which would delete the very file the parent
        // is about to compare. The result travels back as the exit code.
        _exit(readOld && !wrote ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    // Tells a child that was killed by a signal from one that ended with a code.
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_EQ(testsupport::readFile(mPath), before);
    EXPECT_EQ(folderEntries(), entriesBefore);
}

TEST_F(IniTest, ConcurrentUseKeepsMemoryAndFileConsistent)
{
    INI ini;
    const std::vector<std::string> codes = {"KR", "EU", "RU", "TR"};
    std::vector<std::thread> threads;
    for (size_t t = 0; t < codes.size(); ++t) {
        // t is copied because the loop goes on changing it while the threads run. Each thread
        // writes its own GUID key, but all share TotalSize.
        threads.emplace_back([&, t] {
            for (int i = 0; i < 200; ++i) {
                // Writes the file at i = 0, 50, 100 and 150, so rewrites from several threads
                // overlap with changes in memory.
                ini.set(codes[t], "guid-" + std::to_string(i), S::GUID, i % 50 == 0);
                ini.set(K::TotalSize, std::to_string(i), S::COMMON, false);
                (void)ini.get(K::StorageFolder, S::COMMON);
                (void)ini.section(S::GUID);
            }
        });
    }
    for (auto& th : threads)
        th.join();
    // The value 199 was set in memory only, the last rewrite by a thread being at 150, so the file
    // needs this write before it is read again.
    ASSERT_TRUE(ini.write(ini.path()));
    INI again;
    for (const std::string& code : codes)
        EXPECT_EQ(again.section(S::GUID).at(code), "guid-199");
    // Whichever thread set it last, that was the thread's final round, so 199 is the only possible
    // result.
    EXPECT_EQ(again.get(K::TotalSize, S::COMMON), "199");
}

// Key ids run from 1 to 28. 0 and 29 give an empty name, and 0 is also the answer for an unknown
// name, with case counting: "savedid" is not SavedID.
TEST(IniKeyTest, NamesSectionsAndSecuredValues)
{
    EXPECT_EQ(iniKeyName(1), "FirstRunning");
    EXPECT_EQ(iniKeyName(28), "InstallerTempPath");
    EXPECT_EQ(iniKeyName(0), "");
    EXPECT_EQ(iniKeyName(29), "");
    EXPECT_EQ(iniKeyId("NotificationSearchVersionRetryShowZol"), 18);
    EXPECT_EQ(iniKeyId("savedid"), 0);
    EXPECT_EQ(IniSection(4).name(), "PV");
    EXPECT_EQ(IniSection(5).name(), "");
    EXPECT_EQ(IniKey(3).name(), "GUID");
    EXPECT_EQ(IniKey(std::string("KR")).name(), "KR");
    EXPECT_TRUE(IniValue("x", IniKey(std::string("SavedPassword"))).secured);
    // An empty password has nothing to protect, so it is not marked as secured.
    EXPECT_FALSE(IniValue("", IniKey(K::SavedPassword)).secured);
    EXPECT_FALSE(IniValue("x", IniKey(K::Region)).secured);
    EXPECT_EQ(IniValue("YQ==", IniKey(K::SavedID)).toPlain(), "a");
    EXPECT_EQ(IniValue("plain", IniKey(K::Region)).toStored(), "plain");
}

} // namespace
