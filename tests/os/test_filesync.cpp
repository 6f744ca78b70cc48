// Making one file or one folder durable: what each call answers for a
// file, a folder and a path that is neither, and that the file's bytes are
// what they were.
#include "os/FileSync.h"
#include "testsupport/TestFiles.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <functional>
#include <string>

namespace {

TEST(FileSyncTest, EachCallAnswersForWhatThePathIs)
{
    const std::string dir = testsupport::makeTempDir("sync");
    const std::string file = dir + "/picture.png.part1";
    testsupport::writeFile(file, std::string(12000, 'p'));
    const std::string missing = dir + "/missing";

    struct Case {
        const char* name;
        std::function<int(const std::string&)> call;
        std::string path;
        int expected;
    };
    const Case cases[] = {
        {"a file's bytes", os::syncFile, file, 0},
        {"a file's writing started", os::startWriteback, file, 0},
        {"a folder's names", os::syncFolder, dir, 0},
        {"a missing file", os::syncFile, missing, ENOENT},
        {"the writing of a missing file", os::startWriteback, missing, ENOENT},
        {"a missing folder", os::syncFolder, missing, ENOENT},
        {"a file as a folder", os::syncFolder, file, ENOTDIR},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.call(c.path), c.expected) << c.name;
    EXPECT_EQ(testsupport::readFile(file), std::string(12000, 'p'));
}

} // namespace
