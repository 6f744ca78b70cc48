#pragma once
// The update pipeline: download, unpack, format and copy. Receives the
// services' progress events and the download and copy pages' actions.
#include "platform/IHPlatformListener.h"
#include "platform/IHSceneListener.h"

class UpdateManager : public IHPlatformListener, public IHSceneListener {
public:
    static UpdateManager* getInstance();

    void onDownloadState(int& state, std::uint64_t bytesReceived, std::uint64_t bytesTotal, float speed, int progress,
                         int remainTime) override;
    void onDownloadError(DownloadErrorInfo& error) override;
    void onFileCopyState(int& state, int& index, std::uint64_t& copiedBytes, std::uint64_t& totalBytes,
                         std::uint64_t& speed, int& progress, int& remainTime, std::string& fileName) override;
    void onFileArchiveState(int& state, int& index, std::uint64_t& unzippedBytes, std::uint64_t& totalBytes) override;
    void onFileArchiveError(DownloadErrorInfo& error) override;
    void onFormatState(int& state) override;
    void onDetectDriverInfo(StorageDeviceList& drives, int& eventType) override;

    void onSceneState(int nState, int nType) override;
    void onUpdateSceneState(int nState, int nType) override;
    void onUpdatePageSceneState(int page, int action) override;

    UpdateManager(const UpdateManager&) = delete;
    UpdateManager& operator=(const UpdateManager&) = delete;

private:
    UpdateManager();
};
