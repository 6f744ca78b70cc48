/*
 * Tries the digest of a file and the verdict on a package file, which depends on the file's size,
 * its digest and the form of the expected hash. Both tests write the same three-byte text, whose
 * digest is known beforehand, so no real package is needed.
 */
#include "selfupdater/PackageCheck.h"

#include "testsupport/TestFiles.h"

#include <gtest/gtest.h>

namespace {

using vantrel::PackageVerdict;

// A missing file makes sha1OfFile return false, so a caller has to look at the result before it
// uses the digest.
TEST(PackageCheckTest, Sha1OfAKnownText)
{
    const std::string path = testsupport::makeTempDir("sha") + "/abc";
    testsupport::writeFile(path, "abc");
    std::string digest;
    ASSERT_TRUE(vantrel::sha1OfFile(path, digest));
    EXPECT_EQ(digest, "a9993e364706816aba3e25717850c26c9cd0d89d");
    EXPECT_FALSE(vantrel::sha1OfFile(path + ".missing", digest));
}

TEST(PackageCheckTest, SizeAndHashMustBothMatch)
{
    const std::string dir = testsupport::makeTempDir("check");
    const std::string path = dir + "/package.zip";
    testsupport::writeFile(path, "abc");
    const std::string good = "a9993e364706816aba3e25717850c26c9cd0d89d";
    struct Case {
        const char* name;
        std::string file;
        std::int64_t size;
        std::string sha1;
        PackageVerdict verdict;
    };
    // Each row departs from the good one in a single respect, so its verdict has one cause. Blanks
    // around the hash are dropped before it is judged: a blank in place of the first digit makes
    // 40 characters, but 39 digits remain, hence BadHash.
    const Case cases[] = {
        {"good", path, 3, good, PackageVerdict::Good},
        {"upper-case hash", path, 3, "A9993E364706816ABA3E25717850C26C9CD0D89D", PackageVerdict::Good},
        {"longer file", path, 2, good, PackageVerdict::WrongSize},
        {"shorter file", path, 4, good, PackageVerdict::WrongSize},
        {"no size", path, 0, good, PackageVerdict::WrongSize},
        {"other hash", path, 3, "a9993e364706816aba3e25717850c26c9cd0d89e", PackageVerdict::WrongHash},
        {"no hash", path, 3, "", PackageVerdict::BadHash},
        {"short hash", path, 3, good.substr(1), PackageVerdict::BadHash},
        {"not hex", path, 3, "z9993e364706816aba3e25717850c26c9cd0d89d", PackageVerdict::BadHash},
        {"hash with blank", path, 3, " " + good.substr(1), PackageVerdict::BadHash},
        {"hash on a line of its own", path, 3, "\r\n" + good + "\r\n", PackageVerdict::Good},
        {"hash between blanks and tabs", path, 3, " \t" + good + "\n  ", PackageVerdict::Good},
        {"blanks only", path, 3, " \r\n ", PackageVerdict::BadHash},
        {"blank inside the hash", path, 3, good.substr(0, 20) + " " + good.substr(20), PackageVerdict::BadHash},
        {"missing file", dir + "/none.zip", 3, good, PackageVerdict::Unreadable},
        {"a folder", dir, 3, good, PackageVerdict::Unreadable},
    };
    for (const Case& c : cases)
        EXPECT_EQ(vantrel::checkPackage(c.file, c.size, c.sha1), c.verdict) << c.name;
}

} // namespace
