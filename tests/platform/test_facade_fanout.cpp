// Event fan-out of the platform facade: which subscribers get which events,
// in which order, and how the subscriber table is kept.
#include "platform/HPlatformInterface.h"
#include "events/HDownloadState.h"
#include "events/PlatformFilter.h"
#include "server/api/ServerResponse.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

namespace {

// Record types whose definitions live in other parts of the program. The
// facade and the recorder only pass references on and never look inside.
template <class T>
T& opaque()
{
    // Each T gets its own static, zeroed buffer, aligned for any fundamental type. No T is
    // constructed in it: the buffer merely gives the reference an address, so a handler that read
    // a field through it would break this helper.
    alignas(std::max_align_t) static unsigned char storage[512] = {};
    return *reinterpret_cast<T*>(storage);
}

// Log shared by the recorders of one test, holding who was called and with which operation, in
// order of arrival. The mutex is needed because the racing test adds entries from a second thread.
// Tests that read calls directly do so after delivery has ended.
struct Journal {
    std::mutex mutex;
    std::vector<std::pair<const void*, std::string>> calls;

    void add(const void* who, const std::string& what)
    {
        std::lock_guard<std::mutex> lock(mutex);
        calls.emplace_back(who, what);
    }
    // Returns a set, so order and repeats are lost: an event delivered twice looks the same as one
    // delivered once. Tests that care about order or number read calls instead. Entries are
    // matched by address, so pass a pointer to the Recorder itself.
    std::set<std::string> namesOf(const void* who)
    {
        std::lock_guard<std::mutex> lock(mutex);
        std::set<std::string> names;
        for (const auto& call : calls) {
            if (call.first == who)
                names.insert(call.second);
        }
        return names;
    }
};

// Notes the name of each operation it receives and ignores the arguments, which is why null or
// opaque ones can be sent to it. The journal pointer must be set before an event arrives, as
// note() follows it without a check.
struct Recorder : IHPlatformListener {
    Journal* journal = nullptr;
    void note(const char* what) { journal->add(this, what); }

    void onFinish(std::shared_ptr<IResponse>) override { note("onFinish"); }
    void onError(ErrorResponse&) override { note("onError"); }
    void onDownloadState(int&, std::uint64_t, std::uint64_t, float, int, int) override { note("onDownloadState"); }
    void onDownloadError(DownloadErrorInfo&) override { note("onDownloadError"); }
    void onFileCopyState(int&, int&, std::uint64_t&, std::uint64_t&, std::uint64_t&, int&, int&,
                         std::string&) override
    {
        note("onFileCopyState");
    }
    void onFileArchiveState(int&, int&, std::uint64_t&, std::uint64_t&) override { note("onFileArchiveState"); }
    void onFileArchiveError(DownloadErrorInfo&) override { note("onFileArchiveError"); }
    void onFormatState(int&) override { note("onFormatState"); }
    void onDetectDriverInfo(StorageDeviceList&, int&) override { note("onDetectDriverInfo"); }
    void onNewQeBVersionInfo(std::string&, std::string&) override { note("onNewQeBVersionInfo"); }
    void onVehicleImageDownload(std::string&) override { note("onVehicleImageDownload"); }
    void onServerVersionCarInfo(std::string&, std::string&) override { note("onServerVersionCarInfo"); }
    void onUpdateLimited(std::string&) override { note("onUpdateLimited"); }
};

// Sends one event of each of the 13 operations through the facade.
void sendEveryEvent(HPlatformInterface& facade)
{
    int state = 7, index = 0, progress = 1, remain = 2, event = 1;
    std::uint64_t done = 1, total = 2, speed = 3;
    std::string text = "x", other = "y";
    StorageDeviceList drives;
    // The facade is a listener itself: its handlers are the way in for events, and calling one
    // through the interface hands the event on to the subscribers.
    IHPlatformListener& listener = facade;
    listener.onFinish(nullptr);
    ErrorResponse error(1, 0, 905);
    listener.onError(error);
    listener.onDownloadState(state, done, total, 1.0f, progress, remain);
    listener.onDownloadError(opaque<DownloadErrorInfo>());
    listener.onFileCopyState(state, index, done, total, speed, progress, remain, text);
    listener.onFileArchiveState(state, index, done, total);
    listener.onFileArchiveError(opaque<DownloadErrorInfo>());
    listener.onFormatState(state);
    listener.onDetectDriverInfo(drives, event);
    listener.onNewQeBVersionInfo(text, other);
    listener.onVehicleImageDownload(text);
    listener.onServerVersionCarInfo(text, other);
    listener.onUpdateLimited(text);
}

// The delivered set is compared for equality, so a missing event and a surplus one both fail the
// case.
struct MaskCase {
    int mask;
    std::set<std::string> delivered;
};

// These five sets name 2 + 2 + 2 + 1 + 3 = 10 of the 13 operations sent. The other three,
// onNewQeBVersionInfo, onVehicleImageDownload and onUpdateLimited, are in no set and so must not
// arrive under any mask.
const std::set<std::string> kArchive = {"onFileArchiveState", "onFileArchiveError"};
const std::set<std::string> kRequest = {"onFinish", "onError"};
const std::set<std::string> kDownload = {"onDownloadState", "onDownloadError"};
const std::set<std::string> kCopy = {"onFileCopyState"};
const std::set<std::string> kSystem = {"onFormatState", "onDetectDriverInfo", "onServerVersionCarInfo"};

// Forms the union of the given sets, giving the expected result for a mask with several bits; for
// example, request, download and system together make 2 + 2 + 3 = 7 names.
std::set<std::string> join(std::initializer_list<std::set<std::string>> parts)
{
    std::set<std::string> all;
    for (const auto& part : parts)
        all.insert(part.begin(), part.end());
    return all;
}

TEST(FacadeFanOut, MaskSelectsTheDeliveredOperations)
{
    const MaskCase cases[] = {
        {0x00, {}},
        {0x01, kArchive},
        {0x02, kRequest},
        {0x04, kDownload},
        {0x08, kCopy},
        {0x10, {}}, // the self-update manager's bit: no event carries it
        {0x20, kSystem},
        {0x40, {}}, // the settings manager's bit: no event carries it
        {0x50, {}},
        // Each manager subscribed by its mask: the events of its classes,
        // none of the others.
        {kLiveUpdateManagerFilter, {}},
        {kLoginManagerFilter, kRequest},
        {kSettingManagerFilter, {}},
        {kUpdateManagerFilter, join({kArchive, kDownload, kCopy, kSystem})},
        {kVehicleManagerFilter, join({kRequest, kDownload, kSystem})},
        // Everything: the self-update answer, the image downloads and the
        // limited update still reach nobody.
        {-1, join({kArchive, kRequest, kDownload, kCopy, kSystem})},
    };
    for (const auto& c : cases) {
        // A new facade, journal and recorder for each mask keep the deliveries of one case out of
        // the next.
        HPlatformInterface facade{HPlatformInterface::Services{}};
        Journal journal;
        Recorder recorder;
        recorder.journal = &journal;
        facade.setEventListener(&recorder);
        facade.subscribeEvent(c.mask, &recorder);
        sendEveryEvent(facade);
        EXPECT_EQ(journal.namesOf(&recorder), c.delivered) << "mask 0x" << std::hex << c.mask;
    }
}

// Only setEventListener may create a table entry. subscribeEvent on an unknown listener must
// neither deliver events nor add it to the table, even with all eight low bits set.
TEST(FacadeFanOut, SubscribingWithoutRegisteringChangesNothing)
{
    HPlatformInterface facade{HPlatformInterface::Services{}};
    Journal journal;
    Recorder recorder;
    recorder.journal = &journal;
    facade.subscribeEvent(0xFF, &recorder);
    sendEveryEvent(facade);
    EXPECT_TRUE(journal.calls.empty());
    EXPECT_TRUE(facade.subscribers().empty());
}

TEST(FacadeFanOut, RegisteringAgainKeepsTheMask)
{
    HPlatformInterface facade{HPlatformInterface::Services{}};
    Recorder recorder;
    facade.setEventListener(&recorder);
    // A new entry starts with mask 0, so a listener that is registered but not subscribed gets
    // nothing. A missing entry would make at() throw and fail the test.
    EXPECT_EQ(facade.subscribers().at(&recorder), 0);
    facade.subscribeEvent(0x24, &recorder);
    facade.setEventListener(&recorder);
    // The second registration must find the existing entry and leave it alone; writing a fresh one
    // would put the mask back from 0x24 to 0.
    EXPECT_EQ(facade.subscribers().at(&recorder), 0x24);
    EXPECT_EQ(facade.subscribers().size(), 1u);
}

TEST(FacadeFanOut, SubscribingReplacesTheMask)
{
    HPlatformInterface facade{HPlatformInterface::Services{}};
    Journal journal;
    Recorder recorder;
    recorder.journal = &journal;
    facade.setEventListener(&recorder);
    facade.subscribeEvent(0x02, &recorder);
    facade.subscribeEvent(0x08, &recorder);
    sendEveryEvent(facade);
    // The second mask replaces the first, so 0x08 alone remains. Were the bits combined, the mask
    // would be 0x0A and onFinish and onError would show up as well.
    EXPECT_EQ(journal.namesOf(&recorder), kCopy);
}

// Both calls are tried with each pointer, since either one could let it into the table.
TEST(FacadeFanOut, NullAndTheFacadeItselfAreNeverSubscribers)
{
    HPlatformInterface facade{HPlatformInterface::Services{}};
    facade.setEventListener(nullptr);
    facade.subscribeEvent(0xFF, nullptr);
    facade.setEventListener(&facade); // would hand every event back to itself
    facade.subscribeEvent(0xFF, &facade);
    EXPECT_TRUE(facade.subscribers().empty());
    sendEveryEvent(facade); // must return
}

// Checks, inside its handler, that it runs alone.
struct OrderedRecorder : Recorder {
    // All recorders of the test point to one counter, which holds the number of handlers running
    // at this moment.
    std::atomic<int>* running = nullptr;
    bool overlapped = false;
    void onFormatState(int&) override
    {
        // fetch_add returns the value from before the addition: 0 means this handler is alone, 1
        // or more that another has entered and not yet left. The flag is not cleared again, so one
        // overlap is enough to fail.
        if (running->fetch_add(1) != 0)
            overlapped = true;
        // Gives other threads a chance to enter while the counter is still raised, which makes an
        // overlap more likely to be noticed.
        std::this_thread::yield();
        note("onFormatState");
        running->fetch_sub(1);
    }
};

TEST(FacadeFanOut, DeliveryFollowsAscendingAddressesOneAfterAnother)
{
    HPlatformInterface facade{HPlatformInterface::Services{}};
    Journal journal;
    std::atomic<int> running{0};
    OrderedRecorder recorders[4];
    for (auto& r : recorders) {
        r.journal = &journal;
        r.running = &running;
    }
    // Registered out of address order.
    for (int i : {2, 0, 3, 1}) {
        // Array elements lie at ascending addresses, so the expected order is 0, 1, 2, 3. Delivery
        // in order of registration would give 2, 0, 3, 1 and fail the sort check.
        facade.setEventListener(&recorders[i]);
        facade.subscribeEvent(PLATFORM_FILTER_SYSTEM, &recorders[i]);
    }
    int state = FormatStateFinish;
    facade.onFormatState(state);

    // The log is read without waiting, because delivery is complete when onFormatState returns.
    // The count is checked first since an empty or short list could also be sorted.
    ASSERT_EQ(journal.calls.size(), 4u);
    std::vector<const void*> order;
    for (const auto& call : journal.calls)
        order.push_back(call.first);
    // std::less gives pointers a total order, which the plain < operator does not promise for
    // unrelated objects.
    EXPECT_TRUE(std::is_sorted(order.begin(), order.end(), std::less<const void*>()));
    for (const auto& r : recorders)
        EXPECT_FALSE(r.overlapped);
}

// The arguments the service passed are the ones every subscriber sees
// (the same objects, so a subscriber's change is visible to the next).
struct Bumper : IHPlatformListener {
    // Keeps the state as it was on arrival and then raises it through the reference, so the next
    // subscriber can tell whether it was given the same object.
    std::vector<int> seen;
    void onFileArchiveState(int& state, int&, std::uint64_t&, std::uint64_t&) override
    {
        seen.push_back(state);
        ++state;
    }
};

TEST(FacadeFanOut, SubscribersShareTheReportedArguments)
{
    HPlatformInterface facade{HPlatformInterface::Services{}};
    Bumper bumpers[2];
    for (auto& b : bumpers) {
        facade.setEventListener(&b);
        facade.subscribeEvent(PLATFORM_FILTER_ARCHIVE, &b);
    }
    int state = ArchiveStateProgress, index = 0;
    std::uint64_t done = 0, total = 0;
    facade.onFileArchiveState(state, index, done, total);
    // Delivery goes by address, so the lower one is called first. It sees 27 and leaves 28; the
    // second sees 28 and leaves 29, which is also what the caller's own variable holds at the end.
    Bumper* first = std::min(&bumpers[0], &bumpers[1]);
    Bumper* second = std::max(&bumpers[0], &bumpers[1]);
    EXPECT_EQ(first->seen, std::vector<int>{27});
    EXPECT_EQ(second->seen, std::vector<int>{28});
    EXPECT_EQ(state, 29);
}

TEST(FacadeFanOut, EachSubscriberGetsItsOwnCopyOfTheAnswer)
{
    struct Holder : IHPlatformListener {
        std::shared_ptr<IResponse> kept;
        void onFinish(std::shared_ptr<IResponse> response) override { kept = std::move(response); }
    } holders[3];
    HPlatformInterface facade{HPlatformInterface::Services{}};
    for (auto& h : holders) {
        facade.setEventListener(&h);
        facade.subscribeEvent(PLATFORM_FILTER_REQUEST, &h);
    }
    // The pointer passed below shares ownership of this int but points to null. That makes the
    // references countable without building a response object.
    auto owner = std::make_shared<int>(0);
    facade.onFinish(std::shared_ptr<IResponse>(owner, nullptr));
    // Four owners remain: the local pointer and the three kept copies. The temporary argument is
    // gone by now, so a fifth would mean that the facade held on to the answer.
    EXPECT_EQ(owner.use_count(), 4);
}

// A registration while an event is being handed on (from the handler
// itself or from another thread) neither disturbs that delivery nor blocks.
struct LateRegistrar : IHPlatformListener {
    // Calls back into the facade from within a handler. If the facade held a non-recursive lock on
    // its table while delivering, this would block forever. The handler registers the newcomer
    // again with each event, which leaves an existing entry in place.
    HPlatformInterface* facade = nullptr;
    IHPlatformListener* newcomer = nullptr;
    int calls = 0;
    void onFormatState(int&) override
    {
        ++calls;
        facade->setEventListener(newcomer);
        facade->subscribeEvent(PLATFORM_FILTER_SYSTEM, newcomer);
    }
};

TEST(FacadeFanOut, ARegistrationDuringDeliveryTakesEffectWithTheNextEvent)
{
    HPlatformInterface facade{HPlatformInterface::Services{}};
    Journal journal;
    LateRegistrar registrar;
    Recorder newcomer;
    newcomer.journal = &journal;
    registrar.facade = &facade;
    registrar.newcomer = &newcomer;
    facade.setEventListener(&registrar);
    facade.subscribeEvent(PLATFORM_FILTER_SYSTEM, &registrar);

    int state = FormatStateStarted;
    facade.onFormatState(state);
    EXPECT_EQ(registrar.calls, 1);
    // The newcomer is already in the table but must not get the event that was under way, whether
    // its address lies before or after the registrar's.
    EXPECT_TRUE(journal.calls.empty());
    facade.onFormatState(state);
    EXPECT_EQ(registrar.calls, 2);
    EXPECT_EQ(journal.namesOf(&newcomer), std::set<std::string>{"onFormatState"});
}

TEST(FacadeFanOut, RegistrationsRacingWithDeliveries)
{
    HPlatformInterface facade{HPlatformInterface::Services{}};
    Journal journal;
    // The table keeps raw addresses, so the vector gets its full size at once and does not grow
    // afterwards; moving the elements would leave dangling entries.
    std::vector<Recorder> recorders(64);
    for (auto& r : recorders)
        r.journal = &journal;
    std::atomic<bool> done{false};
    // Sends copy events without pause while the main thread changes the table. How many get
    // through depends on scheduling, so no number of deliveries is checked.
    std::thread reporter([&] {
        int state = 54, index = 0, progress = 0, remain = 0;
        std::uint64_t copied = 0, total = 0, speed = 0;
        std::string name;
        while (!done.load())
            facade.onFileCopyState(state, index, copied, total, speed, progress, remain, name);
    });
    for (auto& r : recorders) {
        // Between these two calls a delivery may find the recorder with mask 0, in which case it
        // is simply skipped.
        facade.setEventListener(&r);
        facade.subscribeEvent(PLATFORM_FILTER_COPY, &r);
    }
    // The flag ends the loop after the delivery in progress. The join must come before the table
    // is examined and before the locals used by the thread are destroyed.
    done = true;
    reporter.join();
    // All 64 registrations must have survived, each with the copy mask, so neither an entry nor a
    // mask was lost to a delivery running at the same time.
    EXPECT_EQ(facade.subscribers().size(), recorders.size());
    for (const auto& entry : facade.subscribers())
        EXPECT_EQ(entry.second, PLATFORM_FILTER_COPY);
}

} // namespace
