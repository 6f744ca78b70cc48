#pragma once
// What one run of the download service counts and times. A start resets a
// run by assigning fresh values (`mRun = RunCounters{}`), so no counter is
// left over from the run before.
#include <atomic>
#include <cstdint>
#include <vector>

// An atomic value that can be copied and assigned, member by member: a group
// of them resets by assignment while other threads read and add to them.
template <class T>
class SharedValue {
public:
    SharedValue(T value = T()) : mValue(value) {}
    SharedValue(const SharedValue& other) : mValue(other.load()) {}
    SharedValue& operator=(const SharedValue& other)
    {
        mValue.store(other.load());
        return *this;
    }
    SharedValue& operator=(T value)
    {
        mValue.store(value);
        return *this;
    }

    T load() const { return mValue.load(); }
    T operator+=(T delta) { return mValue += delta; }
    T operator-=(T delta) { return mValue -= delta; }
    T operator++() { return ++mValue; }
    T operator--() { return --mValue; }

private:
    std::atomic<T> mValue;
};

// The counters of a run: written by the workers, the facade's callers (the
// unzip and the copy) and the state loop, read by any of them.
struct RunCounters {
    SharedValue<std::int64_t> expectedBytes;     // the sizes of the download jobs
    SharedValue<std::int64_t> receivedBytes;     // on disk for the download jobs
    SharedValue<std::int64_t> mIntervalBytes;    // received since the last tick
    SharedValue<std::int64_t> mTransferredBytes; // received in this run, for the rate
    SharedValue<std::int64_t> ArchiveTotalBytes;
    SharedValue<std::int64_t> ArchiveBytes;
    SharedValue<std::int64_t> mCopyIntervalBytes; // copied since the last tick
    SharedValue<std::int64_t> mCopyFileIndex;
    SharedValue<std::int64_t> mCopyRemainTime;
    SharedValue<std::int64_t> mRemainTime;        // estimated seconds left
    SharedValue<double> mNeededSpace;             // GB the update needs
    SharedValue<int> mPendingRequeues;            // failed jobs waiting for their retry
    SharedValue<int> mSetsToCheck;                // split sets of the run not yet found whole
};

// One phase of the elapsed-time report, in seconds by the run's clock (to
// the millisecond) from the run's first byte downloaded, or copied when it
// downloaded nothing.
struct ElapsedPhase {
    bool told = false; // the report has this phase
    double start = 0;
    double end = 0;
    double elapsed = 0;
    double megabytes = 0; // in MiB
};

// The figures of an elapsed-time report.
struct ElapsedTimes {
    ElapsedPhase download;
    ElapsedPhase archive;
    ElapsedPhase copy;
    double total = 0; // the run's time up to the end of its last phase
};

// The state loop's clock of a run, on the loop's own queue only. Times are
// steady-clock nanoseconds, 0 for not yet.
struct RunClock {
    using SteadyNs = std::int64_t;
    SteadyNs downloadStart = 0, archiveStart = 0, copyStart = 0;
    SteadyNs downloadEnd = 0, archiveEnd = 0, copyEnd = 0;
    SteadyNs nextEstimate = 0;
    long estimatePeriodMs = 0;
    std::int64_t lastSampleBytes = 0;
    SteadyNs lastSampleTime = 0;
    double mTransferRate = 0;                  // bytes per second times the phase weight
    SteadyNs intervalStart = 0;                // of the interval the next report covers
    std::vector<long long> mDownloadSpeedSamples; // bytes per second, one per report
    std::vector<int> mCopyRemainSamples;
    int mNetworkFailures = 0;
    SteadyNs lastByteAt = 0;                   // the tick that last saw a byte (or the run's start)
    bool reconnecting = false;                 // no byte this tick, every transfer waiting for a retry
};
