#pragma once
// The interface through which every service reports its results. The
// services hold a plain pointer to the platform facade as their listener;
// the facade hands each event on to the subscribed feature managers.
//
// Every operation has a default, so an implementer overrides only what it
// needs. Events arrive on the reporting service's thread; arguments passed
// by reference live only for the duration of the call.
#include "foundation/Log.h"
#include "foundation/StorageDeviceInfo.h"

#include <cstdint>
#include <memory>
#include <string>

class IResponse;        // parsed server answer (server/api)
struct ErrorResponse;   // failed transfer (server/api)
class DownloadErrorInfo; // download and unzip error record (server/download)

// What became of the drive an onDetectDriverInfo event names.
enum DriveChange : int {
    DriveInserted = 1,
    DriveRemoved = 2,
};

class IHPlatformListener {
public:
    // A parsed server answer. Each receiver holds its own copy of the pointer.
    virtual void onFinish(std::shared_ptr<IResponse> response) { response.reset(); }

    // A failed transfer.
    virtual void onError(ErrorResponse& error) { (void)error; }

    // Download progress and results (HDownloadState values). The progress
    // reports' sizes are in bytes, their speed in MiB per second.
    virtual void onDownloadState(int& state, std::uint64_t bytesReceived, std::uint64_t bytesTotal, float speed,
                                 int progress, int remainTime)
    {
        LOG_PRINT(LOG_INFO, "onDownloadState[%d] ReceiveByte[%llu], TotalByte[%llu], speed[%02f] progress[%d], remian[%d]", state,
                 static_cast<unsigned long long>(bytesReceived), static_cast<unsigned long long>(bytesTotal),
                 static_cast<double>(speed), progress, remainTime);
    }

    // A download error.
    virtual void onDownloadError(DownloadErrorInfo& error) { (void)error; }

    // Copy progress and results.
    virtual void onFileCopyState(int& state, int& index, std::uint64_t& copiedBytes, std::uint64_t& totalBytes,
                                 std::uint64_t& speed, int& progress, int& remainTime, std::string& fileName)
    {
        LOG_PRINT(LOG_INFO, "State[%d] index[%d] copied[%llu] total[%llu] speed[%llu] progress[%d] remain[%d] file[%s]", state,
                 index, static_cast<unsigned long long>(copiedBytes), static_cast<unsigned long long>(totalBytes),
                 static_cast<unsigned long long>(speed), progress, remainTime, fileName.c_str());
    }

    // Unzip progress and results.
    virtual void onFileArchiveState(int& state, int& index, std::uint64_t& unzippedBytes, std::uint64_t& totalBytes)
    {
        LOG_PRINT(LOG_INFO, "onFileArchiveState[%d] ,index[%d], unZiped[%llu], totalUnZip[%llu]", state, index,
                 static_cast<unsigned long long>(unzippedBytes), static_cast<unsigned long long>(totalBytes));
    }

    // An unzip error.
    virtual void onFileArchiveError(DownloadErrorInfo& error) { (void)error; }

    // Formatting progress and results.
    virtual void onFormatState(int& state)
    {
        LOG_PRINT(LOG_INFO, "State[%d] ", state);
    }

    // The drive list changed; eventType is a DriveChange.
    virtual void onDetectDriverInfo(StorageDeviceList& drives, int& eventType)
    {
        (void)drives;
        LOG_PRINT(LOG_INFO, "State[%d] ", eventType);
    }

    // The result of the new-version check.
    virtual void onNewQeBVersionInfo(std::string& state, std::string& version)
    {
        LOG_PRINT(LOG_INFO, "State [%s] [%s]", state.c_str(),
                 version.c_str());
    }

    // Vehicle images downloaded.
    virtual void onVehicleImageDownload(std::string& text)
    {
        LOG_PRINT(LOG_INFO, " %s", text.c_str());
    }

    // The server's version of the car's software.
    virtual void onServerVersionCarInfo(std::string& first, std::string& second)
    {
        LOG_PRINT(LOG_INFO, " %s %s", first.c_str(), second.c_str());
    }

    // The update is limited.
    virtual void onUpdateLimited(std::string& text)
    {
        LOG_PRINT(LOG_INFO, " %s", text.c_str());
    }

protected:
    // Listeners are never destroyed through this interface.
    ~IHPlatformListener() = default;
};
