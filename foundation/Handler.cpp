/*
 * Runs queued callables one after another on a single background thread. post and postDelayed both
 * go through enqueue, which fixes the due time and sorts the list; loop takes the front task once
 * it is due. mMutex guards the list, and mCondition wakes the worker when the front may have
 * changed or a stop is requested.
 */
#include "foundation/Handler.h"

#include "foundation/Log.h"

#include <chrono>
#include <exception>
#include <memory>

namespace {

// Immediate tasks stand before delayed ones; within each, earlier due first.
bool runsBefore(const HandlerTask& a, const HandlerTask& b)
{
    // A delayed task that is already overdue still waits behind an immediate one posted just now.
    if (a.delayed != b.delayed)
        return !a.delayed;
    return a.dueMs < b.dueMs;
}

} // namespace

Handler::Handler()
{
    LOG_PRINT(LOG_DEBUG, "worker thread starting");
    mWorker = std::async(std::launch::async, [this] { loop(); });
}

Handler::~Handler()
{
    {
        std::lock_guard<std::mutex> lock(mMutex);
        // Set under the mutex, so the worker cannot be between its stop check and its wait, where
        // it would miss the notification.
        mStop.store(true);
        mCondition.notify_one();
    }
    // Waits with the mutex released, since the worker needs it to leave its own wait.
    if (mWorker.valid())
        mWorker.wait();
    std::lock_guard<std::mutex> lock(mMutex);
    mTasks.clear();
}

int64_t Handler::nowMs()
{
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

void Handler::post(std::function<void()> task, int taskId)
{
    HandlerTask t;
    t.task = std::move(task);
    t.taskId = taskId;
    enqueue(std::move(t));
}

void Handler::postDelayed(std::function<void()> task, unsigned int delayMs, int taskId)
{
    HandlerTask t;
    t.task = std::move(task);
    t.taskId = taskId;
    t.delayed = true;
    t.dueMs = static_cast<int64_t>(delayMs);
    enqueue(std::move(t));
}

void Handler::enqueue(HandlerTask task)
{
    std::lock_guard<std::mutex> lock(mMutex);
    // Until here dueMs is only the delay: 250 posted at clock 10000 becomes 10250, and an
    // immediate task gets 10000.
    task.dueMs += nowMs();
    mTasks.push_back(std::move(task));
    mTasks.sort(runsBefore); // stable: equal keys keep posting order
    mCondition.notify_one();
}

bool Handler::waitForPosted(std::chrono::steady_clock::time_point deadline)
{
    // Shared: a marker the wait gave up on still runs later.
    auto reached = std::make_shared<std::promise<void>>();
    std::future<void> done = reached->get_future();
    // The marker sorts behind the immediate tasks already queued. If removeAll drops it, the wait
    // lasts until the deadline and returns false.
    post([reached] { reached->set_value(); });
    return done.wait_until(deadline) == std::future_status::ready;
}

void Handler::removeTasks(int taskId)
{
    std::lock_guard<std::mutex> lock(mMutex);
    mTasks.remove_if([taskId](const HandlerTask& t) { return t.taskId == taskId; });
    // The worker may be sleeping until a removed task's due time; waking it makes it measure the
    // new front.
    mCondition.notify_one();
}

void Handler::removeAll()
{
    std::lock_guard<std::mutex> lock(mMutex);
    mTasks.clear();
}

size_t Handler::pendingCount() const
{
    std::lock_guard<std::mutex> lock(mMutex);
    return mTasks.size();
}

void Handler::loop()
{
    while (!mStop.load()) {
        std::unique_lock<std::mutex> lock(mMutex);
        // Checked again under the lock: a stop request between the loop test
        // and here must not be slept through.
        if (mStop.load())
            break;
        if (mTasks.empty()) {
            mCondition.wait(lock, [this] { return mStop.load() || !mTasks.empty(); });
            continue;
        }
        const int64_t wait = mTasks.front().dueMs - nowMs();
        if (wait > 0) {
            // May end early through a new post or a removal, so the front is examined again rather
            // than assumed due.
            mCondition.wait_for(lock, std::chrono::milliseconds(wait));
            continue;
        }
        std::function<void()> task = std::move(mTasks.front().task);
        const int taskId = mTasks.front().taskId;
        mTasks.pop_front();
        // Tasks run unlocked, so they can post or remove tasks on this same handler without
        // deadlock.
        lock.unlock();

        if (!task) {
            LOG_PRINT(LOG_ERROR, "empty task (id %d) skipped", taskId);
            continue;
        }
        // An exception leaving the task would end the loop, and with it the later tasks.
        try {
            task();
        } catch (const std::exception& e) {
            LOG_PRINT(LOG_ERROR, "task (id %d) threw: %s", taskId, e.what());
        } catch (...) {
            LOG_PRINT(LOG_ERROR, "task (id %d) threw an unknown exception", taskId);
        }
    }
}
