#pragma once
// A platform listener that records the storage events it receives.
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <vector>

#include "platform/IHPlatformListener.h"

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
    std::vector<DriveEvent> driveEvents()
    {
        std::lock_guard<std::mutex> lock(mMutex);
        return mDriveEvents;
    }
    // Waits until `count` drive events have arrived (at most 5 s).
    bool waitForDriveEvents(size_t count)
    {
        std::unique_lock<std::mutex> lock(mMutex);
        return mChanged.wait_for(lock, std::chrono::seconds(5), [&] { return mDriveEvents.size() >= count; });
    }

private:
    std::mutex mMutex;
    std::condition_variable mChanged;
    std::vector<int> mFormatStates;
    std::vector<DriveEvent> mDriveEvents;
};
