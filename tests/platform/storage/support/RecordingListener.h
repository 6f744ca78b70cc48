/*
 * Keeps the storage callbacks a service makes, possibly on another thread, so that a test can
 * check them from its own. The two overrides append to separate lists under one mutex and then
 * wake the waiters. Readers get copies, which stay valid while more events arrive. Only drive
 * events can be waited for; format states can be read and cleared.
 */
#pragma once
// A platform listener that records the storage events it receives.
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <vector>

#include "events/IHPlatformListener.h"

struct DriveEvent {
    int type = 0;
    StorageDeviceList drives;
};

class RecordingListener : public IHPlatformListener {
public:
    void onFormatState(int& state) override
    {
        std::lock_guard<std::mutex> lock(mMutex);
        mFormatStates.push_back(state);
        mChanged.notify_all();
    }
    void onDetectDriverInfo(StorageDeviceList& drives, int& eventType) override
    {
        std::lock_guard<std::mutex> lock(mMutex);
        mDriveEvents.push_back({eventType, drives});
        mChanged.notify_all();
    }

    std::vector<int> formatStates()
    {
        std::lock_guard<std::mutex> lock(mMutex);
        return mFormatStates;
    }
    void clearFormatStates()
    {
        std::lock_guard<std::mutex> lock(mMutex);
        mFormatStates.clear();
    }
    std::vector<DriveEvent> driveEvents()
    {
        std::lock_guard<std::mutex> lock(mMutex);
        return mDriveEvents;
    }
    // Waits until `count` drive events have arrived (at most 5 s).
    bool waitForDriveEvents(size_t count)
    {
        std::unique_lock<std::mutex> lock(mMutex);
        // The condition is checked before sleeping, so events that came earlier count too: the
        // count is the total since the listener was made, not the number of new ones. On a timeout
        // the result is false.
        return mChanged.wait_for(lock, std::chrono::seconds(5), [&] { return mDriveEvents.size() >= count; });
    }
    // The events about one device: drives that other programs mount
    // meanwhile (other tests on this machine) are left out.
    std::vector<DriveEvent> driveEventsOf(std::uint64_t deviceNumber)
    {
        std::lock_guard<std::mutex> lock(mMutex);
        return eventsOf(deviceNumber);
    }
    bool waitForDriveEventsOf(std::uint64_t deviceNumber, size_t count)
    {
        std::unique_lock<std::mutex> lock(mMutex);
        return mChanged.wait_for(lock, std::chrono::seconds(5),
                                 [&] { return eventsOf(deviceNumber).size() >= count; });
    }

private:
    // The caller must hold mMutex; locking it here again would be wrong, as std::mutex is not
    // recursive. An event is matched by its first drive only, and one with an empty list is left
    // out.
    std::vector<DriveEvent> eventsOf(std::uint64_t deviceNumber) const
    {
        std::vector<DriveEvent> out;
        for (const DriveEvent& e : mDriveEvents) {
            if (!e.drives.empty() && e.drives[0].second.deviceNumber == deviceNumber)
                out.push_back(e);
        }
        return out;
    }

    std::mutex mMutex;
    std::condition_variable mChanged;
    std::vector<int> mFormatStates;
    std::vector<DriveEvent> mDriveEvents;
};
