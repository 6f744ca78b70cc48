// Creation and release of the facade's services: the order of both, and
// calls that race release from other threads.
#include "foundation/Log.h"
#include "platform/HPlatformInterface.h"

#include "foundation/ApplicationContext.h"
#include "foundation/ConfigScript.h"
#include "foundation/Deployment.h"
#include "foundation/fileutils/FileUtils.h"
#include "foundation/settings/SystemService.h"
#include "events/PlatformFilter.h"
#include "platform/archive/ArchiveService.h"
#include "platform/copy/CopyService.h"
#include "platform/storage/StorageService.h"
#include "server/api/AuthenticationService.h"
#include "server/api/InternetService.h"
#include "server/api/ServerResponse.h"
#include "server/errorlog/ErrorLogRepository.h"
#include "server/selfupdate/LiveUpdateService.h"
#include "testsupport/TestFiles.h"

#include <gtest/gtest.h>

#include <filesystem>

#include <set>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <future>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace {

using namespace std::chrono_literals;

// Nothing listens on port 1 of the loopback: every transfer fails at once
// and comes back to the facade as onError on the service's worker.
void pointTheServerAtAClosedPort()
{
    // Both origins are redirected, the general one and the one for EU, so that no request leaves
    // the machine.
    deployment::setValues({{"ServerOrigin", "https://127.0.0.1:1"}, {"ServerOriginEU", "https://127.0.0.1:1"}});
    ApplicationContext::getInstance().setRegion("KR");
}

// The kernel ids of the threads of this process.
std::set<std::string> threadsOfProcess()
{
    // Linux lists each thread of a process as a directory named by its thread id under
    // /proc/self/task, so the names can be compared between two moments.
    std::set<std::string> ids;
    for (const auto& entry : std::filesystem::directory_iterator("/proc/self/task"))
        ids.insert(entry.path().filename().string());
    return ids;
}

// Only the archive and the authentication service are created. The other factories stay empty, and
// the facade has to work without them.
HPlatformInterface::Services releasedServices()
{
    HPlatformInterface::Services services;
    services.archive = [](HPlatformInterface* facade) { return std::make_unique<ArchiveService>(facade); };
    services.authentication = [](HPlatformInterface* facade) {
        return std::make_unique<AuthenticationService>(facade);
    };
    return services;
}

// The list the service replaces and the facade leaves alone without it.
bool vehicleListKept(HPlatformInterface& facade)
{
    // The forwarder returns nothing and only writes to the list, so a marker entry shows whether a
    // service answered. If the marker is still the single entry, there was no service; an empty or
    // different list means there was one.
    VehicleInfo marker;
    marker.userText = "marker";
    std::vector<VehicleInfo> list{marker};
    facade.getLoginVehicleInfoList(list);
    return list.size() == 1 && list[0].userText == "marker";
}

// The factories only note that they were called and return null, so no service starts and the
// facade has to accept an empty result. Configuration and error log take no facade, which leaves
// six owners to compare for eight entries in the order.
TEST(FacadeRelease, ServicesAreCreatedInTheirOrderEachWithTheFacade)
{
    std::vector<std::string> order;
    std::vector<HPlatformInterface*> owners;
    HPlatformInterface::Services services;
    services.configScript = [&] {
        order.push_back("configuration");
        return nullptr;
    };
    services.archive = [&](HPlatformInterface* facade) {
        order.push_back("archive");
        owners.push_back(facade);
        return nullptr;
    };
    services.authentication = [&](HPlatformInterface* facade) {
        order.push_back("authentication");
        owners.push_back(facade);
        return nullptr;
    };
    services.copy = [&](HPlatformInterface* facade) {
        order.push_back("copy");
        owners.push_back(facade);
        return nullptr;
    };
    services.liveUpdate = [&](HPlatformInterface* facade) {
        order.push_back("self-update");
        owners.push_back(facade);
        return nullptr;
    };
    services.storage = [&](HPlatformInterface* facade) {
        order.push_back("storage");
        owners.push_back(facade);
        return nullptr;
    };
    services.system = [&](HPlatformInterface* facade) {
        order.push_back("system");
        owners.push_back(facade);
        return nullptr;
    };
    services.errorLog = [&] {
        order.push_back("error log");
        return nullptr;
    };
    HPlatformInterface facade(services);
    const std::vector<std::string> expected = {"configuration", "archive", "authentication", "copy",
                                               "self-update", "storage", "system", "error log"};
    EXPECT_EQ(order, expected);
    // The owners are compared with the facade's final address, so the factories must be handed the
    // object itself and not a temporary.
    for (HPlatformInterface* owner : owners)
        EXPECT_EQ(owner, &facade);
}

TEST(FacadeRelease, TheRealServicesFillEverySlot)
{
    // Only the presence of each factory is checked. None is called, so no real service starts.
    const auto real = HPlatformInterface::Services::real();
    EXPECT_TRUE(real.configScript);
    EXPECT_TRUE(real.archive);
    EXPECT_TRUE(real.authentication);
    EXPECT_TRUE(real.copy);
    EXPECT_TRUE(real.liveUpdate);
    EXPECT_TRUE(real.storage);
    EXPECT_TRUE(real.system);
    EXPECT_TRUE(real.errorLog);
}

// Holds the authentication worker inside its first onError until told to
// go on, so that release is caught while it destroys that service.
struct HoldingSubscriber : IHPlatformListener {
    // Guards the two flags and the list of ids, which the worker and the test thread share.
    std::mutex mutex;
    std::condition_variable changed;
    bool entered = false;
    bool goOn = false;
    std::vector<int> idsSeenWhileHeld;
    HPlatformInterface* facade = nullptr;

    void onError(ErrorResponse&) override
    {
        std::unique_lock<std::mutex> lock(mutex);
        // Only the first error is held. Later ones return at once, so the list gets one entry at
        // most.
        if (entered)
            return;
        entered = true;
        changed.notify_all();
        // Waiting gives the mutex up, so the test thread can see that the worker has entered and
        // can set goOn. The predicate covers spurious wake-ups and a goOn that was set before the
        // wait began.
        changed.wait(lock, [this] { return goOn; });
        // The service's own worker asks the facade while that service is
        // being destroyed: it gets the fallback, and no deadlock.
        idsSeenWhileHeld.push_back(facade->requestGuid());
    }
};

TEST(FacadeRelease, AuthenticationGoesFirstThenArchive)
{
    pointTheServerAtAClosedPort();
    HPlatformInterface facade(releasedServices());
    HoldingSubscriber subscriber;
    subscriber.facade = &facade;
    facade.setEventListener(&subscriber);
    facade.subscribeEvent(PLATFORM_FILTER_REQUEST, &subscriber);

    // A positive id means the request was accepted. Its transfer then fails on the worker, and
    // that failure leads into the held onError.
    ASSERT_GT(facade.requestGuid(), 0);
    {
        std::unique_lock<std::mutex> lock(subscriber.mutex);
        ASSERT_TRUE(subscriber.changed.wait_for(lock, 10s, [&] { return subscriber.entered; }));
    }
    // Release blocks until the held worker is let go, and this thread is the one that lets it go.
    // Calling release here directly would never return.
    auto released = std::async(std::launch::async, [&] { facade.release(); });

    // The authentication service is taken away at once; its destruction
    // waits for the held worker, and the archive service is still there.
    const auto deadline = std::chrono::steady_clock::now() + 10s;
    // Release starts on the other thread at an unknown moment, so the test polls until the vehicle
    // list is left alone, the sign that the authentication service is out of reach. The deadline
    // turns a release that never gets there into a failed check instead of a hang.
    while (!vehicleListKept(facade) && std::chrono::steady_clock::now() < deadline)
        std::this_thread::yield();
    EXPECT_TRUE(vehicleListKept(facade));
    EXPECT_EQ(facade.requestGuid(), -1);
    // Still running after 20 ms: release is waiting for the worker that sits in onError.
    EXPECT_EQ(released.wait_for(20ms), std::future_status::timeout);
    // The archive service still answers while release is stuck on the authentication service,
    // which shows that the archive is taken away second.
    EXPECT_TRUE(facade.isDblDecomFile("MAP.EXE"));
    EXPECT_EQ(facade.getDblDecomFolderName("MAP.EXE"), "MAP");

    {
        // The flag is changed under the mutex, so the change cannot fall between the worker's
        // check of goOn and its going to sleep, where the notification would be lost.
        std::lock_guard<std::mutex> lock(subscriber.mutex);
        subscriber.goOn = true;
        subscriber.changed.notify_all();
    }
    ASSERT_EQ(released.wait_for(10s), std::future_status::ready);
    // Exactly one id, and it is the fallback: the worker's call into the facade came back although
    // its own service was being destroyed. The list is read without the mutex because release has
    // already waited for the worker.
    EXPECT_EQ(subscriber.idsSeenWhileHeld, std::vector<int>{-1});
    // With release complete the archive service is gone too, so the same questions now get false
    // and an empty name.
    EXPECT_FALSE(facade.isDblDecomFile("MAP.EXE"));
    EXPECT_EQ(facade.getDblDecomFolderName("MAP.EXE"), "");
}

// Asks the facade again from the authentication worker on every error.
struct ReenteringSubscriber : IHPlatformListener {
    HPlatformInterface* facade = nullptr;
    std::atomic<int> calls{0};
    // Calls back into both services from the worker, so release has to cope with calls from the
    // very thread it waits for, besides those from the test's own threads.
    void onError(ErrorResponse&) override
    {
        ++calls;
        facade->isDblDecomFile("MAP.EXE");
        facade->getLoginVehicleInfoList(list);
    }
    std::vector<VehicleInfo> list;
};

// Four threads call the forwarders without pause while the main thread releases the services. Each
// forwarder may change from real answers to the fallback once and never back, and nothing in
// between may be seen.
TEST(FacadeRelease, CallsRacingReleaseGetTheAnswerOrTheFallback)
{
    pointTheServerAtAClosedPort();
    HPlatformInterface facade(releasedServices());
    ReenteringSubscriber subscriber;
    subscriber.facade = &facade;
    facade.setEventListener(&subscriber);
    facade.subscribeEvent(PLATFORM_FILTER_REQUEST, &subscriber);

    // Follows one forwarder as seen by one thread. The answers true, true, false, false are fine;
    // true, false, true sets answerAfterFallback, as a service that was gone has answered again.
    struct Seen {
        bool fallback = false;
        bool answerAfterFallback = false;
        void note(bool answer)
        {
            if (answer && fallback)
                answerAfterFallback = true;
            if (!answer)
                fallback = true;
        }
    };
    // Each thread writes to its own Caller only, so the fields need no lock. The main thread reads
    // them after the join.
    struct Caller {
        Seen guid, list, table, folder;
        int rounds = 0;
        bool odd = false;
    };
    constexpr int kCallers = 4;
    // Filled to its final size before the threads start, because each thread keeps a reference to
    // its element and a growing vector would move them.
    std::vector<Caller> callers(kCallers);
    std::atomic<bool> releaseDone{false};
    std::atomic<int> warmedUp{0};
    std::vector<std::thread> threads;
    for (Caller& c : callers) {
        threads.emplace_back([&facade, &c, &releaseDone, &warmedUp] {
            int afterRelease = 0;
            // Each thread goes on for 50 counted rounds after release. The first may have begun
            // earlier, but the 49 that follow hold at least three multiples of 16, so even the
            // rarely called requestGuid meets its fallback.
            while (afterRelease < 50) {
                // Only a few requests, so the worker's queue stays short.
                if (c.rounds % 16 == 0) {
                    const int id = facade.requestGuid();
                    // Either a positive id or -1 is right. Zero or another negative number would
                    // be neither an answer nor the fallback.
                    if (id != -1 && id <= 0)
                        c.odd = true;
                    c.guid.note(id > 0);
                }
                c.list.note(!vehicleListKept(facade));
                c.table.note(facade.isDblDecomFile("/pkg/HTML.EXE"));
                const std::string folder = facade.getDblDecomFolderName("/pkg/HTML.EXE");
                // The name must be whole or empty; anything else would be a value read while the
                // service was going away.
                if (!folder.empty() && folder != "HTML")
                    c.odd = true;
                c.folder.note(!folder.empty());
                std::vector<DblDecomCopyFileInfo> records;
                // The result is ignored because the file does not exist. The call is here only to
                // add one more forwarder to the race.
                facade.makeDblDecomCopyFileInfo("/nonexistent/VKT.EXE", "/a", "/b", records);
                // The count equals 100 once per thread, so warmedUp counts threads and not rounds.
                // By then each thread has made seven GUID requests, in rounds 0, 16, 32 and so on
                // up to 96, and release meets a service in use.
                if (++c.rounds == 100)
                    ++warmedUp;
                if (releaseDone)
                    ++afterRelease;
            }
        });
    }
    while (warmedUp < kCallers)
        std::this_thread::yield();
    facade.release();
    // Set only after release has returned, so the rounds that begin after a thread has seen it
    // must all get fallbacks.
    releaseDone = true;
    for (auto& t : threads)
        t.join();

    for (const Caller& c : callers) {
        EXPECT_FALSE(c.odd);
        for (const Seen* s : {&c.guid, &c.list, &c.table, &c.folder}) {
            // Each thread must have met the fallback of every forwarder. Without this the next
            // check could pass simply because no fallback was ever seen.
            EXPECT_TRUE(s->fallback);
            EXPECT_FALSE(s->answerAfterFallback);
        }
    }
}

TEST(FacadeRelease, ReleaseWhileTheArchiveServiceUnpacksJoinsItsThreads)
{
    // The unzip thread and the event thread are gone when release returns:
    // no archive event arrives afterwards.
    struct Counter : IHPlatformListener {
        // Atomic because the callbacks come from the service's threads while the test thread reads
        // the count.
        std::atomic<int> events{0};
        void onFileArchiveState(int&, int&, std::uint64_t&, std::uint64_t&) override { ++events; }
        void onFileArchiveError(DownloadErrorInfo&) override { ++events; }
    } counter;
    // The threads before the facade (the log's own among them).
    logPrint(LOG_INFO, "FacadeRelease", "before the facade");
    // Only threads that are new since this moment count against the release; one that was here
    // before and has ended since does no harm.
    const std::set<std::string> before = threadsOfProcess();
    HPlatformInterface facade(releasedServices());
    facade.setEventListener(&counter);
    facade.subscribeEvent(PLATFORM_FILTER_ARCHIVE, &counter);
    const std::string dir = testsupport::makeTempDir("broken");
    // The content is no archive, so each request soon ends in an error. Twenty of them in a row
    // give release a good chance to arrive while work is still queued.
    testsupport::writeFile(dir + "/pkg.zip", "not a zip");
    for (int i = 0; i < 20; ++i)
        facade.requestUnZipArChivedFile(dir + "/pkg.zip", dir + "/out/", INFFileData(), 0);
    facade.release();
    // Taken right after release and compared twice: once after the threads have been listed, and
    // once after a further request, which must not cause an event either.
    const int atRelease = counter.events;
    // No thread of the services is left that could send one.
    for (const std::string& thread : threadsOfProcess())
        EXPECT_EQ(before.count(thread), 1u) << "thread " << thread << " outlives the release";
    EXPECT_EQ(counter.events, atRelease);
    facade.requestUnZipArChivedFile(dir + "/pkg.zip", dir + "/out/", INFFileData(), 0);
    EXPECT_EQ(counter.events, atRelease);
}

TEST(FacadeForwardersMore, VehicleImageFolderComesFromTheSettingsService)
{
    // The path is an out parameter. Without the settings service it must keep its old text, so the
    // starting value shows whether it was touched.
    std::string path = "kept";
    HPlatformInterface bare{HPlatformInterface::Services{}};
    bare.getVehicleImagePath(path);
    EXPECT_EQ(path, "kept");

    HPlatformInterface::Services services;
    services.system = [](HPlatformInterface* facade) { return std::make_unique<SystemService>(facade); };
    HPlatformInterface facade(services);
    facade.getVehicleImagePath(path);
    EXPECT_EQ(path, FileUtils::appDataPath() + "/VehicleImages/");
    // The folder has to exist after the call, so a caller can use the path without creating it.
    EXPECT_TRUE(FileUtils::exists(path.c_str()));
}

TEST(FacadeForwardersMore, NetworkStateIsTheConnectivityCheck)
{
    // No service is created, yet the state is still answered, because it comes from the
    // InternetService singleton and not from a service that the facade owns.
    HPlatformInterface facade{HPlatformInterface::Services{}};
    for (bool connected : {true, false}) {
        InternetService::getInstance().setProbe([connected] { return connected; });
        EXPECT_EQ(facade.requestNetworkState(), connected);
    }
    // The probe lives in a singleton that outlasts this test. An empty one takes the test's lambda
    // out again, so later tests are not answered by it.
    InternetService::getInstance().setProbe({});
}

} // namespace
