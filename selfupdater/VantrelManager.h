#pragma once
// The course of one self-update, as numbered states: 2 find the package and
// start the download, 3 download progress, 4 download finished, 5 find the
// install record and start the install, 6 install started, 7 install
// finished, 8 remove the temporary files, 9 start Orvando again, 10 end;
// the failure ends 11 (no package or install record), 12 (the transfer
// failed) and 13 (the download folder, the package check or the install
// failed). Reports of the service's threads are handed to the GUI thread in
// the order they were made, so every state runs there.
#include <string>

namespace vantrel {

class SceneController;

class VantrelManager {
public:
    static VantrelManager& getInstance();
    ~VantrelManager();

    void setCurrentVersionOrvando(const std::string& version);
    void onStateMachine(int state, double progress);

    // The program is ending. Unless the update succeeded (or none ran, as in
    // the tuning mode), the installed Orvando is started again so that a
    // failed update never keeps the user from the program.
    void onProgramEnd();
    // The last state a run of the state machine handled.
    int lastState() const { return mLastState; }

private:
    class Impl;
    VantrelManager();
    void writeErrorLog(const std::string& code, const std::string& detail);
    int runState(int state, double progress);
    void failureEnd(const char* screen);
    // The record of an install's end: success, or the new program did not run.
    void writeOutcome(bool restarted);

    Impl* mImpl;
    SceneController* mSceneController;
    std::string mCurrentVersionOrvando;
    int mLastState = 0;
    bool mStarted = false;    // the package search ran at least once
    bool mFinished = false;   // Orvando was started again by the update's end
    bool mOutcomeWritten = false; // the update's record is written
};

} // namespace vantrel
