#pragma once
// The one door between the facade's events and the feature managers and
// scene controllers: it subscribes to the facade with a mask, copies the
// arguments of every event on the reporting service's thread and hands the
// copies to its target on the GUI thread (queued, in arrival order), so all
// manager and controller code runs on one thread and no listener sees a
// value another one changed.
//
// Only the feedback the services need at once stays on the service thread:
// the copy and unzip counters (ServiceThreadCounters), run before the
// event is queued.
#include "events/IHPlatformListener.h"

#include <QObject>

#include <functional>
#include <memory>

class HPlatformInterface;

class GuiEventDoor : public IHPlatformListener {
public:
    // Called on the service's thread for every copy and unzip event, before
    // the event is queued to the GUI thread.
    struct ServiceThreadCounters {
        std::function<void(int state, int index, std::uint64_t speed, int remainTime)> onCopyStateOnServiceThread;
        std::function<void(int state, std::uint64_t unzippedBytes)> onArchiveStateOnServiceThread;
        // The interface's own line of every download, copy and unzip event
        // (IHPlatformListener's defaults), written here on the service's
        // thread before the event is queued: these events come many times
        // a second, and the GUI thread formats none of their lines. The
        // target then writes none of them itself.
        bool logProgressEvents = false;
    };

    // The counters the download state loop reads: the copied file's index,
    // remaining time and speed while copying, and the bytes unpacked since
    // the event before; and the events' lines logged on the service's thread.
    static ServiceThreadCounters facadeCounters(HPlatformInterface* platform);

    // Subscribes to `platform` with `mask` (ePlatformFilter bits) and
    // delivers to `target` on the thread of `guiContext` (the GUI thread).
    // `target` and `guiContext` must outlive the door.
    GuiEventDoor(HPlatformInterface* platform, int mask, IHPlatformListener* target, QObject* guiContext,
                 ServiceThreadCounters counters);
    GuiEventDoor(HPlatformInterface* platform, int mask, IHPlatformListener* target, QObject* guiContext);
    // Unsubscribes; events still queued are dropped.
    ~GuiEventDoor();

    GuiEventDoor(const GuiEventDoor&) = delete;
    GuiEventDoor& operator=(const GuiEventDoor&) = delete;

    void onFinish(std::shared_ptr<IResponse> response) override;
    void onError(ErrorResponse& error) override;
    void onDownloadState(int& state, std::uint64_t bytesReceived, std::uint64_t bytesTotal, float speed, int progress,
                         int remainTime) override;
    void onDownloadError(DownloadErrorInfo& error) override;
    void onFileCopyState(int& state, int& index, std::uint64_t& copiedBytes, std::uint64_t& totalBytes,
                         std::uint64_t& speed, int& progress, int& remainTime, std::string& fileName) override;
    void onFileArchiveState(int& state, int& index, std::uint64_t& unzippedBytes, std::uint64_t& totalBytes) override;
    void onFileArchiveError(DownloadErrorInfo& error) override;
    void onFormatState(int& state) override;
    void onDetectDriverInfo(StorageDeviceList& drives, int& eventType) override;
    void onNewQeBVersionInfo(std::string& state, std::string& version) override;
    void onVehicleImageDownload(std::string& text) override;
    void onServerVersionCarInfo(std::string& first, std::string& second) override;
    void onUpdateLimited(std::string& text) override;

private:
    // Runs `call` on the GUI thread unless the door is gone by then.
    void post(std::function<void()> call);

    HPlatformInterface* mPlatform;
    IHPlatformListener* mTarget;
    ServiceThreadCounters mCounters;
    // Lives on the GUI thread; queued calls die with it.
    std::unique_ptr<QObject> mReceiver;
};
