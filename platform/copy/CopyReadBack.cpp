// The flush of the drive and the one read-back pass of a copy, both run for
// the check thread and watched by it: a drive that stops answering holds
// only threads of their own, never the check, so the copy can report it and
// a stop or end still returns.
#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "events/HDownloadState.h"
#include "foundation/Log.h"
#include "platform/copy/CopyService.h"

namespace {

long long ll(std::int64_t v) { return static_cast<long long>(v); }

// What the readers of one pass share with the check thread. A reader holds
// this and nothing of the service, so a reader left in a read the drive
// never answers ends when the read returns (or with the process).
struct ReadBackPass {
    enum Result : int { Unread, Good, Bad };
    struct Reader {
        std::atomic<bool> reading{false};
        std::atomic<std::int64_t> lastActivity{0}; // steady clock, nanoseconds
    };

    ReadBackPass(std::vector<CopyFileInfo> list, CopyFileOps::ReadBack read,
                 std::function<bool(const std::string&, std::uint32_t&)> sourceCrc, int readerCount,
                 CopyTimings copyTimings)
        : files(std::move(list))
        , readBack(std::move(read))
        , fileCrc(std::move(sourceCrc))
        , results(new std::atomic<int>[files.size()])
        , readers(new Reader[static_cast<std::size_t>(readerCount)])
        , count(readerCount)
        , timings(std::move(copyTimings))
    {
        for (std::size_t i = 0; i < files.size(); ++i)
            results[i].store(Unread);
        for (const auto& f : files)
            bytes += std::max<std::int64_t>(f.fileTotalBytes, 0);
    }

    // A reader's loop: the next unread file until none is left or the pass
    // is stopped.
    static void read(const std::shared_ptr<ReadBackPass>& pass, int self)
    {
        Reader& me = pass->readers[self];
        for (std::size_t i = pass->next++; i < pass->files.size() && !pass->stop.load(); i = pass->next++)
            pass->readOne(me, i);
        std::lock_guard<std::mutex> lock(pass->mutex);
        --pass->running;
        pass->changed.notify_all();
    }

    void readOne(Reader& me, std::size_t i)
    {
        const CopyFileInfo& file = files[i];
        std::uint32_t expected = static_cast<std::uint32_t>(file.fileCrc);
        const bool haveExpected = file.fileCrc != 0 || (fileCrc && fileCrc(file.sourcePath, expected));
        std::int64_t counted = 0;
        // Each piece read shows the drive answers; a pause holds the reader
        // between pieces.
        const CopyFileOps::Progress progress = [&](std::int64_t read) {
            bytesRead.fetch_add(read - counted);
            counted = read;
            me.lastActivity.store(timings.nowNs());
            while (paused.load() && !stop.load()) {
                timings.pause(timings.poll);
                me.lastActivity.store(timings.nowNs());
            }
            return !stop.load();
        };
        std::uint32_t actual = 0;
        me.lastActivity.store(timings.nowNs());
        me.reading.store(true);
        const bool haveActual = haveExpected && readBack && readBack(file.destPath, actual, progress);
        me.reading.store(false);
        const bool good = haveActual && actual == expected;
        // A read the stop cut short proves nothing either way.
        if (!good && stop.load())
            return;
        bytesRead.fetch_add(std::max<std::int64_t>(file.fileTotalBytes, 0) - counted);
        if (!good)
            LOG_PRINT(LOG_ERROR, "verify %s crc fail: %08x, %08x%s: copied again",
                     file.destPath.c_str(), expected, actual,
                     haveExpected ? (haveActual ? "" : " (copy unreadable)") : " (source unreadable)");
        results[i].store(good ? Good : Bad);
        done.fetch_add(1);
    }

    // A reader inside a read that has shown nothing for `limit`.
    bool held(std::chrono::milliseconds limit) const
    {
        const std::int64_t now = timings.nowNs();
        for (int i = 0; i < count; ++i)
            if (readers[i].reading.load()
                && now - readers[i].lastActivity.load() > std::chrono::nanoseconds(limit).count())
                return true;
        return false;
    }

    const std::vector<CopyFileInfo> files;
    const CopyFileOps::ReadBack readBack;
    const std::function<bool(const std::string&, std::uint32_t&)> fileCrc;
    std::unique_ptr<std::atomic<int>[]> results;
    std::unique_ptr<Reader[]> readers;
    const int count;
    const CopyTimings timings; // its own copy: a reader may outlive the service
    std::int64_t bytes = 0; // of all files
    std::atomic<std::size_t> next{0};
    std::atomic<std::size_t> done{0};
    std::atomic<std::int64_t> bytesRead{0};
    std::atomic<bool> stop{false};
    std::atomic<bool> paused{false};
    std::mutex mutex;
    std::condition_variable changed;
    int running = 0; // readers still in their loop, under the mutex
};

} // namespace

// A flush runs on a thread of its own that holds only what it needs, so a
// drive that stops answering holds that thread and not the check: the wait
// ends with the stop or end of the copy, or as a drive error once the device
// has written nothing for the stall limit (a slow card with much to write
// takes longer, and writes all along). A thread left in its flush ends when
// the flush returns (or with the process).
struct CopyService::FlushCall {
    std::mutex mutex;
    std::condition_variable done;
    bool finished = false;
    bool ok = false;
};

std::shared_ptr<CopyService::FlushCall> CopyService::startFlush(const std::function<bool(const std::string&)>& flush,
                                                                const CopyRun& run)
{
    auto call = std::make_shared<FlushCall>();
    std::thread([call, flush, path = run.mDestDirPath] {
        const bool ok = flush && flush(path);
        std::lock_guard<std::mutex> lock(call->mutex);
        call->finished = true;
        call->ok = ok;
        call->done.notify_all();
    }).detach();
    return call;
}

CopyService::Flush CopyService::awaitFlush(const CopyRun& run, FlushCall& call)
{
    const auto written = [&] { return mOps.deviceWritten ? mOps.deviceWritten(run.drive) : -1; };
    std::int64_t lastWritten = written();
    auto deadline = mTimings.now() + mTimings.stallLimit;
    std::unique_lock<std::mutex> lock(call.mutex);
    while (!call.finished) {
        if (cancelled(run))
            return Flush::Cancelled;
        lock.unlock();
        const std::int64_t bytes = written();
        lock.lock();
        if (bytes != lastWritten) {
            lastWritten = bytes;
            deadline = mTimings.now() + mTimings.stallLimit;
        }
        if (mTimings.now() >= deadline)
            return Flush::Held;
        call.done.wait_for(lock, mTimings.poll);
    }
    return call.ok ? Flush::Done : Flush::Failed;
}

CopyService::Flush CopyService::flushDrive(const CopyRun& run)
{
    return awaitFlush(run, *startFlush(mOps.syncDrive, run));
}

// All files are written by now and nothing writes until the pass is over:
// after the flush one drop of the device's cache makes every read below come
// from the device, and what the device reads ahead serves the next files.
// The files are read by as many readers as the copy has workers (idle now):
// the device answers several reads at once faster than one. Meanwhile the
// copy reports the pass's progress (the files left to read, the speed of the
// reads and the time left); a read that shows no progress for the stall
// limit is a drive error, as a held copy is, and after a resume every file
// not read back in full is copied again.
void CopyService::readBackOnDevice(CopyRun& run)
{
    const std::vector<CopyFileInfo> files = run.takeReadBacks();
    const auto driveError = [&] {
        LOG_PRINT(LOG_ERROR, "no progress on %s for %lld s: the drive does not answer", run.mDestDirPath.c_str(),
                 ll(mTimings.stallLimit.count() / 1000));
        pauseCopyService();
        reportFailure(run, FileCopyStateDriveRemoved, 0, "");
        return holdWhilePaused(run);
    };
    const auto copyAgain = [&](const std::vector<char>& again) {
        auto block = std::unique_ptr<CopyBlockInfo>(newCopyBlockInfo());
        for (std::size_t i = 0; i < files.size(); ++i) {
            const CopyFileInfo& file = files[i];
            if (!again[i])
                continue;
            if (pushCopyFileInfo(block.get(), file.sourcePath, file.destPath, file.fileTotalBytes, file.fileCrc,
                                 file.fileIndex))
                block->mCopyFileInfoQueue.back()->copyAgain = true;
            else
                LOG_PRINT(LOG_ERROR, "pushCopyFileInfo(%s) fail", file.sourcePath.c_str());
        }
        LOG_PRINT(LOG_INFO, "%d files read back from the device, %d copied again", static_cast<int>(files.size()),
                  static_cast<int>(block->size()));
        if (block->empty()) {
            run.readBackRounds = 0;
            return;
        }
        if (++run.readBackRounds > mTimings.maxAttempts) {
            // The same files keep reading back wrong: the user is told, and
            // none of them stays on the drive looking complete.
            const CopyFileInfo& first = *block->mCopyFileInfoQueue.front();
            LOG_PRINT(LOG_ERROR, "%d files still read back wrong after %d passes, %s among them: removed from the drive",
                      static_cast<int>(block->size()), mTimings.maxAttempts, first.destPath.c_str());
            for (const auto& file : block->mCopyFileInfoQueue)
                if (mOps.remove)
                    mOps.remove(file->destPath);
            pauseCopyService();
            reportFailure(run, FileCopyStateCopyError, first.fileIndex, first.destPath);
            if (!holdWhilePaused(run))
                return;
            run.readBackRounds = 1;
        }
        // The next pass reads the re-copies, once they are written: a file
        // read back good stays good, as no two names of the copy are one on
        // the drive (claimed by its rule before they were queued).
        run.awaitReadBackPass();
        run.mCopyedBytes.fetch_add(-block->blockTotalBytes);
        requestCopyFiles(block.release(), true);
    };

    const auto flushStarted = mTimings.now();
    const Flush flushed = flushDrive(run);
    if (flushed == Flush::Cancelled)
        return;
    if (flushed == Flush::Held) {
        if (driveError())
            copyAgain(std::vector<char>(files.size(), 1));
        return;
    }
    // Without the one drop each read drops the device's cache itself.
    const bool dropped = flushed == Flush::Done && mOps.dropDeviceCache && mOps.dropDeviceCache(run.mDestDirPath);
    if (!dropped)
        LOG_PRINT(LOG_WARN, "%s: flush or drop of the device cache failed, each file drops it itself",
                 run.mDestDirPath.c_str());

    // Below a FUSE file system the flush and the drop above put the copies on
    // the device, but maybe only in its own write cache: they are made durable
    // while they are read, before the version file is written, and the
    // version file's flush after the pass has little left to do. That flush
    // still runs and makes everything durable, so a device flush that fails
    // here costs only the time it would have saved.
    const std::shared_ptr<FlushCall> deviceFlush =
        dropped && mOps.flushDevice ? startFlush(mOps.flushDevice, run) : nullptr;

    const auto msSince = [&](CopyTimings::Clock::time_point from) {
        return ll(std::chrono::duration_cast<std::chrono::milliseconds>(mTimings.now() - from).count());
    };
    LOG_PRINT(LOG_INFO, "%s flushed in %lld ms: %d files to read back", run.mDestDirPath.c_str(), msSince(flushStarted),
              static_cast<int>(files.size()));
    const int readerCount = std::max(1, mTimings.workers);
    auto pass = std::make_shared<ReadBackPass>(files, dropped ? mOps.deviceCrcAfterDrop : mOps.deviceCrc,
                                               mOps.fileCrc, readerCount, mTimings);
    pass->running = readerCount;
    std::vector<std::thread> readers;
    for (int i = 0; i < readerCount; ++i)
        readers.emplace_back(&ReadBackPass::read, pass, i);

    enum class End { Read, Cancelled, Held } end = End::Read;
    const auto started = mTimings.now();
    auto nextReport = started + mTimings.progressTick;
    for (;;) {
        {
            std::unique_lock<std::mutex> lock(pass->mutex);
            if (pass->changed.wait_for(lock, mTimings.poll, [&] { return pass->running == 0; }))
                break;
        }
        if (cancelled(run)) {
            end = End::Cancelled;
            break;
        }
        const bool paused = mPauseCopyService.load();
        pass->paused.store(paused);
        if (!paused && !run.mCopyErrorReported.load() && pass->held(mTimings.stallLimit)) {
            end = End::Held;
            break;
        }
        const auto now = mTimings.now();
        if (paused || now < nextReport)
            continue;
        nextReport = now + mTimings.progressTick;
        const std::int64_t read = pass->bytesRead.load();
        const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(now - started).count();
        const double speed = ms > 0 ? static_cast<double>(read) * 1000.0 / static_cast<double>(ms) : 0.0;
        const std::int64_t left = static_cast<std::int64_t>(files.size() - pass->done.load());
        const int remain = speed > 0 ? static_cast<int>(static_cast<double>(pass->bytes - read) / speed + 0.5) : 0;
        const std::int64_t copied = run.mCopyedBytes.load(), total = run.mCopyTotalBytes.load();
        notifyCopyState(FileCopyStateCopying, static_cast<int>(left), copied, total, static_cast<std::int64_t>(speed),
                        total > 0 ? static_cast<int>(static_cast<double>(copied) * 100.0 / static_cast<double>(total))
                                  : 0,
                        remain, "");
    }
    if (end == End::Read) {
        for (auto& r : readers)
            r.join();
        LOG_PRINT(LOG_INFO, "%s read back in %lld ms", run.mDestDirPath.c_str(), msSince(started));
        const Flush flushed = deviceFlush ? awaitFlush(run, *deviceFlush) : Flush::Done;
        if (flushed == Flush::Cancelled)
            return;
        if (flushed != Flush::Done)
            LOG_PRINT(LOG_WARN, "%s: the flush of its device beside the read-back %s", run.mDestDirPath.c_str(),
                      flushed == Flush::Held ? "does not end" : "failed");
    } else {
        // A reader held by the drive is left to end on its own.
        pass->stop.store(true);
        for (auto& r : readers)
            r.detach();
    }
    if (end == End::Cancelled || (end == End::Held && !driveError()))
        return;
    std::vector<char> again(files.size(), 0);
    for (std::size_t i = 0; i < files.size(); ++i)
        again[i] = pass->results[i].load() != ReadBackPass::Good;
    copyAgain(again);
}
