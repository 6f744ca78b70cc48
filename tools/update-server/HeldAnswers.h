#pragma once
// Answers the fault switch holds back (a fault with "hold"): each waits,
// nothing of it sent, until the test lets the answers of its fault go or
// the server stops. The control folder tells both sides apart: the server
// writes into "held" how many answers wait now, the test writes into
// "release" the serial of the last fault it let go.
#include <atomic>
#include <mutex>
#include <string>

namespace updateserver {

class HeldAnswers {
public:
    // No folder: nothing lets an answer go but the stop.
    void setControlDir(const std::string& dir);
    // Waits until the answers of the fault with `serial` were let go or
    // the server stops; false, at once, when they were let go already.
    bool hold(int serial);
    // An answer that was held has been made and recorded.
    void answered();
    // Lets every held answer go, for the server to end.
    void stop() { mStopping = true; }

private:
    bool released(int serial) const;
    void publish(int waiting);

    std::string mDir;
    std::mutex mMutex;
    int mWaiting = 0;
    std::atomic<bool> mStopping{false};
};

} // namespace updateserver
