// Taking a service away while other threads still call it.
#include "platform/ServiceSlot.h"

#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <functional>
#include <future>
#include <mutex>
#include <thread>

namespace {

struct Service {
    std::atomic<bool>* alive;
    std::thread::id* destroyedOn;
    std::function<void()> onDestroy;
    explicit Service(std::atomic<bool>* flag, std::thread::id* where)
        : alive(flag)
        , destroyedOn(where)
    {
        *alive = true;
    }
    // The hook runs first, while the service still counts as alive. The flag is cleared last, so
    // once it is false the hook has run and the thread id is recorded.
    ~Service()
    {
        if (onDestroy)
            onDestroy();
        *destroyedOn = std::this_thread::get_id();
        *alive = false;
    }
    int answer() const { return 42; }
};

TEST(ServiceSlot, LeaseReachesTheServiceUntilReset)
{
    std::atomic<bool> alive{false};
    std::thread::id where;
    ServiceSlot<Service> slot(std::make_unique<Service>(&alive, &where));
    {
        // The lease ends with this block. Reset waits for open leases, so one still held by this
        // thread would make the reset below wait for itself.
        auto lease = slot.lease();
        ASSERT_TRUE(lease);
        EXPECT_EQ(lease->answer(), 42);
    }
    slot.reset();
    EXPECT_FALSE(alive);
    // The service is destroyed on the thread that called reset, before reset returns.
    EXPECT_EQ(where, std::this_thread::get_id());
    EXPECT_FALSE(slot.lease());
    EXPECT_FALSE(slot.exists());
    slot.reset(); // a second reset does nothing
}

TEST(ServiceSlot, ResetWaitsForTheCallInFlight)
{
    std::atomic<bool> alive{false};
    std::thread::id where;
    ServiceSlot<Service> slot(std::make_unique<Service>(&alive, &where));

    // The two promises fix the order: the caller has its lease before reset starts, and keeps it
    // until the checks in between are done.
    std::promise<void> leased;
    std::promise<void> finish;
    std::atomic<bool> sawLiveService{false};
    std::thread caller([&] {
        auto lease = slot.lease();
        leased.set_value();
        finish.get_future().wait();
        sawLiveService = alive.load() && lease->answer() == 42;
    });
    leased.get_future().wait();

    auto resetDone = std::async(std::launch::async, [&] { slot.reset(); });
    // New callers already get nothing while the old call still runs.
    while (slot.exists())
        std::this_thread::yield();
    EXPECT_FALSE(slot.lease());
    EXPECT_TRUE(alive);
    EXPECT_EQ(resetDone.wait_for(std::chrono::milliseconds(20)), std::future_status::timeout);

    finish.set_value();
    caller.join();
    resetDone.get();
    // The service was still alive and answering for the old caller even though reset had long
    // begun.
    EXPECT_TRUE(sawLiveService);
    EXPECT_FALSE(alive);
}

TEST(ServiceSlot, TheServicesOwnThreadGetsNoLeaseWhileItIsStopped)
{
    std::atomic<bool> alive{false};
    std::thread::id where;
    ServiceSlot<Service> slot(std::make_unique<Service>(&alive, &where));
    // Starts as true, so the test also fails if the worker never ran.
    bool workerGotLease = true;
    {
        auto lease = slot.lease();
        // The destructor joins a worker that calls back into the slot.
        lease->onDestroy = [&] {
            // The destructor waits for this worker, and the worker asks for a lease. If reset kept
            // locked what lease needs while it destroys the service, neither could go on.
            std::thread worker([&] { workerGotLease = static_cast<bool>(slot.lease()); });
            worker.join();
        };
    }
    slot.reset();
    EXPECT_FALSE(workerGotLease);
    EXPECT_FALSE(alive);
}

TEST(ServiceSlot, AnEmptySlotAnswersNothing)
{
    ServiceSlot<Service> slot;
    EXPECT_FALSE(slot.lease());
    EXPECT_FALSE(slot.exists());
}

} // namespace
