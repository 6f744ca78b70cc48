#pragma once
// Watches the mount table of this process and calls back on every change.
#include <functional>
#include <string>
#include <thread>

namespace os::drives {

class MountWatcher {
public:
    MountWatcher() = default;
    ~MountWatcher();
    MountWatcher(const MountWatcher&) = delete;
    MountWatcher& operator=(const MountWatcher&) = delete;

    // Starts a thread that calls `changed` (on that thread) after every change
    // of the mount table. False with errno when it cannot be watched.
    bool start(std::function<void()> changed, int& error,
               const std::string& path = "/proc/self/mountinfo");
    // Stops and joins the thread; a running callback finishes first.
    void stop();
    bool running() const { return mThread.joinable(); }

private:
    void loop();

    std::function<void()> mChanged;
    int mTableFd = -1;
    int mWakeFd = -1;
    std::thread mThread;
};

} // namespace os::drives
