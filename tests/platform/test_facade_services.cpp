// The forwarders of the services that release takes away, with the real
// authentication service against the local update server and the real
// archive service on private folders: each reaches its service before
// release and answers its fallback after.
#include "platform/HPlatformInterface.h"

#include "foundation/ApplicationContext.h"
#include "events/HDownloadState.h"
#include "events/PlatformFilter.h"
#include "platform/archive/ArchiveService.h"
#include "server/api/AuthenticationService.h"
#include "server/api/InfoResponse.h"
#include "server/api/ServerResponses.h"
#include "support/ArchiveFixtures.h"
#include "support/InfFixture.h"
#include "testsupport/LocalServer.h"

#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <sstream>

using testsupport::LocalServerTest;

namespace {

// What reaches a subscriber of server answers and archive events.
struct Subscriber : IHPlatformListener {
    // Guards both lists, which the services' threads fill while the test thread searches them.
    std::mutex mutex;
    std::condition_variable changed;
    std::vector<std::shared_ptr<IResponse>> answers;
    std::vector<std::pair<int, int>> archiveEvents; // (index, state)

    void onFinish(std::shared_ptr<IResponse> response) override
    {
        std::lock_guard<std::mutex> lock(mutex);
        answers.push_back(std::move(response));
        changed.notify_all();
    }
    void onFileArchiveState(int& state, int& index, std::uint64_t&, std::uint64_t&) override
    {
        std::lock_guard<std::mutex> lock(mutex);
        // State and index arrive as references, so their values are copied into the pair. The
        // order is turned round: index first, then state.
        archiveEvents.emplace_back(index, state);
        changed.notify_all();
    }
    // Takes no lock itself, so the caller must hold the mutex. Locking here would deadlock,
    // because both users already hold it and std::mutex is not recursive.
    bool hasArchiveEvent(int index, int state)
    {
        for (const auto& e : archiveEvents)
            if (e == std::make_pair(index, state))
                return true;
        return false;
    }
    bool waitArchiveEvent(int index, int state, int timeoutMs)
    {
        std::unique_lock<std::mutex> lock(mutex);
        // Returns whether the event was seen, not whether time ran out. With a timeout of 0 it is
        // a single look at what has already arrived.
        return changed.wait_for(lock, std::chrono::milliseconds(timeoutMs),
                                [&] { return hasArchiveEvent(index, state); });
    }
    // Finds the answer by request id and by type. Answers are kept and never removed, so one that
    // arrived before this call is found as well, and a caller can ask for an id as soon as the
    // request has returned it. An answer with the right id but another type does not count; the
    // wait then ends in null.
    template <class T>
    std::shared_ptr<T> waitAnswer(int requestId, int timeoutMs = 5000)
    {
        std::unique_lock<std::mutex> lock(mutex);
        std::shared_ptr<T> found;
        changed.wait_for(lock, std::chrono::milliseconds(timeoutMs), [&] {
            for (const auto& a : answers)
                if (a && a->requestId == requestId)
                    found = std::dynamic_pointer_cast<T>(a);
            return found != nullptr;
        });
        return found;
    }
};

const char* kUploadPath = "/offlinevcrm/data.do";

class FacadeServices : public LocalServerTest {
protected:
    // The packages are built once for all tests of the suite, as the large one takes time. This
    // function hides the one of the base class, which is why that one is called by hand.
    static void SetUpTestSuite()
    {
        LocalServerTest::SetUpTestSuite();
        // Package 0 is one large entry (long enough to be stopped while it
        // is written), package 1 a small one; both described by one INF.
        sDir = testsupport::makeTempDir("packages");
        // Writes 256 blocks of 1 MiB, together 268435456 bytes or 1 << 28, the size that
        // packages() states for this entry. The zeros compress to very little, so the archive
        // itself stays small while unpacking it is long.
        ASSERT_EQ(archivetest::python("import sys, zipfile\n"
                                      "with zipfile.ZipFile(sys.argv[1], 'w', zipfile.ZIP_DEFLATED) as z:\n"
                                      "    with z.open('huge.bin', 'w', force_zip64=True) as f:\n"
                                      "        block = bytes(1 << 20)\n"
                                      "        for i in range(256): f.write(block)\n",
                                      {sDir + "/huge.zip"}),
                  0);
        const std::string src = testsupport::makeTempDir("src");
        archivetest::writeTextFile(src + "/small.txt", 100 * 1024);
        archivetest::writeTextFile(src + "/inner.txt", 10 * 1024);
        ASSERT_TRUE(archivetest::pyZip(sDir + "/small.zip", src, {"small.txt"}));
        // A zip archive under an .EXE name. Its two entries are the destination names the
        // makeDblDecomCopyFileInfo row expects, in this order.
        ASSERT_TRUE(archivetest::pyZip(sDir + "/VKT.EXE", src, {"inner.txt", "small.txt"}));
        // Measured on the source file, so the INF describes exactly what unpacking has to produce.
        sSmallSize = archivetest::fileSize(src + "/small.txt");
        sSmallCrc = archivetest::crc32OfFile(src + "/small.txt");
    }

    void SetUp() override
    {
        LocalServerTest::SetUp();
        // Uploads have an origin setting of their own, so it is pointed at the local server here
        // for the requestToSendVCRM row.
        deployment::setValue("VcrmOrigin", server().origin());
        // The context is a singleton that outlives each test, so region, GUID and consents are set
        // anew every time and not taken over from an earlier test.
        auto& context = ApplicationContext::getInstance();
        context.setRegion("KR");
        context.addGuid("KR", "KR00000001test");
        context.setTermsAgreeCheck(true);
        context.setConsignmentAgreeCheck(true);

        HPlatformInterface::Services services;
        services.archive = [](HPlatformInterface* facade) { return std::make_unique<ArchiveService>(facade); };
        services.authentication = [](HPlatformInterface* facade) {
            return std::make_unique<AuthenticationService>(facade);
        };
        facade = std::make_unique<HPlatformInterface>(services);
        facade->setEventListener(&subscriber);
        facade->subscribeEvent(PLATFORM_FILTER_REQUEST | PLATFORM_FILTER_ARCHIVE, &subscriber);
    }

    void TearDown() override
    {
        // The facade goes first, while the subscriber and the fixture's base part still exist, so
        // no service thread can call into something already torn down.
        facade.reset();
        LocalServerTest::TearDown();
    }

    // The position in this list is the package index used in the unzip requests and in the archive
    // events: 0 is the large package, 1 the small one. The large entry carries 0 and not its real
    // checksum, as no row expects it to finish.
    INFFileData packages(const std::string& savePath) const
    {
        return archivetest::makeInf({{"huge.bin", 1LL << 28, 0, "huge.zip", 1},
                                     {"small.txt", sSmallSize, sSmallCrc, "small.zip", 1}},
                                    savePath);
    }

    static inline std::string sDir;
    static inline std::int64_t sSmallSize = 0;
    static inline std::uint32_t sSmallCrc = 0;

    // Declared before the facade and so destroyed after it, because the facade holds a plain
    // pointer to it.
    Subscriber subscriber;
    std::unique_ptr<HPlatformInterface> facade;
};

// One phase of the table: before release every event the service sends is
// awaited; after it nothing can arrive any more, so nothing is awaited.
struct Phase {
    HPlatformInterface& facade;
    Subscriber& subscriber;
    updateserver::LocalUpdateServer& server;
    INFFileData inf;
    std::string out; // a fresh folder per phase, ending in "/"
    // 20000 before release and 0 after it. With 0 each wait becomes one look at what is there,
    // which keeps the second phase short.
    int waitMs;
};

// A request id as the table sees it: "new id" when it is the one just
// handed out by the service.
std::string requestId(int id)
{
    // The comparison holds only while no other request is made in between. That is so here, as the
    // rows run one after another on the test's thread.
    if (id > 0 && id == AuthenticationService::lastRequestId())
        return "new id";
    return std::to_string(id);
}

// Puts the result and the destinations into one text, so that a single comparison covers both. Two
// records give "true /dst/inner.txt /dst/small.txt"; a refused call gives "false" only if it also
// left the list empty.
std::string dests(bool ok, const std::vector<DblDecomCopyFileInfo>& list)
{
    std::ostringstream text;
    text << (ok ? "true" : "false");
    for (const auto& record : list)
        text << " " << record.destPath;
    return text.str();
}

struct Row {
    const char* forwarder;
    std::function<std::string(Phase&)> call;
    std::string answer;   // with the service
    std::string fallback; // after release
};

// The lambdas run after this function has returned, so they capture the package folder by value
// and not the reference parameter.
std::vector<Row> table(const std::string& packageDir)
{
    // Each call turns its outcome into a text, so forwarders with quite different results fit one
    // table. For isDblDecomFile, std::to_string makes "1" or "0" of the bool.
    return {
        {"requestGuid", [](Phase& p) { return requestId(p.facade.requestGuid()); }, "new id", "-1"},
        {"requestLogin",
         [](Phase& p) {
             LoginContext login;
             login.brandIndex = 2;
             return requestId(p.facade.requestLogin(login));
         },
         "new id", "-1"},
        {"requestVehicleList", [](Phase& p) { return requestId(p.facade.requestVehicleList(1)); }, "new id", "-1"},
        {"requestDownloadCheck",
         [](Phase& p) {
             return requestId(p.facade.requestDownloadCheck({"LUSTREM", "Navi 8", "LM_ASTER_NAV.inf", "LA8"}));
         },
         "new id", "-1"},
        {"requestLanguageList", [](Phase& p) { return requestId(p.facade.requestLanguageList()); }, "new id", "-1"},
        {"requestNotice", [](Phase& p) { return requestId(p.facade.requestNotice(2, "ko_KR")); }, "new id", "-1"},
        {"requestToSendConsentOfUser", [](Phase& p) { return requestId(p.facade.requestToSendConsentOfUser()); },
         "new id", "-1"},
        {"requestToSendVCRM",
         [](Phase& p) {
             const std::string file = p.out + "config.xml";
             // The file is there in both phases, so "nothing sent" after release comes from the
             // absent service and not from an absent file.
             testsupport::writeFile(file, "<vehicle>data</vehicle>");
             // Earlier rows have sent requests of their own; dropping them leaves only what this
             // row causes.
             p.server.clearRequests();
             p.facade.requestToSendVCRM(file, "gen5w");
             const auto seen = p.waitMs ? p.server.waitForRequests(kUploadPath, 1, p.waitMs)
                                        : p.server.requestsTo(kUploadPath);
             return seen.empty() ? std::string("nothing sent") : std::string("uploaded");
         },
         "uploaded", "nothing sent"},
        {"getCurrentRegionSync", [](Phase& p) { return p.facade.getCurrentRegionSync(); }, "KR", ""},
        {"getLoginVehicleInfoList",
         [](Phase& p) {
             VehicleInfo marker;
             marker.userText = "left as it was";
             std::vector<VehicleInfo> list{marker};
             p.facade.getLoginVehicleInfoList(list);
             // The marker is still alone in the list if no service answered. A service that knows
             // no vehicles empties the list, and that counts as replaced too.
             const bool kept = list.size() == 1 && list[0].userText == marker.userText;
             return kept ? std::string("kept") : std::string("replaced");
         },
         "replaced", "kept"},
        {"isDblDecomFile", [](Phase& p) { return std::to_string(p.facade.isDblDecomFile("/pkg/a/map.exe")); }, "1",
         "0"},
        {"getDblDecomFolderName", [](Phase& p) { return p.facade.getDblDecomFolderName("/pkg/a/MAP.EXE"); }, "MAP",
         ""},
        {"makeDblDecomCopyFileInfo",
         [packageDir](Phase& p) {
             std::vector<DblDecomCopyFileInfo> list;
             const bool ok = p.facade.makeDblDecomCopyFileInfo(packageDir + "/VKT.EXE", "/src", "/dst", list);
             return dests(ok, list);
         },
         "true /dst/inner.txt /dst/small.txt", "false"},
        {"requestUnZipArChivedFile",
         [packageDir](Phase& p) {
             p.facade.requestUnZipArChivedFile(packageDir + "/small.zip", p.out, p.inf, 1);
             const bool finished = p.subscriber.waitArchiveEvent(1, ArchiveStateFinish, p.waitMs);
             const bool written = testsupport::fileExists(p.out + "small.txt");
             // The event and the file must both be there. One without the other is reported as
             // "half done", which matches neither column and fails the row.
             if (finished && written)
                 return std::string("unpacked");
             return finished || written ? std::string("half done") : std::string("nothing");
         },
         "unpacked", "nothing"},
        {"requestUnZipArchivedFinish",
         // Finishing while the large package is written stops it; a package
         // asked for afterwards is unpacked.
         [packageDir](Phase& p) {
             p.facade.requestUnZipArChivedFile(packageDir + "/huge.zip", p.out, p.inf, 0);
             // Waits for the large package to start, so that the finish request below has
             // something under way to stop.
             const bool started = p.subscriber.waitArchiveEvent(0, ArchiveStateStarted, p.waitMs);
             p.facade.requestUnZipArchivedFinish();
             // Goes into a subfolder, apart from what the stopped package may have written. It
             // also shows that finishing ends the current work without shutting the service down.
             p.facade.requestUnZipArChivedFile(packageDir + "/small.zip", p.out + "after/", p.inf, 1);
             const bool next = p.subscriber.waitArchiveEvent(1, ArchiveStateFinish, p.waitMs);
             if (!started && !next)
                 return std::string("nothing");
             // hasArchiveEvent needs the mutex held. It is taken only now because the waits above
             // lock it themselves.
             std::lock_guard<std::mutex> lock(p.subscriber.mutex);
             // Stopped means no finish event for package 0 and no huge.bin left behind, not even a
             // partly written one.
             const bool stopped = !p.subscriber.hasArchiveEvent(0, ArchiveStateFinish)
                 && !testsupport::fileExists(p.out + "huge.bin");
             return stopped && next ? std::string("stopped") : std::string("ran to the end");
         },
         "stopped", "nothing"},
    };
}

TEST_F(FacadeServices, EachForwarderReachesItsServiceUntilReleaseThenAnswersItsFallback)
{
    const std::vector<Row> rows = table(sDir);
    auto runPhase = [&](bool live) {
        for (const Row& row : rows) {
            {
                // Rows reuse the same package indexes. Without clearing, the finish event of
                // package 1 from one row would satisfy the wait of the next row at once.
                std::lock_guard<std::mutex> lock(subscriber.mutex);
                subscriber.archiveEvents.clear();
            }
            // A new folder for each row and phase, so a file unpacked earlier cannot be taken for
            // the result of this call.
            const std::string out = testsupport::makeTempDir("out") + "/";
            Phase phase{*facade, subscriber, server(), packages(out), out, live ? 20000 : 0};
            EXPECT_EQ(row.call(phase), live ? row.answer : row.fallback)
                << row.forwarder << (live ? " with the service" : " after release");
        }
    };
    runPhase(true);
    facade->release();
    // Cleared after release has returned, so whatever the server holds at the end was sent by the
    // second phase.
    server().clearRequests();
    // Counted after release, so answers still on their way when the first phase ended are part of
    // the number and do not look like late ones.
    const size_t answersAtRelease = subscriber.answers.size();
    runPhase(false);
    // Nothing of the released services reached the server or the subscriber.
    EXPECT_TRUE(server().requests().empty());
    std::lock_guard<std::mutex> lock(subscriber.mutex);
    EXPECT_EQ(subscriber.answers.size(), answersAtRelease);
    EXPECT_TRUE(subscriber.archiveEvents.empty());
}

TEST_F(FacadeServices, RequestsReachTheServerAndTheirAnswersTheSubscribers)
{
    const int guidId = facade->requestGuid();
    const auto guid = subscriber.waitAnswer<GuidResponse>(guidId);
    ASSERT_NE(guid, nullptr);
    EXPECT_EQ(guid->region, "KR");
    // Searching backwards from position 0 can match only at the start, so this tests for a prefix
    // without scanning the rest of the GUID.
    EXPECT_EQ(guid->guid.rfind("KR", 0), 0u);
    // One request is waited for and exactly one is expected, so a request sent twice by then would
    // fail here.
    EXPECT_EQ(server().waitForRequests("/api/GetGUIDV2", 1).size(), 1u);

    const int listId = facade->requestVehicleList(1); // ZO
    const auto info = subscriber.waitAnswer<InfoResponse>(listId);
    ASSERT_NE(info, nullptr);
    // The size is asserted before the first entry is used, as indexing an empty list would be
    // undefined.
    ASSERT_EQ(info->vehicles.size(), 1u);
    EXPECT_EQ(info->vehicles[0].brand, "ZOL");
}

TEST_F(FacadeServices, ReleaseTwiceAndDestructionAfterReleaseAreHarmless)
{
    // The first release empties the slots, so the second has nothing left to take away, and later
    // the destructor has not either. TearDown then resets a pointer that is already null, which
    // does nothing.
    facade->release();
    facade->release();
    EXPECT_EQ(facade->requestGuid(), -1);
    facade.reset();
}

} // namespace
