#pragma once
// A listener that records the download service's events and lets a test
// wait for one.
#include "events/IHPlatformListener.h"
#include "server/download/DownloadErrorInfo.h"

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

// Waits until `fact` holds, looking again every few milliseconds, for up
// to `timeoutMs`; false when it never did.
bool waitForFact(const std::function<bool()>& fact, int timeoutMs);

struct StateEvent {
    int state = 0;
    std::uint64_t received = 0;
    std::uint64_t total = 0;
    float speed = 0;
    int progress = 0;
    int remain = 0;
};

class RecordingListener : public IHPlatformListener {
public:
    void onDownloadState(int& state, std::uint64_t received, std::uint64_t total, float speed, int progress,
                         int remain) override;
    void onDownloadError(DownloadErrorInfo& error) override;
    void onFileCopyState(int& state, int& index, std::uint64_t& copied, std::uint64_t& total, std::uint64_t& speed,
                         int& progress, int& remain, std::string& fileName) override;

    // Waits until a state event `state` (or an error, when `orError`) arrived.
    bool waitForState(int state, int timeoutMs = 15000, bool orError = true);
    bool waitForError(int timeoutMs = 15000);
    bool waitForCopyState(int state, int timeoutMs = 15000);
    std::vector<StateEvent> states() const;
    std::vector<int> stateNumbers() const;
    std::vector<DownloadErrorInfo> errors() const;
    std::vector<int> copyStates() const;
    void clear();

private:
    mutable std::mutex mMutex;
    std::condition_variable mChanged;
    std::vector<StateEvent> mStates;
    std::vector<DownloadErrorInfo> mErrors;
    std::vector<int> mCopyStates;
};
