// The one write loop of the operating-system layer: the plain descriptor
// form and a confined folder's output file give the same answers. Writing
// nothing is no error; a device that takes nothing is a full disk, never a
// success and never a loop without end.
#include "os/Files.h"
#include "os/io/ConfinedDir.h"
#include "testsupport/TestFiles.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

#include <string>

namespace {

struct Case {
    const char* name;
    std::string bytes;
    bool toFullDevice;
    int expected;
};

const Case kCases[] = {
    {"no bytes", "", false, 0},
    {"some bytes", std::string(70000, 'x'), false, 0},
    {"no bytes to a full device", "", true, 0},
    {"bytes to a full device", "abc", true, ENOSPC},
};

// The path written to for a case: a fresh file, or the device that always
// reports a full disk.
std::string targetOf(const Case& c, const std::string& folder)
{
    return c.toFullDevice ? std::string("/dev/full") : folder + "/out.bin";
}

} // namespace

TEST(WriteAllTest, TheDescriptorFormWritesEverythingOrSaysWhy)
{
    for (const Case& c : kCases) {
        const std::string folder = testsupport::makeTempDir("write");
        const std::string path = targetOf(c, folder);
        const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
        ASSERT_GE(fd, 0) << c.name;
        EXPECT_EQ(os::writeAll(fd, c.bytes.data(), c.bytes.size()), c.expected) << c.name;
        ::close(fd);
        if (!c.toFullDevice) {
            EXPECT_EQ(testsupport::readFile(path), c.bytes) << c.name;
        }
    }
}

TEST(WriteAllTest, AConfinedOutputFileAnswersAsTheDescriptorFormDoes)
{
    for (const Case& c : kCases) {
        if (c.toFullDevice)
            continue; // a confined folder creates its own files
        const std::string folder = testsupport::makeTempDir("confined");
        os::ConfinedDir dir;
        ASSERT_EQ(dir.open(folder), 0) << c.name;
        os::OutputFile out;
        ASSERT_EQ(dir.createFile({"sub", "out.bin"}, out), 0) << c.name;
        EXPECT_EQ(out.write(c.bytes.data(), c.bytes.size()), c.expected) << c.name;
        EXPECT_EQ(out.close(), 0) << c.name;
        EXPECT_EQ(testsupport::readFile(folder + "/sub/out.bin"), c.bytes) << c.name;
    }
}

TEST(WriteAllTest, AClosedOutputFileIsABadDescriptorEvenForNoBytes)
{
    os::OutputFile out;
    EXPECT_EQ(out.write("", 0), EBADF);
    EXPECT_EQ(out.write("abc", 3), EBADF);
    EXPECT_EQ(os::writeAll(-1, "abc", 3), EBADF);
}

TEST(WriteAllTest, AFileSystemThatFillsUpMidWayIsAFullDiskForBothForms)
{
    // A file system of 64 KiB takes part of a 1 MiB write, then nothing.
    const std::string folder = testsupport::makeTempDir("small");
    const testsupport::SmallTmpfs small(folder, "64k");
    if (!small.mounted())
        GTEST_SKIP() << "cannot mount a small tmpfs here";
    const std::string bytes(1 << 20, 'y');

    const int fd = ::open((folder + "/plain.bin").c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    ASSERT_GE(fd, 0);
    EXPECT_EQ(os::writeAll(fd, bytes.data(), bytes.size()), ENOSPC);
    ::close(fd);
    ::unlink((folder + "/plain.bin").c_str());

    os::ConfinedDir dir;
    ASSERT_EQ(dir.open(folder), 0);
    os::OutputFile out;
    ASSERT_EQ(dir.createFile({"confined.bin"}, out), 0);
    EXPECT_EQ(out.write(bytes.data(), bytes.size()), ENOSPC);
    out.close();
}
