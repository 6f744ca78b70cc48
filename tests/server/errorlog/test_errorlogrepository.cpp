/*
 * Checks the error log from record to file to upload. The repository formats each record into a
 * line ending in CR LF, and its destructor waits for queued work, so tests that queue records read
 * the results after its scope closes. An upload takes a slice of whole lines from the front of the
 * file, sends it as JSON without the carriage returns, and drops those bytes only once the server
 * has accepted them. The clock is fixed, so lines can be compared exactly.
 */
#include "server/errorlog/ErrorLogFile.h"
#include "server/errorlog/ErrorLogRepository.h"

#include "foundation/Clock.h"
#include "foundation/Deployment.h"
#include "testsupport/TestFiles.h"
#include "testsupport/LocalServer.h"

#include <QDir>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <memory>

namespace {

using namespace errorlog;

// The local server gets the same key and IV in SetUpTestSuite, which is how it can decrypt the
// user ID of an upload. Both sides must change together.
const char* const kKey = "0123456789abcdef0123456789abcdef";
const char* const kIv = "fedcba9876543210";

// Each line written under this clock carries T:09:15:02.
void fixClock()
{
    Clock::setSource([] { return QDateTime(QDate(2024, 3, 1), QTime(9, 15, 2)); });
}

// Writes the records through a repository and returns the file's bytes.
template <typename Fill>
std::string writeRecords(const Fill& fill)
{
    const std::string path = testsupport::makeTempDir("log") + "/error_log1.log";
    {
        ErrorLogRepository repository(path);
        fill(repository);
    } // the destructor lets the queued lines finish
    return testsupport::readFile(path);
}

// The clock source is set through a static call, so TearDown has to take it back or the fixed time
// would reach later tests.
class ErrorLogFileTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        fixClock();
        deployment::setValue("AesType2Key", kKey);
        deployment::setValue("AesType2Iv", kIv);
    }
    void TearDown() override { Clock::setSource({}); }
};

TEST_F(ErrorLogFileTest, RecordLines)
{
    struct Case { int kind; int code; const char* line; };
    // A record without arguments keeps the comma after its time. Code 13 of kind 0 gets [COMPLETE]
    // appended, while 130 and 1 do not, so the whole code has to match and not just its first
    // digits.
    const Case cases[] = {
        {1, 1, "[E:1,T:09:15:02,]"},
        {0, 13, "[D:13,T:09:15:02,][COMPLETE]"},
        {0, 130, "[D:130,T:09:15:02,]"},
        {0, 1, "[D:1,T:09:15:02,]"},
        {-1, -7, "[E:-7,T:09:15:02,]"},
    };
    for (const Case& c : cases) {
        const std::string bytes = writeRecords([&](ErrorLogRepository& r) { r.add(ErrorLogRecord(c.kind, c.code)); });
        EXPECT_EQ(bytes, std::string(c.line) + "\r\n") << c.line;
    }

    const std::string bytes = writeRecords([](ErrorLogRepository& r) {
        r.add(ErrorLogRecord(1, 1).addArguments(_ProcessState("99"), _ErrorDetail("1000")));
        // The comma in the device name is written as it is, so a line cannot be split reliably at
        // its commas.
        r.add(ErrorLogRecord(0, 5).addArguments(_Brand("PV"), _MatchedBrand("ZO"), _DeviceName("Navi A,1")));
        r.add(ErrorLogRecord(0, 13).addArguments(_ProductName("Orvando")));
    });
    EXPECT_EQ(bytes, "[E:1,T:09:15:02,PS:99,ED:1000]\r\n"
                     "[D:5,T:09:15:02,BR:PV,BR:ZO,NAME:Navi A,1]\r\n"
                     "[D:13,T:09:15:02,NAME:Orvando][COMPLETE]\r\n");
}

TEST_F(ErrorLogFileTest, UserIdNeverInClearAndFileIsPrivate)
{
    const std::string path = testsupport::makeTempDir("log") + "/error_log1.log";
    {
        ErrorLogRepository repository(path);
        repository.add(ErrorLogRecord(0, 2).addArguments(_UserType("U"), _UserID("alice@example.org"), _Brand("LM"),
                                                          _ClientID("KR0001")));
    }
    const std::string bytes = testsupport::readFile(path);
    EXPECT_EQ(bytes.find("alice"), std::string::npos) << bytes;
    // Only the text around the encrypted ID is compared. The type before it and the brand after it
    // stay readable and in the order they were added.
    EXPECT_EQ(bytes.rfind("[D:2,T:09:15:02,LT:U,ID:", 0), 0u) << bytes;
    EXPECT_NE(bytes.find(",BR:LM,ClientID:KR0001]\r\n"), std::string::npos) << bytes;
    // Qt reports the current user's rights beside the owner's, so a file that only its owner can
    // read and write shows these four flags. Any right for group or others would fail the
    // comparison.
    EXPECT_EQ(QFileInfo(QString::fromStdString(path)).permissions(),
              QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadUser | QFileDevice::WriteUser);
}

TEST_F(ErrorLogFileTest, UnwritableFileLosesOnlyTheLine)
{
    const std::string dir = testsupport::makeTempDir("log");
    const std::string path = dir + "/error_log1.log";
    // With a folder at this path the file cannot be opened for writing. The call below has to come
    // back without an exception and leave the folder standing.
    QDir().mkpath(QString::fromStdString(path)); // a folder in the file's place
    ErrorLogRepository repository(path);
    repository.addInternal("E:1", "PS:1");
    EXPECT_TRUE(QFileInfo(QString::fromStdString(path)).isDir());
}

TEST_F(ErrorLogFileTest, UploadSliceEndsAtALineWithinTheLimit)
{
    const std::string path = testsupport::makeTempDir("log") + "/error_log1.log";
    std::string content;
    const std::string line = "[E:1,T:09:15:02,PS:1,ED:" + std::string(80, 'x') + "]\r\n"; // 108 bytes
    while (content.size() < 70000)
        content += line;
    testsupport::writeFile(path, content);

    UploadSlice slice;
    std::string error;
    ASSERT_TRUE(readUploadSlice(path, ErrorLogRepository::kUploadLimit, slice, error)) << error;
    EXPECT_FALSE(slice.empty);
    EXPECT_LE(slice.consumed, ErrorLogRepository::kUploadLimit);
    EXPECT_EQ(slice.consumed % line.size(), 0u);
    // The integer division counts the whole lines that fit in the limit, so the slice has to be
    // the largest possible one and not merely end at a line.
    EXPECT_EQ(slice.consumed, ErrorLogRepository::kUploadLimit / static_cast<int64_t>(line.size()) * line.size());
    EXPECT_EQ(slice.text.find('\r'), std::string::npos);
    // Each line loses its carriage return, so the text is shorter than the bytes it came from.
    // What is dropped from the file must therefore be counted by consumed, never by the size of
    // the text.
    EXPECT_EQ(slice.text.size(), slice.consumed / line.size() * (line.size() - 1));

    ASSERT_TRUE(dropUploaded(path, slice.consumed, error)) << error;
    EXPECT_EQ(testsupport::readFile(path), content.substr(slice.consumed));

    // One line longer than the limit is cut at the limit.
    testsupport::writeFile(path, std::string(70000, 'y'));
    // There is no line end to stop at here. A slice that insisted on one would consume nothing,
    // and such a file could never be sent off.
    ASSERT_TRUE(readUploadSlice(path, ErrorLogRepository::kUploadLimit, slice, error));
    EXPECT_EQ(slice.consumed, ErrorLogRepository::kUploadLimit);
}

// --- upload against the local update server ---------------------------------

class ErrorLogUploadTest : public ErrorLogFileTest {
protected:
    // One server serves the whole suite, so faults and recorded requests would carry over from
    // test to test if SetUp did not clear them.
    static void SetUpTestSuite()
    {
        std::string error;
        sSetup.requestKey = kKey;
        sSetup.requestIv = kIv;
        sServer = testsupport::startLocalServer(sSetup, error);
        ASSERT_NE(sServer, nullptr) << error;
    }
    static void TearDownTestSuite() { sServer.reset(); }
    void SetUp() override
    {
        ErrorLogFileTest::SetUp();
        // If the server did not start, this ends SetUp before the pointer is used, and the test
        // body does not run.
        ASSERT_NE(sServer, nullptr);
        testsupport::pointDeploymentAt(*sServer, sSetup);
        sServer->clearFault();
        sServer->clearRequests();
        mPath = testsupport::makeTempDir("log") + "/error_log1.log";
    }

    std::vector<nlohmann::json> uploads() const { return sServer->requestsTo("/api/SetDownErrorLogV2"); }

    static inline std::unique_ptr<updateserver::LocalUpdateServer> sServer;
    static inline updateserver::LocalServerSetup sSetup;
    std::string mPath;
};

TEST_F(ErrorLogUploadTest, BodyKeepsTheLastValuesAndTheFileGoes)
{
    {
        ErrorLogRepository repository(mPath);
        repository.add(ErrorLogRecord(0, 2).addArguments(_UserType("U"), _UserID("alice@example.org"), _Brand("LM"),
                                                          _ClientID("KR0001")));
        repository.add(ErrorLogRecord(0, 3).addArguments(_Brand("PV"), _MatchedBrand("ZO"), _DeviceName("First")));
        repository.add(ErrorLogRecord(0, 4).addArguments(_DeviceName("Second"), _InfPath("/i/x.inf"),
                                                          _DeviceMCode("M7"), _NewSwVersion("2.0"),
                                                          _NewMapVersion("24Q1")));
        repository.add(ErrorLogRecord(1, 9).addArguments(_ProcessState("3"), _ErrorDetail("FILE_SIZE")));
        // The upload has to contain the four records queued before it. The requests are read after
        // the closing brace because the destructor waits for the upload too.
        repository.send();
    }
    const auto requests = uploads();
    ASSERT_EQ(requests.size(), 1u);
    const nlohmann::json& body = requests[0]["body"];
    EXPECT_EQ(body["UserID"], "alice@example.org"); // decrypted by the server
    EXPECT_EQ(body["UserType"], "U");
    // For each long key the last value added wins: the brand goes from LM to PV. The matched brand
    // ZO came later and shares the short key BR, but it does not replace the brand.
    EXPECT_EQ(body["Corporate"], "PV");
    EXPECT_EQ(body["DeviceName"], "Second");
    EXPECT_EQ(body["DeviceMCode"], "M7");
    EXPECT_EQ(body["INFPath"], "/i/x.inf");
    EXPECT_EQ(body["NewSWVer"], "2.0");
    EXPECT_EQ(body["NewMapVer"], "24Q1");
    // A value no record has set is sent as an empty string, so the body has the same 19 members
    // whatever was logged.
    EXPECT_EQ(body["OldSWVer"], "");
    EXPECT_EQ(body["LastCode"], "E:9");
    EXPECT_EQ(body["OSType"], "win");
    EXPECT_EQ(body.size(), 19u);

    const std::string errorLog = body["ErrorLog"];
    EXPECT_EQ(errorLog.find('\r'), std::string::npos);
    EXPECT_EQ(errorLog.find("alice"), std::string::npos);
    EXPECT_NE(errorLog.find("[D:3,T:09:15:02,BR:PV,BR:ZO,NAME:First]\n"), std::string::npos);
    EXPECT_NE(errorLog.find("[E:9,T:09:15:02,PS:3,ED:FILE_SIZE]\n"), std::string::npos);

    // Members on the wire in ascending order of their names, no blanks.
    const std::string raw = requests[0]["rawBody"];
    // The order can only be seen in the raw text, because a parsed nlohmann::json object sorts its
    // members by name itself.
    EXPECT_EQ(raw.rfind("{\"ClientID\":", 0), 0u) << raw;
    const char* order[] = {"\"ClientID\"", "\"ClientVer\"", "\"Corporate\"", "\"DeviceMCode\"", "\"DeviceName\"",
                           "\"ErrorLog\"", "\"INFPath\"", "\"Language\"", "\"LastCode\"", "\"LocalTime\"",
                           "\"NewMapVer\"", "\"NewSWVer\"", "\"OSType\"", "\"OSVer\"", "\"OldMapVer\"",
                           "\"OldSWVer\"", "\"Region\"", "\"UserID\"", "\"UserType\""};
    size_t at = 0;
    for (const char* name : order) {
        // Each search starts at the beginning of the body, so a member that is out of order is
        // found before the previous position and fails the check below.
        const size_t next = raw.find(name);
        ASSERT_NE(next, std::string::npos) << name;
        EXPECT_GE(next, at) << name;
        at = next;
    }
    EXPECT_FALSE(testsupport::fileExists(mPath));
}

TEST_F(ErrorLogUploadTest, NoFileSendsTheEmptyRecord)
{
    ErrorLogRepository repository(mPath);
    // The tests that call sendInternal read the requests and the file right after it, with the
    // repository still open.
    repository.sendInternal();
    const auto requests = uploads();
    ASSERT_EQ(requests.size(), 1u);
    // Unlike a stored record without arguments, this stand-alone line has no comma after the time.
    EXPECT_EQ(requests[0]["body"]["ErrorLog"], "[D:0,T:09:15:02]\n");
    EXPECT_EQ(requests[0]["body"]["LastCode"], "D:0");
}

TEST_F(ErrorLogUploadTest, FailedUploadKeepsTheFile)
{
    const std::string content = "[E:1,T:08:00:00,PS:99,ED:1000]\r\n[D:1,T:08:00:01,ok][VT-SUCCESS]\r\n";
    testsupport::writeFile(mPath, content);
    ErrorLogRepository repository(mPath);

    // An answer of 500 counts as a failure: there is one request and no second try within the
    // call, and the file keeps all its bytes for the next upload.
    sServer->setFault({{"path", "/api/SetDownErrorLogV2"}, {"status", 500}});
    repository.sendInternal();
    EXPECT_EQ(uploads().size(), 1u);
    EXPECT_EQ(testsupport::readFile(mPath), content);

    sServer->clearFault();
    deployment::setValue("ServerOrigin", "https://127.0.0.1:1"); // nobody listens
    // Both origins point to the closed port, so the connection fails whichever of them the upload
    // picks.
    deployment::setValue("ServerOriginEU", "https://127.0.0.1:1");
    repository.sendInternal();
    EXPECT_EQ(testsupport::readFile(mPath), content);

    deployment::setValue("ServerOrigin", sServer->origin());
    deployment::setValue("ServerOriginEU", sServer->origin());
    repository.sendInternal();
    const auto requests = uploads();
    // The two requests are the one answered with 500 and the last one; the attempt in between
    // never reached the server.
    ASSERT_EQ(requests.size(), 2u);
    // Lines already in the file go out with their own times and endings, not formatted again.
    EXPECT_EQ(requests[1]["body"]["ErrorLog"], "[E:1,T:08:00:00,PS:99,ED:1000]\n[D:1,T:08:00:01,ok][VT-SUCCESS]\n");
    EXPECT_FALSE(testsupport::fileExists(mPath));
}

// A missing file is different: it counts as an empty log and is reported with the D:0 record.
TEST_F(ErrorLogUploadTest, AFileThatCannotBeReadIsNeitherSentNorLost)
{
    // Something that cannot be read stands where the file belongs: no
    // upload claims the log empty, and what is there stays.
    QDir().mkpath(QString::fromStdString(mPath));
    testsupport::writeFile(mPath + "/kept", "records");
    ErrorLogRepository repository(mPath);
    repository.sendInternal();
    EXPECT_TRUE(uploads().empty());
    EXPECT_EQ(testsupport::readFile(mPath + "/kept"), "records");
}

TEST_F(ErrorLogUploadTest, LongFileGoesOutInWholeLinesOverTwoUploads)
{
    std::string content;
    // The growing number changes the length of the lines, so the cut cannot be found by
    // multiplying one fixed length.
    for (int i = 0; content.size() < 70000; ++i)
        content += "[E:1,T:09:15:02,PS:" + std::to_string(i) + ",ED:" + std::string(60, 'z') + "]\r\n";
    testsupport::writeFile(mPath, content);
    ErrorLogRepository repository(mPath);
    repository.sendInternal();
    // The first upload takes only what fits, so the rest must still be in the file for the second.
    ASSERT_TRUE(testsupport::fileExists(mPath));
    repository.sendInternal();
    EXPECT_FALSE(testsupport::fileExists(mPath));

    const auto requests = uploads();
    ASSERT_EQ(requests.size(), 2u);
    const std::string first = requests[0]["body"]["ErrorLog"];
    const std::string second = requests[1]["body"]["ErrorLog"];
    EXPECT_LE(first.size(), 65535u);
    std::string expected = content;
    for (size_t at = expected.find("\r\n"); at != std::string::npos; at = expected.find("\r\n", at))
        expected.erase(at, 1);
    // Joined, the two uploads must equal the whole log, so no line is lost or sent twice where
    // they meet. Comparing inside EXPECT_TRUE keeps a failure message to the sizes instead of two
    // long texts.
    EXPECT_TRUE(first + second == expected) << first.size() << " + " << second.size() << " of " << expected.size();
}

TEST_F(ErrorLogUploadTest, BytesThatAreNotUtf8AreStillSent)
{
    // By default nlohmann::json throws when it writes out a string that is not valid UTF-8, so one
    // bad byte in a path could block the upload of the whole log.
    testsupport::writeFile(mPath, "[E:1,T:09:15:02,FP:/m\xff\xfe/a]\r\n");
    {
        ErrorLogRepository repository(mPath);
        // The name ends in the first byte of a two-byte character whose second byte is missing.
        // This line is added after the one already in the file.
        repository.add(ErrorLogRecord(0, 4).addArguments(_DeviceName("N\xc3")));
        repository.send();
    }
    const auto requests = uploads();
    ASSERT_EQ(requests.size(), 1u);
    // Each bad byte becomes one replacement character, EF BF BD: two for FF FE in the path and one
    // for the cut-off C3.
    EXPECT_EQ(requests[0]["body"]["ErrorLog"],
              "[E:1,T:09:15:02,FP:/m\xef\xbf\xbd\xef\xbf\xbd/a]\n[D:4,T:09:15:02,NAME:N\xef\xbf\xbd]\n");
    // The name is also sent as a member of its own, so its bytes need replacing there as well as
    // in the log text.
    EXPECT_EQ(requests[0]["body"]["DeviceName"], "N\xef\xbf\xbd");
    EXPECT_FALSE(testsupport::fileExists(mPath));
}

} // namespace
