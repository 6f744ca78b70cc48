// The check that downloaded volumes are the split set they stand for, on
// sets written by Info-ZIP's zip: spanned sets whose entries start in
// several volumes, a plain archive, and a plain archive cut into pieces.
#include "server/download/VolumeSetCheck.h"

#include "testsupport/TestFiles.h"

#include <QFile>
#include <QProcess>
#include <QStringList>

#include <gtest/gtest.h>

#include <functional>
#include <random>

namespace {

const std::string kPage = "<html><head><title>Service unavailable</title></head><body>Try again later.</body></html>";

// `page` repeated to exactly `size` bytes.
std::string pageOf(std::size_t size)
{
    std::string text;
    while (text.size() < size)
        text += kPage;
    return text.substr(0, size);
}

class VolumeSetCheckTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        mDir = testsupport::makeTempDir("volumes");
        // Five members of 40 KB that do not compress: in volumes of 64 KiB
        // some entries start in the second and third volume.
        std::mt19937 random(7);
        QStringList members;
        for (int i = 1; i <= 5; ++i) {
            std::string bytes(40000, '\0');
            for (char& c : bytes)
                c = static_cast<char>(random());
            const std::string name = "member" + std::to_string(i) + ".bin";
            testsupport::writeFile(mDir + "/" + name, bytes);
            members << QString::fromStdString(name);
        }
        ASSERT_TRUE(zip(QStringList{"-q", "-s", "64k", "set.zip"} + members));
        ASSERT_TRUE(zip(QStringList{"-q", "whole.zip"} + members));
        for (int v = 1; v <= 3; ++v)
            ASSERT_TRUE(testsupport::fileExists(spanned(v))) << v;
        ASSERT_TRUE(testsupport::fileExists(spanned(4)));
        ASSERT_FALSE(testsupport::fileExists(mDir + "/set.z04"));
    }

    bool zip(const QStringList& arguments) const
    {
        QProcess process;
        process.setWorkingDirectory(QString::fromStdString(mDir));
        process.start("zip", arguments);
        return process.waitForFinished(-1) && process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
    }

    // Volume v of the spanned set of four: set.z01 .. set.z03, set.zip.
    std::string spanned(int v) const { return v < 4 ? mDir + "/set.z0" + std::to_string(v) : mDir + "/set.zip"; }
    std::vector<std::string> spannedSet() const { return {spanned(1), spanned(2), spanned(3), spanned(4)}; }

    // whole.zip cut into `pieces` volumes of nearly equal size.
    std::vector<std::string> byteSplit(int pieces) const
    {
        const std::string whole = testsupport::readFile(mDir + "/whole.zip");
        const std::size_t each = whole.size() / static_cast<std::size_t>(pieces) + 1;
        std::vector<std::string> paths;
        for (int i = 0; i < pieces; ++i) {
            const std::string path = mDir + "/cut.z0" + std::to_string(i + 1);
            testsupport::writeFile(path, whole.substr(static_cast<std::size_t>(i) * each, each));
            paths.push_back(path);
        }
        return paths;
    }

    // The end record's "number of this disk" set to `disk`.
    void setEndRecordDisk(const std::string& path, unsigned disk) const
    {
        std::string bytes = testsupport::readFile(path);
        const std::size_t at = bytes.rfind(std::string("PK\x05\x06", 4));
        ASSERT_NE(at, std::string::npos);
        bytes[at + 4] = static_cast<char>(disk & 0xFF);
        bytes[at + 5] = static_cast<char>(disk >> 8);
        testsupport::writeFile(path, bytes);
    }

    void replaceWithPage(const std::string& path, std::size_t size) const { testsupport::writeFile(path, pageOf(size)); }
    std::size_t sizeOf(const std::string& path) const { return testsupport::readFile(path).size(); }

    std::string mDir;
};

} // namespace

TEST_F(VolumeSetCheckTest, SetsAsZipWritesThemFit)
{
    EXPECT_TRUE(volumeset::checkSet(spannedSet()).fits) << volumeset::checkSet(spannedSet()).reason;
    EXPECT_TRUE(volumeset::checkSet({mDir + "/whole.zip"}).fits);
    const volumeset::Verdict cut = volumeset::checkSet(byteSplit(3));
    EXPECT_TRUE(cut.fits) << cut.reason;
}

TEST_F(VolumeSetCheckTest, AVolumeThatIsNoPartOfTheSetIsNamed)
{
    struct Case {
        const char* name;
        std::function<void()> change;
        std::vector<int> misfits;
    };
    const std::vector<Case> cases = {
        {"the first volume a page of its size", [&] { replaceWithPage(spanned(1), sizeOf(spanned(1))); }, {1}},
        // Entries start in the second volume: their headers are missing.
        {"a middle volume a page of its size", [&] { replaceWithPage(spanned(2), sizeOf(spanned(2))); }, {2}},
        {"the last volume a page of its size", [&] { replaceWithPage(spanned(4), sizeOf(spanned(4))); }, {4}},
        {"the last volume a short page", [&] { replaceWithPage(spanned(4), 120); }, {4}},
        {"the last volume of a set of three", [&] { setEndRecordDisk(spanned(4), 2); }, {4}},
        {"the last volume missing", [&] { QFile::remove(QString::fromStdString(spanned(4))); }, {4}},
        // A page where the directory's volume ends: the directory no
        // longer ends where the end record begins.
        {"the last volume's start a page", [&] {
             std::string bytes = testsupport::readFile(spanned(4));
             bytes = pageOf(300) + bytes.substr(300 - 40);
             testsupport::writeFile(spanned(4), bytes);
         }, {4}},
    };
    const std::string saved = mDir + "/saved";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (int v = 1; v <= 4; ++v)
            testsupport::writeFile(saved + std::to_string(v), testsupport::readFile(spanned(v)));
        c.change();
        const volumeset::Verdict verdict = volumeset::checkSet(spannedSet());
        EXPECT_FALSE(verdict.fits);
        EXPECT_EQ(verdict.misfits, c.misfits) << verdict.reason;
        EXPECT_FALSE(verdict.reason.empty());
        for (int v = 1; v <= 4; ++v)
            testsupport::writeFile(spanned(v), testsupport::readFile(saved + std::to_string(v)));
    }
}

TEST_F(VolumeSetCheckTest, TheLastVolumeAloneShowsItsEndRecord)
{
    std::string reason;
    EXPECT_TRUE(volumeset::lastVolumeFits(spanned(4), 4, reason)) << reason;
    EXPECT_FALSE(volumeset::lastVolumeFits(spanned(4), 3, reason));
    EXPECT_FALSE(reason.empty());
    // A byte split's last piece counts from the first: nothing to tell alone.
    const std::vector<std::string> cut = byteSplit(3);
    EXPECT_TRUE(volumeset::lastVolumeFits(cut.back(), 3, reason)) << reason;
    EXPECT_TRUE(volumeset::lastVolumeFits(mDir + "/whole.zip", 1, reason)) << reason;

    replaceWithPage(spanned(4), sizeOf(spanned(4)));
    reason.clear();
    EXPECT_FALSE(volumeset::lastVolumeFits(spanned(4), 4, reason));
    EXPECT_FALSE(reason.empty());
    EXPECT_FALSE(volumeset::lastVolumeFits(mDir + "/absent.zip", 4, reason));

    EXPECT_TRUE(volumeset::firstVolumeFits(spanned(1)));
    EXPECT_TRUE(volumeset::firstVolumeFits(cut.front()));
    EXPECT_FALSE(volumeset::firstVolumeFits(spanned(4)));
}
