/*
 * Creates the program's services, receives their events and passes them on to subscribed
 * listeners. A service calls an event method here, which logs or stores what is needed and then
 * uses deliver with the filter bit of that kind of event. The subscriber table is never changed in
 * place: writers swap in a new one under mSubscriberMutex, while readers take a snapshot without
 * the lock. shutdown() ends the services in a fixed order and limits the wait for the error log.
 */
#include "platform/HPlatformInterface.h"

#include "foundation/ConfigScript.h"
#include "foundation/Log.h"
#include "events/HDownloadState.h"
#include "events/PlatformFilter.h"
#include "platform/copy/CopyService.h"
#include "platform/storage/StorageService.h"

#include "foundation/Region.h"
#include "foundation/settings/IniKey.h"
#include "foundation/settings/SystemService.h"
#include "platform/archive/ArchiveService.h"
#include "server/api/AuthenticationService.h"
#include "server/api/ServerRequests.h"
#include "server/download/DownloadService.h"
#include "server/api/ServerResponses.h"
#include "server/errorlog/ErrorLogRepository.h"
#include "server/selfupdate/LiveUpdateService.h"

#include <atomic>
#include <future>
#include <thread>
#include <utility>

namespace {

// The longest GUID the server is trusted with.
constexpr size_t kMaxGuidLength = 128;

// A GUID is one word of ASCII letters, digits, "-" and "_": it becomes a
// settings value and a field of every later request.
bool isGuidText(const std::string& guid)
{
    // Accepts lengths from 1 to 128.
    if (guid.empty() || guid.size() > kMaxGuidLength)
        return false;
    for (unsigned char c : guid) {
        // The ranges are spelled out because isalnum depends on the locale. "ab-12_C" passes, "ab
        // 12" fails at the space, and so would a line break that could start another settings
        // line.
        const bool ok = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-'
            || c == '_';
        if (!ok)
            return false;
    }
    return true;
}

} // namespace

HPlatformInterface* HPlatformInterface::getInstance()
{
    // Built on the first call, and once only even if several threads arrive together, as the
    // language guarantees for a local static.
    static HPlatformInterface instance(Services::real());
    return &instance;
}

// A factory left empty yields a null service, which is why users such as writeGuid test the
// pointer. Factories that take `this` run while the facade is still being built and must not rely
// on members set later.
HPlatformInterface::HPlatformInterface(const Services& services)
    : mSubscribers(std::make_shared<const SubscriberTable>())
    , mDownloadSceneHooks(std::make_shared<const DownloadSceneHooks>())
    , mConfigScript(services.configScript ? services.configScript() : nullptr)
    , mArchiveService(services.archive ? services.archive(this) : nullptr)
    , mAuthenticationService(services.authentication ? services.authentication(this) : nullptr)
    , mDownloadService(services.download ? services.download(this) : nullptr)
    , mCopyService(services.copy ? services.copy(this) : nullptr)
    , mLiveUpdateService(services.liveUpdate ? services.liveUpdate(this) : nullptr)
    , mStorageService(services.storage ? services.storage(this) : nullptr)
    , mSystemService(services.system ? services.system(this) : nullptr)
    , mErrorLogRepository(services.errorLog ? services.errorLog() : nullptr)
{
    LOG_PRINT(LOG_INFO, "services created");
}

// After shutdown() mCopyService is null and its step is skipped; without shutdown(), the remaining
// services end with the members, after this body.
HPlatformInterface::~HPlatformInterface()
{
    // The copy threads ask the other services for their parts: they end,
    // joined, before any service goes.
    if (mCopyService)
        mCopyService->endCopyService();
    // The subscribers are gone by now (they are built after the facade and
    // die before it). Services stopped below may still report while they
    // wind down: those events reach nobody.
    std::lock_guard<std::mutex> lock(mSubscriberMutex);
    // An empty table and not a null pointer, since readers dereference the snapshot untested.
    std::atomic_store(&mSubscribers, std::make_shared<const SubscriberTable>());
}

// Ends only these three services; the others stay until shutdown() or the destructor. Calling it
// again finds empty members.
void HPlatformInterface::release()
{
    LOG_PRINT(LOG_INFO, "releasing the services");
    // Each reset waits for the calls inside the service, then destroys it,
    // which stops and joins its threads.
    mAuthenticationService.reset();
    mArchiveService.reset();
    mDownloadService.reset();
}

bool HPlatformInterface::shutdown(std::chrono::milliseconds errorLogLimit)
{
    // The exchange lets one caller through, even if two arrive together; later calls do no work
    // and return true.
    if (mShutDown.exchange(true))
        return true;
    LOG_PRINT(LOG_INFO, "shutting down the services");
    release();
    // The copy threads ask the other services for their parts and may
    // report to the managers: they end, joined, while everything exists.
    if (mCopyService)
        mCopyService->endCopyService();
    {
        // Emptied after the copy threads ended, so their last reports still find subscribers,
        // while services reset below report to nobody. The lock covers only the swap and is free
        // before those resets wait for threads.
        std::lock_guard<std::mutex> lock(mSubscriberMutex);
        std::atomic_store(&mSubscribers, std::make_shared<const SubscriberTable>());
    }
    mCopyService.reset();
    mLiveUpdateService.reset();
    mStorageService.reset(); // joins the mount watcher
    mSystemService.reset();

    // The repository's end waits for its queued lines and the upload; it
    // runs on a helper so that the wait has a limit.
    auto finished = std::make_shared<std::promise<void>>();
    // A future taken from a promise does not block when destroyed, unlike one from std::async, so
    // leaving after the time limit really leaves.
    std::future<void> done = finished->get_future();
    // The promise is captured as a shared pointer: after a timeout this function returns, and the
    // helper still needs it for set_value.
    std::thread helper([this, finished] {
        mErrorLogRepository.reset();
        finished->set_value();
    });
    if (done.wait_for(errorLogLimit) == std::future_status::ready) {
        // The promise is already set, so this join waits only for the thread's last steps; a
        // joinable std::thread must not be destroyed.
        helper.join();
        LOG_PRINT(LOG_INFO, "error log sent and closed");
        return true;
    }
    helper.detach();
    LOG_PRINT(LOG_WARN, "error log still busy after %lld ms, left to the end of the process",
             static_cast<long long>(errorLogLimit.count()));
    return false;
}

// --- subscribers ---------------------------------------------------------------

void HPlatformInterface::setEventListener(IHPlatformListener* listener)
{
    // The facade is refused as its own listener, since its events would otherwise come back to the
    // methods that deliver them.
    if (!listener || listener == this)
        return;
    // Writers take turns: if two copied the same table at once, the later store would lose the
    // other's entry.
    std::lock_guard<std::mutex> lock(mSubscriberMutex);
    auto current = std::atomic_load(&mSubscribers);
    // A known listener keeps its mask; registering again does not set it back to 0.
    if (current->count(listener))
        return;
    auto next = std::make_shared<SubscriberTable>(*current);
    // Mask 0 selects no events until subscribeEvent gives another one.
    next->emplace(listener, 0);
    std::atomic_store(&mSubscribers, std::shared_ptr<const SubscriberTable>(std::move(next)));
}

// Replaces the mask instead of adding to it: 0x01 followed by 0x02 leaves 0x02. A listener must
// have been registered with setEventListener before, or the call changes nothing.
void HPlatformInterface::subscribeEvent(int mask, IHPlatformListener* listener)
{
    LOG_PRINT(LOG_INFO, "mask[0x%02X]", static_cast<unsigned>(mask));
    if (!listener)
        return;
    std::lock_guard<std::mutex> lock(mSubscriberMutex);
    auto current = std::atomic_load(&mSubscribers);
    auto found = current->find(listener);
    if (found == current->end() || found->second == mask)
        return;
    // A full copy, so that a delivery going through the old table is not disturbed.
    auto next = std::make_shared<SubscriberTable>(*current);
    (*next)[listener] = mask;
    std::atomic_store(&mSubscribers, std::shared_ptr<const SubscriberTable>(std::move(next)));
}

// Returns a copy by value, which does not follow later changes.
HPlatformInterface::SubscriberTable HPlatformInterface::subscribers() const { return *subscriberSnapshot(); }

// The returned pointer keeps its table alive even if a writer replaces it meanwhile.
std::shared_ptr<const HPlatformInterface::SubscriberTable> HPlatformInterface::subscriberSnapshot() const
{
    return std::atomic_load(&mSubscribers);
}

// --- fan-out ---------------------------------------------------------------------

void HPlatformInterface::onFinish(std::shared_ptr<IResponse> response)
{
    LOG_PRINT(LOG_INFO, "a request finished: its response goes to the subscribers");
    // The GUID the server issued is kept before anyone acts on the answer.
    if (response && response->returnCode == 200 && response->type == requesttype::kGuid) {
        // The type field alone is not relied on: the cast checks the object's class before its
        // GUID fields are read.
        if (const auto answer = std::dynamic_pointer_cast<GuidResponse>(response))
            storeGuid(answer->region, answer->guid);
        else
            LOG_PRINT(LOG_ERROR, "GUID answer of an unexpected kind, not stored");
    }
    // Reached for every response, also for a null one or one whose GUID was refused, so a
    // subscriber must cope with both.
    deliver(PLATFORM_FILTER_REQUEST, [&](IHPlatformListener* listener) { listener->onFinish(response); });
}

void HPlatformInterface::onError(ErrorResponse& error)
{
    LOG_PRINT(LOG_INFO, "a request failed: its error goes to the subscribers");
    // Listeners share this one object by reference, so a change made by one is visible to the
    // next.
    deliver(PLATFORM_FILTER_REQUEST, [&](IHPlatformListener* listener) { listener->onError(error); });
}

void HPlatformInterface::onDownloadState(
    int& state, std::uint64_t bytesReceived, std::uint64_t bytesTotal, float speed, int progress, int remainTime)
{
    LOG_PRINT(LOG_DEBUG, "State[%d] bytesReceived[%llu], bytesTotal[%llu], speed[%02f] progress[%d] remain[%d]", state,
        static_cast<unsigned long long>(bytesReceived), static_cast<unsigned long long>(bytesTotal),
        static_cast<double>(speed), progress, remainTime);
    deliver(PLATFORM_FILTER_DOWNLOAD, [&](IHPlatformListener* listener) {
        listener->onDownloadState(state, bytesReceived, bytesTotal, speed, progress, remainTime);
    });
}

void HPlatformInterface::onDownloadError(DownloadErrorInfo& error)
{
    deliver(PLATFORM_FILTER_DOWNLOAD, [&](IHPlatformListener* listener) { listener->onDownloadError(error); });
}

void HPlatformInterface::onFileCopyState(int& state, int& index, std::uint64_t& copiedBytes, std::uint64_t& totalBytes,
    std::uint64_t& speed, int& progress, int& remainTime, std::string& fileName)
{
    // Progress and copying reports arrive many times a second: not logged.
    if (state != FileCopyStateProgress && state != FileCopyStateCopying)
        LOG_PRINT(LOG_DEBUG, "state info : %d", state);
    // The reference arguments are passed on as they are; a listener that needs them later must
    // copy them, as GuiEventDoor does.
    deliver(PLATFORM_FILTER_COPY, [&](IHPlatformListener* listener) {
        listener->onFileCopyState(state, index, copiedBytes, totalBytes, speed, progress, remainTime, fileName);
    });
}

void HPlatformInterface::onFileArchiveState(
    int& state, int& index, std::uint64_t& unzippedBytes, std::uint64_t& totalBytes)
{
    LOG_PRINT(LOG_INFO, "State[%d]", state);
    deliver(PLATFORM_FILTER_ARCHIVE,
        [&](IHPlatformListener* listener) { listener->onFileArchiveState(state, index, unzippedBytes, totalBytes); });
}

void HPlatformInterface::onFileArchiveError(DownloadErrorInfo& error)
{
    deliver(PLATFORM_FILTER_ARCHIVE, [&](IHPlatformListener* listener) { listener->onFileArchiveError(error); });
}

void HPlatformInterface::onFormatState(int& state)
{
    LOG_PRINT(LOG_INFO, "State[%d]", state);
    deliver(PLATFORM_FILTER_SYSTEM, [&](IHPlatformListener* listener) { listener->onFormatState(state); });
}

void HPlatformInterface::onDetectDriverInfo(StorageDeviceList& drives, int& eventType)
{
    LOG_PRINT(LOG_INFO, "State[%d]", eventType);
    deliver(
        PLATFORM_FILTER_SYSTEM, [&](IHPlatformListener* listener) { listener->onDetectDriverInfo(drives, eventType); });
}

// Ends here with a log line: the event is not delivered to the subscribers.
void HPlatformInterface::onVehicleImageDownload(std::string& text)
{
    (void)text;
    LOG_PRINT(LOG_INFO, "a vehicle image was downloaded");
}

void HPlatformInterface::onServerVersionCarInfo(std::string& first, std::string& second)
{
    // Delivered under the system filter although it stems from the server, so a mask with only the
    // request bit does not receive it.
    LOG_PRINT(LOG_INFO, "the server answered the version of the car information");
    deliver(
        PLATFORM_FILTER_SYSTEM, [&](IHPlatformListener* listener) { listener->onServerVersionCarInfo(first, second); });
}

// Logged only; the text is neither delivered nor written to the log.
void HPlatformInterface::onUpdateLimited(std::string& text)
{
    (void)text;
    LOG_PRINT(LOG_INFO, "the server limits the update");
}

// --- the GUID the server issued ---------------------------------------------------

bool HPlatformInterface::storeGuid(const std::string& region, const std::string& guid)
{
    // The region becomes a key of the settings file: only a region this
    // program knows is taken.
    if (region.empty() || Region(region).toInt() < 0) {
        // The unknown region is left out of the message, as it is unchecked text from the server;
        // the message below may print it, because by then it is a known one.
        LOG_PRINT(LOG_ERROR, "unknown region in GUID answer, not stored");
        return false;
    }
    // Checked after the region and before anything is written, so a refused answer leaves the
    // stored GUID as it was.
    if (!isGuidText(guid)) {
        LOG_PRINT(LOG_ERROR, "malformed GUID for region %s, not stored",
                 region.c_str());
        return false;
    }
    return writeGuid(region, guid);
}

// Expects checked values, which storeGuid ensures. The region is the key and the GUID the value in
// the GUID section, so each region keeps its own.
bool HPlatformInterface::writeGuid(const std::string& region, const std::string& guid)
{
    if (!mSystemService) {
        LOG_PRINT(LOG_ERROR, "no settings service, GUID of %s not stored",
                 region.c_str());
        return false;
    }
    mSystemService->setQebINI(region, guid, IniSection::GUID);
    // True says that the value was handed to the settings service.
    return true;
}
