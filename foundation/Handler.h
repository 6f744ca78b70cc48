#pragma once
// A worker thread with a queue of tasks, each run when due, one at a time.
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <future>
#include <list>
#include <mutex>

struct HandlerTask {
    std::function<void()> task;
    int64_t dueMs = 0;  // steady clock, milliseconds
    int taskId = -1;
    bool delayed = false;
};

class Handler {
public:
    Handler();
    // Stops the worker and waits for a running task; queued tasks never run.
    // Must not be called from the worker itself.
    ~Handler();

    Handler(const Handler&) = delete;
    Handler& operator=(const Handler&) = delete;

    void post(std::function<void()> task, int taskId = -1);
    void postDelayed(std::function<void()> task, unsigned int delayMs, int taskId = -1);
    void removeTasks(int taskId);
    void removeAll();

    // Number of queued (not running) tasks.
    size_t pendingCount() const;

    // Waits until every immediate task posted before the call has run
    // (delayed ones aside); false when `deadline` came first. Must not be
    // called from the worker itself.
    bool waitForPosted(std::chrono::steady_clock::time_point deadline);

private:
    void enqueue(HandlerTask task);
    void loop();
    static int64_t nowMs();

    mutable std::mutex mMutex;
    std::condition_variable mCondition;
    std::list<HandlerTask> mTasks;
    std::atomic<bool> mStop{false};
    std::future<void> mWorker;
};
