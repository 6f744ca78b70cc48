// Opening files for reading: only a regular file named by the path itself is
// opened, and no other kind of file can make the open wait.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <future>

#include "os/io/ReadOnlyFile.h"
#include "testsupport/TestFiles.h"

namespace {

// Opens `path` on a thread of its own; a FIFO that holds the open is
// released by opening its other end, so a failing case never hangs the run.
int openWithin(const std::string& path, bool isFifo)
{
    auto opening = std::async(std::launch::async, [path] {
        os::ReadOnlyFile file;
        return file.open(path);
    });
    if (opening.wait_for(std::chrono::seconds(30)) == std::future_status::ready)
        return opening.get();
    if (isFifo) {
        const int fd = ::open(path.c_str(), O_WRONLY | O_CLOEXEC);
        if (fd >= 0)
            ::close(fd);
    }
    opening.wait();
    return -1; // the open waited
}

} // namespace

TEST(ReadOnlyFile, OpensOnlyRegularFilesWithoutWaiting)
{
    const std::string dir = testsupport::makeTempDir("rof");
    testsupport::writeFile(dir + "/plain.bin", "0123456789");
    ASSERT_EQ(::mkfifo((dir + "/fifo").c_str(), 0600), 0);
    ASSERT_EQ(::symlink((dir + "/plain.bin").c_str(), (dir + "/link").c_str()), 0);
    ASSERT_EQ(::mkdir((dir + "/folder").c_str(), 0700), 0);

    struct Case {
        std::string path;
        int expected;
    };
    const Case cases[] = {
        {dir + "/plain.bin", 0},
        {dir + "/fifo", EINVAL},
        {"/dev/null", EINVAL},
        {dir + "/link", ELOOP},
        {dir + "/folder", EISDIR},
        {dir + "/missing", ENOENT},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(openWithin(c.path, c.path == dir + "/fifo"), c.expected);
    }

    // The regular file reads as usual once opened.
    os::ReadOnlyFile file;
    ASSERT_EQ(file.open(dir + "/plain.bin"), 0);
    EXPECT_EQ(file.size(), 10);
    char buffer[4] = {};
    EXPECT_TRUE(file.readFully(6, buffer, 4));
    EXPECT_EQ(std::string(buffer, 4), "6789");
}
