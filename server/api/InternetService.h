#pragma once
// Whether the computer has a network connection, and the file names of
// multi-part downloads and split zip volumes.
#include <atomic>
#include <functional>
#include <string>

class InternetService {
public:
    static InternetService& getInstance();

    // True when the system reports a connection; false sets the last error
    // to 1000 and writes a debug line.
    bool requestInternetConnectedStateCheck();

    // The file name (folders dropped) of part `part`: "map.bin", 7 gives
    // "map007.bin"; part 0 or below keeps the name. "" when it cannot be built.
    static std::string makeSplitPartName(const std::string& path, int part);
    // The file name of volume `volume` of a split zip of `count` volumes:
    // 0 < volume < count gives the extension "z" + "%02d" ("x.z02"); any
    // other volume keeps the path's own extension. "" when it cannot be built.
    static std::string makeZipVolumeName(const std::string& path, int volume, int count);

    // Replaces the connectivity probe (tests); an empty one restores the
    // system's.
    using Probe = std::function<bool()>;
    void setProbe(Probe probe);

    int lastError() const { return mLastError.load(); }
    const std::string& agentName() const { return mAgentName; }

    InternetService(const InternetService&) = delete;
    InternetService& operator=(const InternetService&) = delete;

private:
    InternetService();

    std::atomic<int> mLastError{0};
    std::string mAgentName;
    Probe mProbe;
};
