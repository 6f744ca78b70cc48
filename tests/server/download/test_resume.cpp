// The resume step on its own: totals and needed space from the journal,
// whether a journal still matches its INF, and the removal of a download
// that belongs to another version.
#include "testsupport/PackageMaker.h"
#include "server/download/support/RecordingListener.h"

#include "server/api/VehicleInfo.h"
#include "server/download/DownloadService.h"
#include "server/inf/INFFileData.h"
#include "server/inf/JournalChecks.h"
#include "testsupport/TestFiles.h"

#include <QDir>

#include <gtest/gtest.h>

namespace {

// Exercises the step that reads a journal on disk against a parsed INF, without starting a
// download. The fixture parses an INF, writes its journal under the save path and asks the service
// for totals and needed space. Later tests edit the INF or the journal between those steps to see
// whether the pair still matches, what is removed and which files go to the copy. The order is
// fixed: parse, set the save path, write the journal, then check.
constexpr std::int64_t kGiB = 1073741824;

VehicleInfo car()
{
    // CAR is also the folder and journal name the tests build paths from: CAR/CAR.ver under the
    // save path.
    VehicleInfo v;
    v.commonInfoName = "CAR.inf";
    v.m_code = "C1";
    v.swVersion = "C1.V1";
    return v;
}

struct Prepared {
    // Preset to values the checks do not expect, so a total that is never filled in shows up;
    // copyInitialized starts true because the fresh journal test expects it cleared.
    std::int64_t download = -1, archive = -1, copy = -1;
    double needed = -1;
    bool copyInitialized = true;
    bool ok = false;
};

class ResumeTest : public ::testing::Test {
protected:
    void SetUp() override { mSave = testsupport::makeTempDir("save"); }

    Prepared prepare(const std::string& inf)
    {
        Prepared p;
        // EXPECT, not ASSERT: a fatal assertion cannot be used in a function that returns a value.
        // If the parse yields nothing, at(0) below throws.
        EXPECT_TRUE(mService.requestINFFileParser(inf, car()));
        mService.setDownloadSavePath(mSave);
        INFFileData& data = *mService.getINFFileDataList().at(0);
        QDir().mkpath(QString::fromStdString(mSave + "/CAR"));
        data.createVerFile(mSave);
        p.ok = mService.checkDownloadArchiveStatus(data, p.download, p.archive, p.copy, p.needed, p.copyInitialized);
        return p;
    }

    RecordingListener mListener;
    // Declared after mListener, whose address it takes, so the listener is destroyed last.
    DownloadService mService{&mListener};
    std::string mSave;
};

// One entry split over several volumes: zipSize is what is fetched, fileSize what it unpacks to.
// Tests that replace text in the result rely on the exact spelling of these lines.
std::string splitInf(int volumes, std::int64_t zipSize, std::int64_t fileSize)
{
    return "[HEADER]\r\nROOT_URL=https://127.0.0.1:1/pkg\r\nUPDATE_VERSION=1\r\nDESTDIR_MODEL=PKG\r\n[FILE_0]\r\n"
           "AG_VER=1\r\nAG_FILENAME=map.bin\r\nAG_FILESIZE="
        + std::to_string(fileSize) + "\r\nAG_FILECRC=1\r\nAG_NUMSPAN=" + std::to_string(volumes)
        + "\r\nAG_ZIPNAME=map.zip\r\nAG_LASTNAME=map.bin\r\nAG_ZIPSIZE=" + std::to_string(zipSize)
        + "\r\nDEST_PATH=\"$DESTDIR_MODEL$\\MAP\"\r\nFILEINFO_PATH=/MAP/\r\n";
}

} // namespace

TEST_F(ResumeTest, FreshJournalOfOneGibibyteNeedsThreeAndAHalfGigabytes)
{
    const Prepared p = prepare(packagemaker::infText("https://127.0.0.1:1/pkg", {{"big.bin", kGiB, 7}}));
    ASSERT_TRUE(p.ok);
    EXPECT_EQ(p.download, kGiB);
    EXPECT_EQ(p.archive, 0);
    EXPECT_EQ(p.copy, kGiB);
    // 1 downloaded + 0 unpacked + 2 x 1 for the copy + 0.5 = 3.5.
    EXPECT_DOUBLE_EQ(p.needed, 3.5);
    EXPECT_FALSE(p.copyInitialized);
}

TEST_F(ResumeTest, SplitPackageCountsZipAndUnpackedSize)
{
    const Prepared p = prepare(splitInf(3, kGiB / 2, kGiB));
    ASSERT_TRUE(p.ok);
    EXPECT_EQ(p.download, kGiB / 2);
    EXPECT_EQ(p.archive, kGiB);
    // Half a GiB of zip and one unpacked make 1.5; with 2.0 and the fixed 0.5 that is 4.0.
    EXPECT_DOUBLE_EQ(p.needed, (1.5 * kGiB + 2.0 * kGiB) / kGiB + 0.5);
}

TEST_F(ResumeTest, MissingJournalAbandonsThePreparation)
{
    // Does not go through prepare(), which would write the journal.
    EXPECT_TRUE(mService.requestINFFileParser(splitInf(3, 10, 20), car()));
    mService.setDownloadSavePath(mSave);
    Prepared p;
    EXPECT_FALSE(mService.checkDownloadArchiveStatus(*mService.getINFFileDataList().at(0), p.download, p.archive,
                                                     p.copy, p.needed, p.copyInitialized));
}

TEST_F(ResumeTest, JournalOfAnotherVersionIsRemovedAndOneOfThisVersionKept)
{
    const std::string inf = splitInf(3, 100, 200);
    prepare(inf);
    INFFileData& data = *mService.getINFFileDataList().at(0);
    const std::string journal = mSave + "/CAR/CAR.ver";
    // Not listed in the INF: it stays only as long as the download folder is left alone.
    testsupport::writeFile(mSave + "/CAR/MAP/keep.txt", "x");
    EXPECT_TRUE(mService.checkDownloadArchiveLast(data, journal));
    mService.removeOldDownladedData(data, mSave);
    EXPECT_TRUE(testsupport::fileExists(mSave + "/CAR/MAP/keep.txt"));

    // The server now has a newer package: the old download goes.
    std::string newer = inf;
    newer.replace(newer.find("UPDATE_VERSION=1"), 16, "UPDATE_VERSION=2");
    // Parsed without createVerFile, so CAR.ver on disk is still the one of version 1.
    ASSERT_TRUE(mService.requestINFFileParser(newer, car()));
    // Fetched anew, since the parse put another description at index 0.
    INFFileData& next = *mService.getINFFileDataList().at(0);
    EXPECT_FALSE(mService.checkDownloadArchiveLast(next, journal));
    mService.removeOldDownladedData(next, mSave);
    EXPECT_FALSE(testsupport::fileExists(mSave + "/CAR"));
}

TEST_F(ResumeTest, JournalMatchesItsDescriptionWhateverSpellingOfTheNumbers)
{
    // The server may write a CRC with "+", leading zeros, separators or
    // unsigned: the journal made from the description still matches it.
    for (const char* crc : {"+1", "0001", "4294967295", "-1", "3,000,000,000"}) {
        std::string inf = splitInf(3, 100, 200);
        inf.replace(inf.find("AG_FILECRC=1"), 12, std::string("AG_FILECRC=") + crc);
        // Still 200, with a sign and a misplaced separator. The searched text depends on the
        // arguments above; replace throws if it is not found.
        inf.replace(inf.find("AG_FILESIZE=200"), 15, "AG_FILESIZE=+2,00");
        // Clears the previous spelling's journal, so the check reads one made from this
        // description.
        QDir(QString::fromStdString(mSave + "/CAR")).removeRecursively();
        prepare(inf);
        INFFileData& data = *mService.getINFFileDataList().at(0);
        EXPECT_TRUE(mService.checkDownloadArchiveLast(data, mSave + "/CAR/CAR.ver")) << crc;
    }
}

TEST_F(ResumeTest, ADoubleCompressedSectionLineIsReadAsStrictlyAsTheCopyCheckReadsIt)
{
    // A finished double-compressed package on its way to a drive: the
    // resume hands its unpacked files, as the journal lists them, to the copy.
    const std::string drive = testsupport::makeTempDir("drive");
    // Declared before the service, whose host callback keeps a reference to it.
    std::vector<std::string> handed;
    DownloadHost host;
    host.selectedDiskIndex = [] { return 1; };
    host.selectedDrivePath = [drive] { return drive; };
    host.isDblDecomFile = [](const std::string& name) { return name == "HTML.EXE"; };
    host.copyHandOver = [&handed](const CopyHandOverItem& item) {
        handed.push_back(item.destination + " " + std::to_string(item.size));
        return true;
    };
    host.freeSpace = [](const std::string&, double& total, double& free) { total = free = 1000.0; };
    DownloadService service(&mListener, host);
    ASSERT_TRUE(service.requestINFFileParser(packagemaker::infText("https://127.0.0.1:1/pkg", {{"HTML.EXE", 6, 4}}),
                                             car()));
    service.setDownloadSavePath(mSave);
    INFFileData& data = *service.getINFFileDataList().at(0);
    QDir().mkpath(QString::fromStdString(mSave + "/CAR"));
    data.createVerFile(mSave);
    const std::string journal = data.getVerFilePath(mSave);
    std::string text = testsupport::readFile(journal);
    ASSERT_EQ(text.substr(text.size() - 2), "0\n");
    // Turns the flag of the last line, the package's only entry, from 0 to 1, so the package
    // counts as finished.
    text[text.size() - 2] = '1';
    // One line as the journal writes it, one with a size no journal writes.
    text += "\nCAR\\DATA\\HTML|page.htm|0|0|2|0\nCAR\\DATA\\HTML|index.htm|0|0|1,024|0\n";
    testsupport::writeFile(journal, text);

    Prepared p;
    service.checkDownloadArchiveStatus(data, p.download, p.archive, p.copy, p.needed, p.copyInitialized);
    // CAR is replaced by the drive and the backslashes become slashes. index.htm is not handed
    // over: 1,024 is refused here, though an INF may write its numbers with separators.
    EXPECT_EQ(handed, std::vector<std::string>{drive + "/DATA/HTML/page.htm 2"});

    // The copy check refuses the same line.
    journalchecks::CopyRequeue requeue;
    requeue.push = [](const std::string&, const std::string&, std::int64_t, std::int64_t) { return true; };
    // Two bytes, as the journal line says. index.htm is not put on the drive, and the check is
    // still expected to pass.
    testsupport::writeFile(drive + "/DATA/HTML/page.htm", "pp");
    EXPECT_TRUE(journalchecks::verifyCopiedFiles(data, mSave + "/CAR", drive, requeue, false));
}
