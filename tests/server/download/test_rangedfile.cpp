// The file of a download in ranges: its CRC-32 put together from ranges
// whose attempts end in any order, its journal read back after a stop, and
// a journal that does not fit its file thrown away with the file.
#include "server/download/RangedFile.h"

#include "testsupport/TestFiles.h"

#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>
#include <zlib.h>

#include <string>

namespace {

constexpr int kSize = 1000;

std::string bytes()
{
    std::string data;
    for (int i = 0; i < kSize; ++i)
        data += static_cast<char>((i * 7 + 3) & 0xFF);
    return data;
}

std::uint32_t crcOf(const std::string& data, std::size_t at = 0, std::size_t count = std::string::npos)
{
    const std::string part = data.substr(at, count);
    return static_cast<std::uint32_t>(
        crc32(0, reinterpret_cast<const Bytef*>(part.data()), static_cast<uInt>(part.size())));
}

bool exists(const std::string& path) { return QFileInfo::exists(QString::fromStdString(path)); }

class RangedFileTest : public ::testing::Test {
protected:
    void SetUp() override { mPath = testsupport::makeTempDir("ranged") + "/file.bin"; }

    // Writes all of range `index` in one attempt and ends it.
    bool writeWhole(RangedFile& file, int index)
    {
        const RangedFile::Range r = file.range(index);
        const std::string part = mData.substr(static_cast<std::size_t>(r.first), static_cast<std::size_t>(r.length()));
        EXPECT_EQ(file.write(index, part.data(), part.size()), 0);
        return file.settle(index, crcOf(part), r.length());
    }

    std::string mPath;
    const std::string mData = bytes();
};

TEST_F(RangedFileTest, TheWholeCrcWaitsForTheAttemptOfEveryRangeToEnd)
{
    int error = 0;
    auto file = RangedFile::create(mPath, kSize, 3, error);
    ASSERT_TRUE(file) << error;
    EXPECT_EQ(QFileInfo(QString::fromStdString(RangedFile::partPath(mPath))).size(), kSize);
    EXPECT_FALSE(exists(mPath));
    // Range 1's bytes are all on disk, but its attempt has not ended yet:
    // the other two ending must not take the file as complete.
    const RangedFile::Range middle = file->range(1);
    const std::string part = mData.substr(static_cast<std::size_t>(middle.first), static_cast<std::size_t>(middle.length()));
    ASSERT_EQ(file->write(1, part.data(), part.size()), 0);
    EXPECT_FALSE(writeWhole(*file, 2));
    EXPECT_FALSE(writeWhole(*file, 0));
    EXPECT_FALSE(file->wholeCrc());
    EXPECT_TRUE(file->settle(1, crcOf(part), middle.length()));
    ASSERT_TRUE(file->wholeCrc());
    EXPECT_EQ(*file->wholeCrc(), crcOf(mData));
    EXPECT_EQ(file->finish(true), 0);
    EXPECT_EQ(testsupport::readFile(mPath), mData);
    EXPECT_FALSE(exists(RangedFile::journalPath(mPath)));
    EXPECT_FALSE(exists(RangedFile::partPath(mPath)));
}

TEST_F(RangedFileTest, AStoppedFileGoesOnWhereEachRangeEndedAndIsReadAgainForItsCrc)
{
    int error = 0;
    {
        auto file = RangedFile::create(mPath, kSize, 2, error);
        ASSERT_TRUE(file);
        EXPECT_FALSE(writeWhole(*file, 0));
        ASSERT_EQ(file->write(1, mData.data() + 500, 120), 0);
        file->settle(1, crcOf(mData, 500, 120), 120);
    }
    auto file = RangedFile::resume(mPath, kSize);
    ASSERT_TRUE(file);
    ASSERT_EQ(file->count(), 2);
    EXPECT_TRUE(file->range(0).complete());
    EXPECT_EQ(file->range(1).first, 500);
    EXPECT_EQ(file->range(1).done, 120);
    ASSERT_EQ(file->write(1, mData.data() + 620, 380), 0);
    EXPECT_TRUE(file->settle(1, crcOf(mData, 620), 380));
    // Bytes of the process before: no CRC here covers them.
    EXPECT_FALSE(file->wholeCrc());
    EXPECT_EQ(file->finish(true), 0);
    EXPECT_EQ(testsupport::readFile(mPath), mData);
}

TEST_F(RangedFileTest, AJournalThatDoesNotFitItsFileIsThrownAwayWithIt)
{
    struct Case {
        const char* what;
        std::int64_t size;       // the size the resume expects
        bool cutJournal;         // the journal loses its last byte
        std::int64_t partSize;   // the part's size on disk
    };
    const Case cases[] = {
        {"another size", kSize + 1, false, kSize},
        {"a journal cut short", kSize, true, kSize},
        {"a part of another length", kSize, false, kSize - 1},
    };
    for (const Case& c : cases) {
        int error = 0;
        ASSERT_TRUE(RangedFile::create(mPath, kSize, 2, error)) << c.what;
        if (c.cutJournal) {
            const std::string text = testsupport::readFile(RangedFile::journalPath(mPath));
            testsupport::writeFile(RangedFile::journalPath(mPath), text.substr(0, text.size() - 1));
        }
        if (c.partSize != kSize)
            QFile(QString::fromStdString(RangedFile::partPath(mPath))).resize(c.partSize);
        EXPECT_FALSE(RangedFile::resume(mPath, c.size)) << c.what;
        EXPECT_FALSE(exists(RangedFile::journalPath(mPath))) << c.what;
        EXPECT_FALSE(exists(RangedFile::partPath(mPath))) << c.what;
    }
    EXPECT_FALSE(RangedFile::resume(mPath, kSize)); // no journal at all
}

} // namespace
