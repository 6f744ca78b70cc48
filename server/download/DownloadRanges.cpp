// Large plain files fetched in ranges at once. When there are more workers
// than files, a plain file of at least DownloadTimings::rangeSplitBytes is
// split into ranges, each fetched by a job of its own that writes at its
// offsets into the one file; a range that fails is retried alone, from where
// it ended. A server that answers a range with the whole file has the file
// fetched in one transfer instead, and nothing of that answer is written.
#include "server/download/DownloadService.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>

#include <algorithm>
#include <cerrno>

#include "events/ErrorDetail.h"
#include "events/HDownloadState.h"
#include "foundation/Log.h"
#include "os/Files.h"
#include "server/download/PieceWriter.h"
#include "server/download/RangedFile.h"
#include "server/http/HttpClient.h"

int DownloadService::rangesFor(std::int64_t size) const
{
    if (size < mTimings.rangeSplitBytes || mTimings.rangeMinBytes <= 0)
        return 1;
    const std::int64_t count = std::min<std::int64_t>(
        {size / mTimings.rangeMinBytes, mTimings.rangeMaxCount, static_cast<std::int64_t>(mRangesPerFile.load())});
    return static_cast<int>(std::max<std::int64_t>(count, 1));
}

void DownloadService::keepWholeWhereNamesMeet(std::vector<DownloadFile>& jobs)
{
    const auto folded = [](const std::string& name) { return QString::fromStdString(name).toCaseFolded(); };
    QSet<QString> names;
    for (const DownloadFile& job : jobs)
        names.insert(folded(job.fileName));
    for (DownloadFile& job : jobs) {
        if (names.contains(folded(RangedFile::partPath(job.fileName)))
            || names.contains(folded(RangedFile::journalPath(job.fileName)))) {
            LOG_PRINT(LOG_INFO, "%s is fetched whole: another file bears the name of its ranges' files",
                      job.fileName.c_str());
            job.wholeOnly = true;
        }
    }
}

bool DownloadService::splitJob(const DownloadFile& job, std::int64_t expected, bool rangesRefused)
{
    if (job.partNumber != 0 || job.entry.agNumSpan != 0 || expected <= 0)
        return false;
    // Ranges an earlier attempt left go on as ranges.
    std::shared_ptr<RangedFile> ranged = RangedFile::resume(job.fileName, expected);
    if (ranged) {
        LOG_PRINT(LOG_INFO, "%s goes on in its %d ranges", job.fileName.c_str(), ranged->count());
    } else {
        const int count = rangesFor(expected);
        if (job.wholeOnly || rangesRefused || count < 2)
            return false;
        // What an earlier transfer of the whole file left is resumed as it is.
        const QFileInfo info(QString::fromStdString(job.fileName));
        if (info.exists() && (!info.isFile() || info.size() > 0))
            return false;
        QDir().mkpath(info.absolutePath());
        int error = 0;
        ranged = RangedFile::create(job.fileName, expected, count, error);
        if (!ranged) {
            // The transfer of the whole file meets the fault and reports it.
            LOG_PRINT(LOG_ERROR, "%s cannot be fetched in ranges: %s", job.fileName.c_str(),
                      os::errorWithText(error).c_str());
            return false;
        }
        LOG_PRINT(LOG_INFO, "%s is fetched in %d ranges", job.fileName.c_str(), count);
    }
    enqueueRanges(job, ranged);
    return true;
}

void DownloadService::enqueueRanges(const DownloadFile& job, const std::shared_ptr<RangedFile>& ranged)
{
    DownloadFile part = job;
    part.ranged = ranged;
    part.failedAttempts = 0;
    part.wrongAnswerFrom = -1;
    bool queued = false;
    for (int i = 0; i < ranged->count(); ++i) {
        const RangedFile::Range range = ranged->range(i);
        if (range.complete()) {
            mRun.receivedBytes += range.length();
            ranged->count(range.length());
            continue;
        }
        part.range = i;
        // At the front: idle workers take them at once.
        enqueueDownloadJob(false, part);
        queued = true;
    }
    if (!queued && ranged->settle(0, 0, 0))
        acceptRanged(part);
}

bool DownloadService::requestRange(const DownloadFile& job)
{
    RangedFile& ranged = *job.ranged;
    if (ranged.abandoned() || mbStopped.load())
        return false;
    const RangedFile::Range range = ranged.range(job.range);
    const std::int64_t from = range.first + range.done;
    const std::int64_t rest = range.end - from;
    if (rest <= 0)
        return ranged.settle(job.range, 0, 0) ? acceptRanged(job) : true;
    http::Session session;
    session.setUrl(job.strRemoteUrl);
    session.setMaxRedirects(10);
    session.setLowSpeedLimit(mTimings.lowSpeedBytes, mTimings.lowSpeedSeconds);
    session.setTimeoutMs(0);
    session.setConnectTimeoutMs(mTimings.connectTimeoutMs);
    session.setReceiveBufferBytes(static_cast<long>(mTransferBuffers.receiveBytes));
    session.addHeader("Range", "bytes=" + std::to_string(from) + "-" + std::to_string(range.end - 1));
    const std::string wanted = "bytes " + std::to_string(from) + "-" + std::to_string(range.end - 1) + "/"
        + std::to_string(ranged.size());
    mRun.receivedBytes += range.done;
    mbCalculating = false;

    PieceWriter pieces(mTransferBuffers.pieceBytes, [&ranged, &job](const char* data, std::size_t size) {
        return ranged.write(job.range, data, size);
    });
    std::int64_t lastProgress = 0;
    bool firstProgress = true;
    bool fits = false;    // the answer is this range: a 206 of its rest
    bool whole = false;   // the answer is the whole file
    bool refused = false; // the answer is something else
    session.setProgressCallback([&](int64_t, int64_t now, int64_t, int64_t) {
        if (now > lastProgress) {
            if (firstProgress) {
                firstProgress = false;
                setWorkerStalled(false);
            }
            const std::int64_t delta = now - lastProgress;
            mRun.mIntervalBytes += delta;
            mRun.mTransferredBytes += delta;
            mRun.receivedBytes += delta;
            lastProgress = now;
        }
        if (now > rest) {
            LOG_PRINT(LOG_ERROR, "OverDownload: %lld of a range of %lld: %s", static_cast<long long>(now),
                      static_cast<long long>(rest), job.fileName.c_str());
            return false;
        }
        return !mbStopped.load() && !ranged.abandoned();
    });
    session.setWriteCallback([&](const char* data, size_t size) {
        if (!fits) {
            whole = session.answerStatus() == 200;
            fits = session.answerStatus() == 206 && session.answerLength() == rest
                && session.answerHeader("content-range") == wanted;
            if (!fits) {
                refused = true;
                return false;
            }
        }
        while (size > 0) {
            const std::size_t taken = pieces.append(data, size);
            data += taken;
            size -= taken;
            if (pieces.room() == 0 && !pieces.submit(pieces.size()))
                return false;
        }
        return true;
    });
    const http::Response answer = session.get();
    const bool answered = fits && answer.error == http::ErrorCode::OK && answer.status == 206;
    // What arrived of this range stays, also of an answer cut off.
    if (fits && !pieces.empty())
        pieces.submit(pieces.size());
    else
        pieces.clear();
    const bool writtenOk = pieces.finish();
    const std::int64_t written = pieces.written();
    const bool last = ranged.settle(job.range, pieces.crc(), written);
    if (answered && writtenOk && written == rest) {
        // What arrived after the last progress report.
        mRun.receivedBytes += written - lastProgress;
        if (!ranged.count(range.length()))
            mRun.receivedBytes -= range.length(); // the file is fetched whole instead
        return last ? acceptRanged(job) : true;
    }
    mRun.receivedBytes -= range.done + lastProgress;
    if (ranged.abandoned())
        return false;
    if (!writtenOk) {
        const int error = pieces.error();
        LOG_PRINT(LOG_ERROR, "file write fail %s: %s", job.fileName.c_str(), os::errorWithText(error).c_str());
        if (error == ENOSPC) {
            failOnce(
                DownloadErrorInfo(UpdateStateDownloadError).setFileName(job.fileName).setDetail(ErrorDetail::DiskFull));
            return false;
        }
        return retryJob(job, false);
    }
    if (whole) {
        fetchWholeInstead(job);
        return false;
    }
    if (mbStopped.load())
        return false;
    if (refused || (answer.error == http::ErrorCode::OK && answer.status != 206)) {
        LOG_PRINT(LOG_ERROR, "unexpected answer to a range: status %d, content-range \"%s\", url: %s",
                  static_cast<int>(session.answerStatus()), session.answerHeader("content-range").c_str(),
                  job.strRemoteUrl.c_str());
        return answeredOtherwise(job, session.answerStatus(), from);
    }
    LOG_PRINT(LOG_ERROR, "range %d of %s: Download Error = %d, %lld of %lld bytes kept", job.range,
              job.fileName.c_str(), static_cast<int>(answer.error), static_cast<long long>(written),
              static_cast<long long>(rest));
    if (failedForGood(job, answer))
        return false;
    // As for a whole file: what arrived stays for the next attempt, which
    // counts as progress unless the transfer stayed below the speed floor.
    const bool tooSlow = answer.error == http::ErrorCode::OPERATION_TIMEDOUT;
    return retryJob(job, written > 0 && !tooSlow, true);
}

void DownloadService::fetchWholeInstead(const DownloadFile& job)
{
    std::int64_t counted = 0;
    if (!job.ranged->abandon(counted))
        return;
    LOG_PRINT(LOG_WARN, "Range ignored, %s is fetched in one transfer", job.fileName.c_str());
    mRun.receivedBytes -= counted;
    DownloadFile whole = job;
    whole.ranged.reset();
    whole.range = -1;
    whole.wholeOnly = true;
    whole.failedAttempts = 0;
    whole.wrongAnswerFrom = -1;
    enqueueDownloadJob(false, whole);
}

bool DownloadService::acceptRanged(const DownloadFile& job)
{
    RangedFile& ranged = *job.ranged;
    const std::int64_t size = ranged.size();
    const std::optional<std::uint32_t> streamed = ranged.wholeCrc();
    DownloadFile part = job;
    part.fileName = RangedFile::partPath(job.fileName);
    const QFileInfo info(QString::fromStdString(part.fileName));
    // A range resumed from an earlier process has bytes no CRC here covers:
    // the file is read again.
    const bool crcOk = info.isFile() && info.size() == size
        && (streamed ? *streamed == crc32OfInfValue(job.entry.agFileCrc) : part.checkCRC());
    // Good or not, the ranges are over: the file takes its name, or is deleted.
    if (const int error = ranged.finish(crcOk)) {
        LOG_PRINT(LOG_ERROR, "%s cannot take its name: %s", part.fileName.c_str(), os::errorWithText(error).c_str());
        mRun.receivedBytes -= size;
        DownloadFile again = job;
        again.ranged.reset();
        again.range = -1;
        requeueJob(again, false);
        return false;
    }
    LOG_PRINT(LOG_INFO, "size_mb: %lf, Downloaded File = [%s] in %d ranges", static_cast<double>(size) / 1048576.0,
              job.fileName.c_str(), ranged.count());
    return acceptPlainFile(job, crcOk, size);
}
