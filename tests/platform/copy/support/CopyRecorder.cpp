/*
 * Keeps copy state reports as a list that other threads can read, count or wait on.
 * onFileCopyState stores each report under the mutex, then wakes waitFor and calls onEvent with
 * the lock released, so that onEvent may query the recorder itself.
 */
#include "CopyRecorder.h"

#include <algorithm>

void CopyRecorder::onFileCopyState(int& state, int& index, std::uint64_t& copied, std::uint64_t& total,
                                   std::uint64_t& speed, int& progress, int& remain, std::string& name)
{
    CopyEvent e{state, index, copied, total, progress, name, speed, remain};
    {
        std::lock_guard<std::mutex> lock(mMutex);
        mEvents.push_back(e);
    }
    mChanged.notify_all();
    if (onEvent)
        onEvent(e);
}

std::vector<CopyEvent> CopyRecorder::events() const
{
    std::lock_guard<std::mutex> lock(mMutex);
    return mEvents;
}

int CopyRecorder::count(int state) const
{
    std::lock_guard<std::mutex> lock(mMutex);
    return static_cast<int>(
        std::count_if(mEvents.begin(), mEvents.end(), [state](const CopyEvent& e) { return e.state == state; }));
}

bool CopyRecorder::waitFor(int state, int times, std::chrono::milliseconds timeout)
{
    std::unique_lock<std::mutex> lock(mMutex);
    // Counts from the last clear(), so events that arrived before the call can satisfy the wait at
    // once.
    return mChanged.wait_for(lock, timeout, [&] {
        return std::count_if(mEvents.begin(), mEvents.end(), [state](const CopyEvent& e) { return e.state == state; })
               >= times;
    });
}

void CopyRecorder::clear()
{
    std::lock_guard<std::mutex> lock(mMutex);
    mEvents.clear();
}
