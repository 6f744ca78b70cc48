/*
 * Checks how a record becomes log text. Its kind and code give the type text, its arguments give a
 * comma-separated list under short keys in the order they were added, and formatLine joins these
 * with a time into one bracketed line. The record must own its arguments, because it is filled in
 * one place and read later.
 */
#include "server/errorlog/ErrorLogRecord.h"
#include "server/errorlog/ErrorLogFile.h"

#include <gtest/gtest.h>

using namespace errorlog;

TEST(ErrorLogRecordTest, TypeText)
{
    struct Case { int kind; int code; const char* text; };
    // Kind 0 gives D and the other kinds tried, -1 included, give E; the code keeps its sign, so
    // {1, -7} reads "E:-7".
    const Case cases[] = {{0, 13, "D:13"}, {1, 1, "E:1"}, {2, 5, "E:5"}, {-1, 0, "E:0"}, {1, -7, "E:-7"}};
    for (const Case& c : cases)
        EXPECT_EQ(ErrorLogRecord(c.kind, c.code).typeText(), c.text);
}

TEST(ErrorLogRecordTest, ParamsTextUsesShortKeysInOrder)
{
    ErrorLogRecord none(1, 1);
    EXPECT_EQ(none.paramsText(), "");

    ErrorLogRecord check(1, 1);
    check.addArguments(_ProcessState("99"), _ErrorDetail("1000"));
    EXPECT_EQ(check.paramsText(), "PS:99,ED:1000");

    ErrorLogRecord brands(0, 2);
    brands.addArguments(_Brand("PV"), _MatchedBrand("ZO"), _DeviceName("X"));
    EXPECT_EQ(brands.paramsText(), "BR:PV,BR:ZO,NAME:X");

    ErrorLogRecord raw(1, 3);
    // Values are not escaped, so commas and brackets go through as they are, and an empty value
    // still leaves its key.
    raw.addArguments(_ErrorDetail("a,b"), _FilePath("c:d]"), _ErrorDetail(""));
    EXPECT_EQ(raw.paramsText(), "ED:a,b,FP:c:d],ED:");
}

TEST(ErrorLogRecordTest, LongAndShortKeys)
{
    struct Case { std::unique_ptr<IArgument> arg; const char* key; const char* shortKey; };
    // Short keys are not unique: a device name and a product name both read NAME in the log, and
    // only the long keys tell them apart.
    Case cases[] = {
        {std::make_unique<_DeviceName>("x"), "DeviceName", "NAME"},
        {std::make_unique<_ProductName>("x"), "NAME", "NAME"},
        {std::make_unique<_OldSwVersion>("x"), "OldSWVer", "SWV"},
        {std::make_unique<_UserType>("x"), "UserType", "LT"},
        {std::make_unique<_UserID>("x"), "UserID", "ID"},
        {std::make_unique<_Brand>("x"), "Corporate", "BR"},
        {std::make_unique<_InfPath>("x"), "INFPath", "INFPath"},
        {std::make_unique<_UsbClusterSize>("x"), "UCS", "UCS"},
        {std::make_unique<_ErrorLogToSend>("x"), "ErrorLog", "ErrorLog"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.arg->key(), c.key);
        EXPECT_EQ(c.arg->shortKey(), c.shortKey);
    }
}

TEST(ErrorLogRecordTest, RecordOwnsCopies)
{
    ErrorLogRecord record(0, 1);
    {
        _FilePath path("/a/b");
        record.addArguments(path);
    }
    ErrorLogRecord moved = std::move(record);
    ASSERT_EQ(moved.arguments.size(), 1u);
    EXPECT_EQ(moved.paramsText(), "FP:/a/b");
}

// One record is one line of the file: a value from outside (a release's
// version) that holds a line break does not split it.
TEST(ErrorLogRecordTest, ARecordIsOneLineWhateverItsValuesHold)
{
    // The prefix checked below ends before the first break, so what stands in its place is left
    // open.
    const std::string line =
        errorlog::formatLine("E:2", "12:00:00", "LOV:1.0,LNV:9.9\n[D:1,T:12:00:00]\r[VT-SUCCESS],ED:INTERNAL");
    EXPECT_EQ(line.find('\n'), std::string::npos) << line;
    EXPECT_EQ(line.find('\r'), std::string::npos) << line;
    EXPECT_EQ(line.rfind("[E:2,T:12:00:00,LOV:1.0,LNV:9.9", 0), 0u) << line;
}
