// The settings facade: values moved into the region file once, settings
// changes mirrored into the context, version files found on drives.
#include <gtest/gtest.h>

#include <filesystem>

#include "foundation/ApplicationContext.h"
#include "foundation/settings/SystemService.h"
#include "server/inf/VersionFileControl.h"
#include "testsupport/TestFiles.h"

using testsupport::makeTempDir;
using testsupport::readFile;
using testsupport::writeFile;

namespace {

constexpr int kLustremIndex = 2; // brand-code index of "LM"
constexpr int kZolIndex = 1;     // brand-code index of "ZO"
// Region number of EU, which selects the region file both in getIniFilePath and in the INI
// constructor.
constexpr int kEU = 3;

// The time is kept beside the bytes so that a rewrite with identical content still counts as a
// change.
struct FileState {
    std::string bytes;
    std::filesystem::file_time_type time;
    bool operator==(const FileState& o) const { return bytes == o.bytes && time == o.time; }
};

// last_write_time throws when the path does not exist, so a missing file fails the test instead of
// comparing as blank.
FileState stateOf(const std::string& path)
{
    return {readFile(path), std::filesystem::last_write_time(path)};
}

} // namespace

// One program, one sandbox: the steps share the files in order.
TEST(SystemService, FirstStartMovesValuesOnceThenMirrorsChanges)
{
    {
        // The first four values stay in memory until the last set, with true, writes them
        // together. SaveLoginInfo is left out on purpose of the later check that AutoLogin alone
        // switches it on.
        INI common;
        ASSERT_TRUE(common.set(eKeyOfINI::AutoLogin, "1", IniSection::LM, false));
        ASSERT_TRUE(common.set(eKeyOfINI::SavedID, "driver@example.test", IniSection::LM, false));
        ASSERT_TRUE(common.set(eKeyOfINI::TermsAgreeCheck, "1", IniSection::COMMON, false));
        ASSERT_TRUE(common.set(eKeyOfINI::ConsignmentAgreeCheck, "0", IniSection::COMMON, false));
        ASSERT_TRUE(common.set(eKeyOfINI::Region, "EU", IniSection::COMMON, true));
    }
    const std::string commonPath = INI::commonFilePath();
    const std::string regionPath = INI::getIniFilePath(kEU);
    // The move can only be observed if the region file is not there yet.
    ASSERT_FALSE(std::filesystem::exists(regionPath));

    ApplicationContext& context = ApplicationContext::getInstance();
    {
        // Constructing the service does the work: it takes the region from the common file, moves
        // the login values into the region file and fills the context.
        SystemService service(nullptr);
        EXPECT_EQ(context.getRegion().code(), "EU");
        EXPECT_TRUE(context.getAutoLogin(kLustremIndex));
        EXPECT_TRUE(context.getSaveLoginInfo(kLustremIndex));
        EXPECT_TRUE(context.getTermsAgreeCheck());
        EXPECT_FALSE(context.getConsignmentAgreeCheck());

        std::string value;
        // The common file gives up its copy once the value has moved; the region file has it from
        // then on.
        service.getQebINI(toInt(eKeyOfINI::AutoLogin), value, IniSection::LM);
        EXPECT_EQ(value, "");
        service.getQebINI(toInt(eKeyOfINI::SavedID), value, IniSection::LM);
        EXPECT_EQ(value, "");
        service.getQebINIRegion(toInt(eKeyOfINI::SavedID), value, IniSection::LM);
        EXPECT_EQ(value, "driver@example.test");
        // Stored encoded, never in the clear.
        EXPECT_EQ(readFile(regionPath).find("driver@example.test"), std::string::npos);
        // The file agrees with the context: automatic login implies saved login.
        service.getQebINIRegion(toInt(eKeyOfINI::SaveLoginInfo), value, IniSection::LM);
        EXPECT_EQ(value, "1");
    }

    // The second start moves nothing and writes neither file.
    const FileState common = stateOf(commonPath);
    const FileState region = stateOf(regionPath);
    SystemService service(nullptr);
    EXPECT_TRUE(stateOf(commonPath) == common);
    EXPECT_TRUE(stateOf(regionPath) == region);
    EXPECT_TRUE(context.getSaveLoginInfo(kLustremIndex));

    // Changes reach the context and the file together.
    service.setQebINIRegion(toInt(eKeyOfINI::AutoLogin), "1", IniSection::ZO);
    EXPECT_TRUE(context.getAutoLogin(kZolIndex));
    EXPECT_TRUE(context.getSaveLoginInfo(kZolIndex));
    std::string value;
    service.getQebINIRegion(toInt(eKeyOfINI::SaveLoginInfo), value, IniSection::ZO);
    EXPECT_EQ(value, "1");
    // A fresh INI reads the region file again, so this proves the value is on disk and not just in
    // the service.
    EXPECT_EQ(INI(kEU).get(eKeyOfINI::SaveLoginInfo, IniSection::ZO), "1");

    service.setQebINIRegion(toInt(eKeyOfINI::ConsignmentAgreeCheck), "1", IniSection::COMMON);
    EXPECT_TRUE(context.getConsignmentAgreeCheck());

    service.setQebINIRegion(toInt(eKeyOfINI::isAllowToGuide), "", IniSection::ZO);
    service.getQebINIRegion(toInt(eKeyOfINI::isAllowToGuide), value, IniSection::ZO);
    // Only the length of a date and time, 19 characters, is compared, which keeps the check
    // independent of the clock.
    EXPECT_EQ(value.size(), std::string("2024-01-01 00:00:00").size());
    EXPECT_FALSE(context.isAllowToGuide(kZolIndex));

    service.setQebINI("EU", "guid-eu-1", IniSection::GUID);
    // The context follows because EU is the current region, set in the common file at the start.
    EXPECT_EQ(context.getGuid(), "guid-eu-1");
    EXPECT_EQ(INI().section(IniSection::GUID).at("EU"), "guid-eu-1");
    // A newly issued GUID replaces the old one in the context as in the file.
    service.setQebINI("EU", "guid-eu-2", IniSection::GUID);
    EXPECT_EQ(context.getGuid(), "guid-eu-2");
    EXPECT_EQ(INI().section(IniSection::GUID).at("EU"), "guid-eu-2");

    // A region that was never initialised: nothing read, nothing stored.
    value = "untouched";
    service.getQebINI(5, toInt(eKeyOfINI::SavedID), value, IniSection::LM);
    EXPECT_EQ(value, "untouched");
    service.setQebINI(5, toInt(eKeyOfINI::SavedID), "x", IniSection::LM, true);
    EXPECT_FALSE(std::filesystem::exists(INI::getIniFilePath(5)));
}

TEST(SystemService, CheckVerFile)
{
    // The cases fit one rule: the text after the first dot, or the whole name without a dot, must
    // equal ver in whatever case. CAR.x.ver fails because x.ver is left.
    const struct {
        const char* name;
        bool ver;
    } cases[] = {{"CAR.ver", true}, {"CAR.VeR", true}, {"ver", true}, {"VER", true},
                 {"CAR.x.ver", false}, {"CAR.verx", false}, {"CAR", false}, {".ver", true}};
    for (const auto& c : cases)
        EXPECT_EQ(SystemService::checkVerFile(c.name), c.ver) << c.name;
}

TEST(SystemService, DriveVersionsLookedUp)
{
    SystemService service(nullptr);
    const std::string empty = makeTempDir("drive-empty");
    const std::string verOnly = makeTempDir("drive-ver");
    const std::string both = makeTempDir("drive-both");
    writeFile(verOnly + "/notes.txt", "x");
    writeFile(verOnly + "/CAR.VER", "+|2024.1|5.0.1|LM|CAR|MC7|1\r\nCAR|a.bin|7|0|5|1\r\n");
    // This drive holds both kinds of version file, with different versions, so the result shows
    // which one was used.
    writeFile(both + "/swversion/swversion.info", "6.2.0\r\n");
    writeFile(both + "/CAR.ver", "+|2024.1|5.0.1|LM|CAR|MC7|1\n");

    VersionFileControl info;
    ASSERT_TRUE(service.getRemovableStorageNavigationVersionInfo(info, verOnly));
    EXPECT_EQ(info.getVersionKind(), 2);
    EXPECT_EQ(info.getModelCode(), "MC7");
    EXPECT_EQ(service.getVersionFilePath(verOnly), verOnly + "/CAR.VER");

    // The same info object is filled again, so the kind must change from 2 to 1. Version 6.2.0
    // comes from swversion.info, which goes before the 5.0.1 in CAR.ver.
    ASSERT_TRUE(service.getRemovableStorageNavigationVersionInfo(info, both));
    EXPECT_EQ(info.getVersionKind(), 1);
    EXPECT_EQ(info.getSoftwareVersion(), "6.2.0");

    EXPECT_FALSE(service.getRemovableStorageNavigationVersionInfo(info, empty));
    EXPECT_EQ(service.getVersionFilePath(empty), "");

    StorageDeviceInfo record;
    record.volumeLabel = "TESTSD";
    // The drives share one record, so only their paths differ. Kind 2 means the answer came from
    // verOnly: the empty drive does not end the search, and swversion.info has priority within a
    // drive, not across the list.
    const StorageDeviceList drives = {{empty, record}, {verOnly, record}, {both, record}};
    ASSERT_TRUE(service.getRemovableStorageNavigationVersionInfo(info, drives));
    EXPECT_EQ(info.getVersionKind(), 2);
}
