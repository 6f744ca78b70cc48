#include "foundation/Handler.h"

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace {

// Collects task marks and lets a test wait for a number of them.
class Recorder {
public:
    std::function<void()> mark(std::string s)
    {
        return [this, s] {
            std::lock_guard<std::mutex> lock(mMutex);
            mMarks.push_back(s);
            mCond.notify_all();
        };
    }
    std::vector<std::string> waitFor(size_t n)
    {
        std::unique_lock<std::mutex> lock(mMutex);
        mCond.wait_for(lock, std::chrono::seconds(30), [&] { return mMarks.size() >= n; });
        return mMarks;
    }

private:
    std::mutex mMutex;
    std::condition_variable mCond;
    std::vector<std::string> mMarks;
};

// Holds the worker busy until released, so tasks can be queued behind it.
struct Gate {
    std::mutex m;
    std::condition_variable c;
    bool open = false;
    std::function<void()> blocker()
    {
        return [this] {
            std::unique_lock<std::mutex> lock(m);
            c.wait(lock, [this] { return open; });
        };
    }
    void release()
    {
        std::lock_guard<std::mutex> lock(m);
        open = true;
        c.notify_all();
    }
};

TEST(HandlerTest, ImmediateTasksRunInPostingOrder)
{
    Recorder r;
    Handler h;
    h.post(r.mark("a"));
    h.post(r.mark("b"));
    h.post(r.mark("c"));
    EXPECT_EQ(r.waitFor(3), (std::vector<std::string>{"a", "b", "c"}));
}

TEST(HandlerTest, ImmediateTaskRunsBeforeOverdueDelayedTask)
{
    Recorder r;
    Gate gate;
    Handler h;
    h.post(gate.blocker());
    const auto posted = std::chrono::steady_clock::now();
    h.postDelayed(r.mark("delayed"), 0);
    // The delayed task is overdue once the clock has moved on.
    while (std::chrono::steady_clock::now() < posted + std::chrono::milliseconds(2))
        std::this_thread::yield();
    h.post(r.mark("now"));
    gate.release();
    EXPECT_EQ(r.waitFor(2), (std::vector<std::string>{"now", "delayed"}));
}

TEST(HandlerTest, DelayedTasksRunByDueTime)
{
    // "late" is posted first and due last. A loaded machine may pause this
    // thread between the two posts long enough to turn the due times round;
    // such a round proves nothing and is made again.
    for (int round = 0; round < 20; ++round) {
        Recorder r;
        Handler h;
        const auto before = std::chrono::steady_clock::now();
        h.postDelayed(r.mark("late"), 300);
        h.postDelayed(r.mark("early"), 10);
        if (std::chrono::steady_clock::now() - before > std::chrono::milliseconds(200))
            continue;
        EXPECT_EQ(r.waitFor(2), (std::vector<std::string>{"early", "late"}));
        return;
    }
    GTEST_SKIP() << "this thread never ran two posts within 200 ms";
}

TEST(HandlerTest, RemoveTasksDropsOnlyThatId)
{
    Recorder r;
    Gate gate;
    Handler h;
    h.post(gate.blocker());
    h.post(r.mark("one-a"), 1);
    h.post(r.mark("other"), -1);
    h.postDelayed(r.mark("one-b"), 10, 1);
    h.post(r.mark("zero"), 0);
    // Due no earlier than "one-b": once it has run, "one-b" would have too.
    h.postDelayed(r.mark("after"), 10, 2);
    h.removeTasks(1);
    gate.release();
    ASSERT_EQ(r.waitFor(3), (std::vector<std::string>{"other", "zero", "after"}));
    // A removal that failed would leave "one-b" overdue, and an overdue task
    // runs before one that falls due later.
    h.postDelayed(r.mark("last"), 0, 3);
    EXPECT_EQ(r.waitFor(4), (std::vector<std::string>{"other", "zero", "after", "last"}));
}

TEST(HandlerTest, DestructionDropsQueuedTasks)
{
    Recorder r;
    auto start = std::chrono::steady_clock::now();
    {
        Handler h;
        h.postDelayed(r.mark("never"), 60000);
        h.postDelayed(r.mark("never2"), 60000);
    }
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
    EXPECT_TRUE(r.waitFor(0).empty());
}

TEST(HandlerTest, ThrowingTaskDoesNotStopTheWorker)
{
    Recorder r;
    Handler h;
    h.post([] { throw std::runtime_error("boom"); });
    h.post([] { throw 42; });
    h.post(std::function<void()>());
    h.post(r.mark("after"));
    EXPECT_EQ(r.waitFor(1), (std::vector<std::string>{"after"}));
}

TEST(HandlerTest, WaitForPostedEndsOnceEarlierImmediateTasksRan)
{
    Recorder r;
    Gate gate;
    Handler h;
    const auto now = [] { return std::chrono::steady_clock::now(); };
    EXPECT_TRUE(h.waitForPosted(now() + std::chrono::seconds(30))); // nothing queued
    h.post(gate.blocker());
    h.post(r.mark("a"));
    h.postDelayed(r.mark("later"), 60000);
    // Held behind the blocked task, the wait runs out.
    EXPECT_FALSE(h.waitForPosted(now() + std::chrono::milliseconds(20)));
    gate.release();
    h.post(r.mark("b"));
    EXPECT_TRUE(h.waitForPosted(now() + std::chrono::seconds(30)));
    // Both ran before it returned; the delayed task is not waited for.
    std::vector<std::string> marks = r.waitFor(0);
    EXPECT_EQ(marks, (std::vector<std::string>{"a", "b"}));
}

TEST(HandlerTest, TaskMayPostToItsOwnHandler)
{
    Recorder r;
    Handler h;
    h.post([&] { h.post(r.mark("inner")); });
    EXPECT_EQ(r.waitFor(1), (std::vector<std::string>{"inner"}));
}

} // namespace
