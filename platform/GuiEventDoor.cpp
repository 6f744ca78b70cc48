/*
 * Turns facade events raised on service threads into queued calls on the GUI thread. Each handler
 * copies its arguments into a closure and gives it to post(), which queues it on mReceiver, an
 * object living on the GUI thread. Copy, unzip and download events may first do work on the
 * calling thread, as mCounters asks. The constructor registers the door with the facade and the
 * destructor sets its mask back to 0.
 */
#include "platform/GuiEventDoor.h"

#include "events/HDownloadState.h"
#include "platform/HPlatformInterface.h"
#include "server/api/ServerResponse.h"
#include "server/download/DownloadErrorInfo.h"

#include <QMetaObject>

// The callbacks keep the bare platform pointer, so the platform must outlive every door that holds
// them.
GuiEventDoor::ServiceThreadCounters GuiEventDoor::facadeCounters(HPlatformInterface* platform)
{
    ServiceThreadCounters counters;
    counters.onCopyStateOnServiceThread = [platform](int state, int index, std::uint64_t speed, int remainTime) {
        // Other states leave the counters as they were, so their index, speed and time do not
        // overwrite those of the running copy.
        if (state != HDownloadState::FileCopyStateCopying)
            return;
        platform->setCopyFileIndex(index);
        platform->setCopyRemainTime(remainTime);
        platform->setCopySpeed(static_cast<std::int64_t>(speed));
    };
    counters.onArchiveStateOnServiceThread = [platform](int state, std::uint64_t unzippedBytes) {
        if (state == HDownloadState::ArchiveStateProgress)
            platform->setArchiveBytes(static_cast<std::int64_t>(unzippedBytes));
    };
    counters.logProgressEvents = true;
    return counters;
}

GuiEventDoor::GuiEventDoor(HPlatformInterface* platform, int mask, IHPlatformListener* target, QObject* guiContext,
                           ServiceThreadCounters counters)
    : mPlatform(platform)
    , mTarget(target)
    , mCounters(std::move(counters))
    , mReceiver(std::make_unique<QObject>())
{
    // Done before subscribing: once events can arrive, the receiver must exist and belong to the
    // GUI thread, or the calls would run elsewhere.
    mReceiver->moveToThread(guiContext->thread());
    // Registration comes first, because subscribeEvent ignores a listener the facade does not know
    // yet.
    mPlatform->setEventListener(this);
    mPlatform->subscribeEvent(mask, this);
}

GuiEventDoor::GuiEventDoor(HPlatformInterface* platform, int mask, IHPlatformListener* target, QObject* guiContext)
    : GuiEventDoor(platform, mask, target, guiContext, ServiceThreadCounters{})
{
}

// The mask is cleared while the members still exist; mReceiver goes afterwards and takes its
// queued calls along. Since mReceiver lives on the GUI thread, Qt wants it, and so the door,
// destroyed there.
GuiEventDoor::~GuiEventDoor()
{
    mPlatform->subscribeEvent(0, this);
}

void GuiEventDoor::post(std::function<void()> call)
{
    // Qt::QueuedConnection queues even when the caller is already on the GUI thread, so a target
    // is never called from inside the reporting call.
    QMetaObject::invokeMethod(mReceiver.get(), std::move(call), Qt::QueuedConnection);
}

void GuiEventDoor::onFinish(std::shared_ptr<IResponse> response)
{
    // The closure holds the target and not `this`, so a queued call does not touch the door.
    // Sharing the response pointer keeps the response alive until then.
    IHPlatformListener* target = mTarget;
    post([target, response] { target->onFinish(response); });
}

void GuiEventDoor::onError(ErrorResponse& error)
{
    IHPlatformListener* target = mTarget;
    // The target takes a reference it may change: `mutable` lets it change the closure's copy, and
    // nothing flows back to the service.
    post([target, copy = error]() mutable { target->onError(copy); });
}

void GuiEventDoor::onDownloadState(int& state, std::uint64_t bytesReceived, std::uint64_t bytesTotal, float speed,
                                   int progress, int remainTime)
{
    // The qualified name calls the base class's own version directly, which a virtual call would
    // not reach from here.
    if (mCounters.logProgressEvents)
        IHPlatformListener::onDownloadState(state, bytesReceived, bytesTotal, speed, progress, remainTime);
    IHPlatformListener* target = mTarget;
    post([target, state, bytesReceived, bytesTotal, speed, progress, remainTime]() mutable {
        target->onDownloadState(state, bytesReceived, bytesTotal, speed, progress, remainTime);
    });
}

void GuiEventDoor::onDownloadError(DownloadErrorInfo& error)
{
    IHPlatformListener* target = mTarget;
    post([target, copy = error]() mutable { target->onDownloadError(copy); });
}

void GuiEventDoor::onFileCopyState(int& state, int& index, std::uint64_t& copiedBytes, std::uint64_t& totalBytes,
                                   std::uint64_t& speed, int& progress, int& remainTime, std::string& fileName)
{
    // The test is needed: the constructor without counters leaves the function empty, and calling
    // an empty std::function throws.
    if (mCounters.onCopyStateOnServiceThread)
        mCounters.onCopyStateOnServiceThread(state, index, speed, remainTime);
    if (mCounters.logProgressEvents)
        IHPlatformListener::onFileCopyState(state, index, copiedBytes, totalBytes, speed, progress, remainTime, fileName);
    IHPlatformListener* target = mTarget;
    post([target, state, index, copiedBytes, totalBytes, speed, progress, remainTime, fileName]() mutable {
        target->onFileCopyState(state, index, copiedBytes, totalBytes, speed, progress, remainTime, fileName);
    });
}

void GuiEventDoor::onFileArchiveState(int& state, int& index, std::uint64_t& unzippedBytes, std::uint64_t& totalBytes)
{
    // Runs for every archive state; the callback itself picks the states it counts.
    if (mCounters.onArchiveStateOnServiceThread)
        mCounters.onArchiveStateOnServiceThread(state, unzippedBytes);
    if (mCounters.logProgressEvents)
        IHPlatformListener::onFileArchiveState(state, index, unzippedBytes, totalBytes);
    IHPlatformListener* target = mTarget;
    post([target, state, index, unzippedBytes, totalBytes]() mutable {
        target->onFileArchiveState(state, index, unzippedBytes, totalBytes);
    });
}

void GuiEventDoor::onFileArchiveError(DownloadErrorInfo& error)
{
    IHPlatformListener* target = mTarget;
    post([target, copy = error]() mutable { target->onFileArchiveError(copy); });
}

void GuiEventDoor::onFormatState(int& state)
{
    IHPlatformListener* target = mTarget;
    post([target, state]() mutable { target->onFormatState(state); });
}

void GuiEventDoor::onDetectDriverInfo(StorageDeviceList& drives, int& eventType)
{
    IHPlatformListener* target = mTarget;
    // The whole drive list is copied, so the service may change or free its own list while the
    // call waits.
    post([target, drives, eventType]() mutable { target->onDetectDriverInfo(drives, eventType); });
}

void GuiEventDoor::onNewQeBVersionInfo(std::string& state, std::string& version)
{
    IHPlatformListener* target = mTarget;
    post([target, state, version]() mutable { target->onNewQeBVersionInfo(state, version); });
}

void GuiEventDoor::onVehicleImageDownload(std::string& text)
{
    IHPlatformListener* target = mTarget;
    post([target, text]() mutable { target->onVehicleImageDownload(text); });
}

void GuiEventDoor::onServerVersionCarInfo(std::string& first, std::string& second)
{
    IHPlatformListener* target = mTarget;
    post([target, first, second]() mutable { target->onServerVersionCarInfo(first, second); });
}

void GuiEventDoor::onUpdateLimited(std::string& text)
{
    IHPlatformListener* target = mTarget;
    post([target, text]() mutable { target->onUpdateLimited(text); });
}
