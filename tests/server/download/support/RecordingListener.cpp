/*
 * Stores the service's events in lists and lets a test block until a wanted one is there. One
 * mutex guards the lists, because events may come from download threads while the test waits or
 * reads. Every callback appends and then wakes the waiters, which search the whole record again.
 * An event that came before the wait therefore counts too, and a test that runs several downloads
 * has to call clear between them.
 */
#include "server/download/support/RecordingListener.h"

#include <algorithm>
#include <thread>

void RecordingListener::onDownloadState(int& state, std::uint64_t received, std::uint64_t total, float speed,
                                        int progress, int remain)
{
    std::lock_guard<std::mutex> lock(mMutex);
    mStates.push_back({state, received, total, speed, progress, remain});
    mChanged.notify_all();
}

void RecordingListener::onDownloadError(DownloadErrorInfo& error)
{
    std::lock_guard<std::mutex> lock(mMutex);
    mErrors.push_back(error);
    mChanged.notify_all();
}

// Keeps the state number alone; the progress values are ignored.
void RecordingListener::onFileCopyState(int& state, int&, std::uint64_t&, std::uint64_t&, std::uint64_t&, int&, int&,
                                        std::string&)
{
    std::lock_guard<std::mutex> lock(mMutex);
    mCopyStates.push_back(state);
    mChanged.notify_all();
}

// With `orError` set, true may also mean that an error arrived, so the caller has to check
// errors() afterwards. Pass false to wait for the state itself.
bool RecordingListener::waitForState(int state, int timeoutMs, bool orError)
{
    std::unique_lock<std::mutex> lock(mMutex);
    return mChanged.wait_for(lock, std::chrono::milliseconds(timeoutMs), [&] {
        return (orError && !mErrors.empty())
            || std::any_of(mStates.begin(), mStates.end(), [&](const StateEvent& e) { return e.state == state; });
    });
}

bool RecordingListener::waitForError(int timeoutMs)
{
    std::unique_lock<std::mutex> lock(mMutex);
    return mChanged.wait_for(lock, std::chrono::milliseconds(timeoutMs), [&] { return !mErrors.empty(); });
}

bool RecordingListener::waitForCopyState(int state, int timeoutMs)
{
    std::unique_lock<std::mutex> lock(mMutex);
    return mChanged.wait_for(lock, std::chrono::milliseconds(timeoutMs), [&] {
        return std::find(mCopyStates.begin(), mCopyStates.end(), state) != mCopyStates.end();
    });
}

// Returns a copy, so the caller can walk through it without the lock while more events arrive.
std::vector<StateEvent> RecordingListener::states() const
{
    std::lock_guard<std::mutex> lock(mMutex);
    return mStates;
}

std::vector<int> RecordingListener::stateNumbers() const
{
    std::lock_guard<std::mutex> lock(mMutex);
    std::vector<int> numbers;
    for (const StateEvent& e : mStates)
        numbers.push_back(e.state);
    return numbers;
}

std::vector<DownloadErrorInfo> RecordingListener::errors() const
{
    std::lock_guard<std::mutex> lock(mMutex);
    return mErrors;
}

std::vector<int> RecordingListener::copyStates() const
{
    std::lock_guard<std::mutex> lock(mMutex);
    return mCopyStates;
}

// A service that is still running can add events right after this, so take it down first.
void RecordingListener::clear()
{
    std::lock_guard<std::mutex> lock(mMutex);
    mStates.clear();
    mErrors.clear();
    mCopyStates.clear();
}

bool waitForFact(const std::function<bool()>& fact, int timeoutMs)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    // The fact is tested before the deadline, so even a timeout of 0 gets one look. With 12 ms the
    // looks come at about 0, 5, 10 and 15 ms, and the last one may still succeed.
    while (!fact()) {
        if (std::chrono::steady_clock::now() >= deadline)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
}
