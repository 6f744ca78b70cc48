#pragma once
// The delays of the unpacking; the defaults are those of the product, tests
// shorten them or put their own pause and clock in.
#include <chrono>
#include <functional>
#include <thread>

struct ArchiveTimings {
    using ms = std::chrono::milliseconds;
    int openAttempts = 3;       // of an archive whose open fails ...
    ms openRetryPause{50};      // ... with this pause between two
    ms progressTick{1000};      // progress reports while an archive is unpacked
    // Every pause of the unpacking sleeps in this, and every time it
    // measures comes from this clock.
    std::function<void(ms)> pause = [](ms delay) { std::this_thread::sleep_for(delay); };
    std::function<std::chrono::steady_clock::time_point()> now = [] { return std::chrono::steady_clock::now(); };
};
