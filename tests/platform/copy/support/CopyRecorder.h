#pragma once
// The listener of the copy tests: records every copy event and lets a
// test wait for one.
#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

#include "events/IHPlatformListener.h"

struct CopyEvent {
    int state = 0;
    int index = 0;
    std::uint64_t copied = 0;
    std::uint64_t total = 0;
    int progress = 0;
    std::string name;
    std::uint64_t speed = 0;
    int remain = 0;
};

class CopyRecorder : public IHPlatformListener {
public:
    // Called on the service's thread after the event is recorded.
    std::function<void(const CopyEvent&)> onEvent;

    void onFileCopyState(int& state, int& index, std::uint64_t& copied, std::uint64_t& total, std::uint64_t& speed,
                         int& progress, int& remain, std::string& name) override;

    std::vector<CopyEvent> events() const;
    int count(int state) const;
    // Waits until `state` was seen `times` times; false after the timeout.
    bool waitFor(int state, int times = 1, std::chrono::milliseconds timeout = std::chrono::seconds(20));
    void clear();

private:
    mutable std::mutex mMutex;
    std::condition_variable mChanged;
    std::vector<CopyEvent> mEvents;
};
