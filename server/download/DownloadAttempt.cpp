// One attempt of one download job, in four steps: the probe (HEAD) learns
// the length, the partial file is opened where an earlier attempt left it,
// the missing rest is transferred, and the finished file is accepted and
// handed on by its kind. A step that ends the attempt has already requeued
// the job or ended the run.
#include "server/download/DownloadService.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStorageInfo>
#include <QUrl>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <memory>
#include <optional>

#include "events/ErrorDetail.h"
#include "foundation/Log.h"
#include "events/HDownloadState.h"
#include "os/Files.h"
#include "server/download/PieceWriter.h"
#include "server/download/VolumeSetCheck.h"
#include "server/http/HttpClient.h"
#include "server/http/TransferFault.h"
#include "server/inf/INFFileData.h"
#include "server/inf/PackagePath.h"

namespace {

// The digits (and "-") of a header value as a number; false when there are
// none, or the value is negative or does not fit.
bool readLength(const std::string& value, std::int64_t& out)
{
    std::string digits;
    for (char c : value)
        if ((c >= '0' && c <= '9') || c == '-')
            digits += c;
    const auto result = std::from_chars(digits.data(), digits.data() + digits.size(), out);
    return !digits.empty() && result.ec == std::errc() && result.ptr == digits.data() + digits.size() && out >= 0;
}

// "bytes FIRST-LAST/TOTAL" names the part that starts at `first` of a file of `total` bytes.
bool contentRangeMatches(const std::string& value, std::int64_t first, std::int64_t total)
{
    const std::string expected = "bytes " + std::to_string(first) + "-" + std::to_string(total - 1) + "/"
        + std::to_string(total);
    return value == expected;
}

// What makes an address one no transfer can use, found before any is
// tried: a scheme other than https and http, or no host.
std::optional<ErrorDetail> addressFault(const std::string& url)
{
    const QUrl address(QString::fromStdString(url), QUrl::StrictMode);
    const QString scheme = address.scheme().toLower();
    if (!address.isValid() || (scheme != "https" && scheme != "http") || address.host().isEmpty())
        return ErrorDetail::BadUrl;
    return std::nullopt;
}

bool isPlainHttpUrl(const std::string& url) { return QUrl(QString::fromStdString(url)).scheme().toLower() == "http"; }

// A failure that every retry would meet again, as the transfer's fault
// names it: the server's certificate (or the trust set itself) failed
// verification, or the server answered in a way no retry mends (a
// redirect loop, a refused redirect from https to http, a head the client
// cannot take, an answer past its cap), or the address cannot be used.
// A wrong status and an empty answer are left to the caller, which reads
// them.
std::optional<ErrorDetail> finalFailure(const http::Response& answer, const std::string& url)
{
    switch (http::classifyFailure(answer)) {
    case http::TransferFault::Certificate:
        return ErrorDetail::Certificate;
    case http::TransferFault::ServerFault:
        break;
    default:
        return std::nullopt;
    }
    switch (answer.error) {
    case http::ErrorCode::OK:
    case http::ErrorCode::EMPTY_RESPONSE:
        return std::nullopt;
    case http::ErrorCode::UNSUPPORTED_PROTOCOL:
        if (answer.redirectCount > 0 || (!answer.effectiveUrl.empty() && answer.effectiveUrl != url))
            return ErrorDetail::Redirect;
        return isPlainHttpUrl(url) ? ErrorDetail::PlainHttp : ErrorDetail::BadUrl;
    case http::ErrorCode::INVALID_URL_FORMAT:
        return ErrorDetail::BadUrl;
    default:
        return ErrorDetail::ServerFault;
    }
}

bool isLastVolume(const DownloadFile& job) { return job.partNumber > 0 && job.partNumber == job.entry.agNumSpan; }

// Whether `length` bytes on disk can be this job's volume as far as that
// volume shows by itself: the first begins as a zip archive, the last
// (once `whole`, of its full length) ends with the end record of a set of
// this many volumes. Other files and volumes pass; `reason` says what did
// not fit.
bool volumeFitsAlone(const DownloadFile& job, const std::string& path, bool whole, std::string& reason)
{
    if (job.partNumber == 1 && !volumeset::firstVolumeFits(path)) {
        reason = "it does not begin as a zip archive";
        return false;
    }
    if (whole && isLastVolume(job))
        return volumeset::lastVolumeFits(path, job.entry.agNumSpan, reason);
    return true;
}

// Whether the disk that holds `path` (or would: its nearest existing
// folder) has no room left for a file, not even its first blocks.
bool noRoomLeft(const QString& path)
{
    QString existing = QFileInfo(path).absolutePath();
    while (!existing.isEmpty() && !QFileInfo::exists(existing) && existing != QFileInfo(existing).path())
        existing = QFileInfo(existing).path();
    const QStorageInfo disk(existing);
    return disk.isValid() && disk.bytesAvailable() < 64 * 1024;
}

void removeQuietly(const std::string& path)
{
    if (QFileInfo(QString::fromStdString(path)).isFile())
        QFile::remove(QString::fromStdString(path));
}

// The server's validator of the version of the file an answer is of: its
// strong ETag, else its Last-Modified date; "" when it gives neither (a
// weak ETag cannot name the bytes of a range).
std::string validatorOf(const http::Response& answer)
{
    const std::string tag = answer.header("etag");
    if (!tag.empty() && tag.compare(0, 2, "W/") != 0)
        return tag;
    return answer.header("last-modified");
}

// The validator kept beside a file; "" when none is.
std::string keptValidator(const std::string& file)
{
    QFile kept(QString::fromStdString(packagepath::validatorPath(file)));
    if (!kept.open(QIODevice::ReadOnly))
        return std::string();
    // A validator is one header value, a line at most.
    return kept.read(1024).toStdString();
}

// Keeps `validator` beside the file whose bytes are now of the version it
// names; none kept when it is "".
void keepValidator(const std::string& file, const std::string& validator)
{
    const QString path = QString::fromStdString(packagepath::validatorPath(file));
    if (validator.empty()) {
        QFile::remove(path);
        return;
    }
    QSaveFile kept(path);
    if (!kept.open(QIODevice::WriteOnly) || kept.write(validator.data(), static_cast<qint64>(validator.size()))
            != static_cast<qint64>(validator.size()) || !kept.commit())
        QFile::remove(path); // the bytes then count as of no known version
}

} // namespace

// One GET into the partial file. The body is collected in memory and written
// in pieces of the buffer size, and only once the answer is known to be the
// part asked for: a 206 whose length is the missing rest, or (the server
// ignored the Range) the whole file, which then replaces the partial one.
// A piece is written (and added to the CRC-32 of what was written) while the
// next one arrives, so a file that arrives whole in one attempt is never
// read again for its check, and its check costs the transfer no time.
struct DownloadService::Attempt {
    QFile& file;
    std::int64_t expected = 0;
    std::int64_t have = 0;  // bytes kept from before; 0 once the whole file restarts
    std::int64_t lastProgress = 0;
    std::int64_t announced = -1;  // the answer's length, once known
    std::int64_t onDisk = 0;      // the file's length once every piece handed on is written
    bool firstProgress = true;
    bool restart = false;       // the answer is the whole file
    bool truncated = false;     // the old part was dropped for it
    bool refused = false;       // the answer is not the part asked for
    bool writeFailed = false;
    int writeError = 0; // the system's error number of the failed write
    PieceWriter pieces;

    // The file is unbuffered and appends: a piece goes straight to its
    // descriptor, through the one write loop of the system layer.
    Attempt(QFile& f, std::size_t pieceBytes)
        : file(f), onDisk(f.size()), pieces(pieceBytes, [this](const char* data, std::size_t size) {
              return os::writeAll(file.handle(), data, size);
          })
    {
    }

    std::int64_t limit() const { return restart ? expected : expected - have; }

    bool answerFits() const
    {
        if (announced < 0)
            return false;
        return announced == limit();
    }

    // Hands the filled piece on to be written; never beyond the expected length.
    bool flush()
    {
        if (pieces.empty())
            return true;
        if (!answerFits()) {
            refused = true;
            return false;
        }
        if (restart && !truncated) {
            if (!finish())
                return false;
            if (!file.resize(0)) {
                writeFailed = true;
                writeError = EIO;
                return false;
            }
            onDisk = 0;
            truncated = true;
        }
        const std::int64_t count = std::min<std::int64_t>(expected - onDisk, static_cast<std::int64_t>(pieces.size()));
        if (count <= 0) {
            pieces.clear();
            return true;
        }
        if (!pieces.submit(static_cast<std::size_t>(count))) {
            finish();
            return false;
        }
        onDisk += count;
        return true;
    }

    // Waits until every piece handed on is on disk; false when one failed.
    bool finish()
    {
        if (pieces.finish())
            return true;
        writeFailed = true;
        writeError = pieces.error();
        return false;
    }
};

bool DownloadService::requestDownloadAndSaveMapDatas(DownloadFile job)
{
    job.unanswered = false;
    if (job.ranged)
        return requestRange(job);
    http::Session session;
    std::int64_t expected = 0;
    bool rangesRefused = false;
    std::string validator;
    if (!probeJob(job, session, expected, rangesRefused, validator))
        return false;
    if (splitJob(job, expected, rangesRefused))
        return true;
    QFile file;
    std::int64_t have = 0;
    if (!openPartial(job, session, file, expected, validator, have))
        return false;
    // The CRC of the whole file when this attempt wrote all of it.
    std::optional<std::uint32_t> streamedCrc;
    if (have < expected && !transferRest(job, session, file, expected, have, streamedCrc))
        return false;
    return acceptJob(job, file, expected, have, streamedCrc);
}

bool DownloadService::retryJob(const DownloadFile& job, bool madeProgress, bool unanswered, ErrorDetail failure)
{
    setWorkerStalled(true);
    DownloadFile again = job;
    again.unanswered = unanswered;
    again.failure = failure;
    requeueJob(again, madeProgress);
    return false;
}

bool DownloadService::failedForGood(const DownloadFile& job, const http::Response& answer)
{
    const std::optional<ErrorDetail> failure = finalFailure(answer, job.strRemoteUrl);
    if (!failure)
        return false;
    LOG_PRINT(LOG_ERROR, "%s cannot be downloaded from %s (%s): %s", job.fileName.c_str(), job.strRemoteUrl.c_str(),
              errorDetailText(*failure), answer.errorMessage.c_str());
    failOnce(DownloadErrorInfo(UpdateStateDownloadError).setFileName(job.fileName).setDetail(*failure));
    return true;
}

bool DownloadService::probeJob(const DownloadFile& job, http::Session& session, std::int64_t& expected,
                               bool& rangesRefused, std::string& validator)
{
    if (const std::optional<ErrorDetail> fault = addressFault(job.strRemoteUrl)) {
        LOG_PRINT(LOG_ERROR, "no valid address for %s: \"%s\"", job.fileName.c_str(), job.strRemoteUrl.c_str());
        failOnce(DownloadErrorInfo(UpdateStateDownloadError).setFileName(job.fileName).setDetail(*fault));
        return false;
    }
    session.setUrl(job.strRemoteUrl);
    session.setMaxRedirects(10);
    session.setTimeoutMs(mTimings.headTimeoutMs);
    session.setProgressCallback([this](int64_t, int64_t, int64_t, int64_t) { return !mbStopped.load(); });
    const http::Response head = session.head();
    if (mbStopped.load())
        return false;

    // The announced length, from a 2xx answer only.
    const std::string lengthText = head.header("content-length");
    const bool sizesZero = job.entry.agZipSize == 0 && job.entry.agFileSize == 0;
    expected = 0;
    const bool headOk = head.isSuccess();
    const bool lengthOk = readLength(lengthText, expected);
    if (!headOk || (!lengthOk && !sizesZero)) {
        LOG_PRINT(LOG_ERROR, "header error: %d, status_code: %d, url: %s", static_cast<int>(head.error),
                  static_cast<int>(head.status), job.strRemoteUrl.c_str());
        if (failedForGood(job, head))
            return false;
        if (head.status == 404) {
            failOnce(
                DownloadErrorInfo(UpdateStateDownloadError).setFileName(job.fileName).setDetail(ErrorDetail::NotFound));
            return false;
        }
        return retryJob(job, false, head.status == 0);
    }
    if (!lengthOk)
        expected = 0;
    rangesRefused = head.header("accept-ranges") == "none";
    validator = validatorOf(head);
    // A length the description does not name: the server answers with
    // something else (an error page, another version of the file), which
    // is never fetched.
    if (!job.lengthIsDescribed(expected)) {
        if (job.partNumber > 0)
            LOG_PRINT(LOG_ERROR, "length %lld cannot be volume %d of %d (%lld bytes in all): %s",
                      static_cast<long long>(expected), job.partNumber, job.entry.agNumSpan,
                      static_cast<long long>(job.entry.agZipSize), job.strRemoteUrl.c_str());
        else
            LOG_PRINT(LOG_ERROR, "length %lld is not the %lld bytes the description names: %s",
                      static_cast<long long>(expected), static_cast<long long>(job.entry.agFileSize),
                      job.strRemoteUrl.c_str());
        return retryJob(job, false, false, ErrorDetail::ServerFault);
    }
    return true;
}

bool DownloadService::openPartial(const DownloadFile& job, http::Session& session, QFile& file,
                                  std::int64_t expected, const std::string& validator, std::int64_t& have)
{
    session.setLowSpeedLimit(mTimings.lowSpeedBytes, mTimings.lowSpeedSeconds);
    session.setTimeoutMs(0);
    session.setConnectTimeoutMs(mTimings.connectTimeoutMs);
    LOG_PRINT(LOG_INFO, " file_name: %s", job.fileName.c_str());
    const QString path = QString::fromStdString(job.fileName);
    QDir().mkpath(QFileInfo(path).absolutePath());
    file.setFileName(path);
    if (QFileInfo(path).isDir() || !file.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Unbuffered)) {
        LOG_PRINT(LOG_ERROR, "file open fail %s", job.fileName.c_str());
        LOG_PRINT(LOG_ERROR, "open fail url: %s, file: %s", job.strRemoteUrl.c_str(), job.fileName.c_str());
        removeQuietly(job.fileName);
        if (noRoomLeft(path)) {
            // A full disk does not get better by retrying.
            failOnce(
                DownloadErrorInfo(UpdateStateDownloadError).setFileName(job.fileName).setDetail(ErrorDetail::DiskFull));
            return false;
        }
        requeueJob(job, false);
        return false;
    }

    // Resume where the file ends, unless what is there cannot be this
    // volume: the start of the first, or the whole of the last.
    std::string misfit;
    const bool whole = file.size() == expected && expected > 0;
    if ((whole || (job.partNumber == 1 && file.size() >= 4)) && !volumeFitsAlone(job, job.fileName, whole, misfit)) {
        LOG_PRINT(LOG_ERROR, "%s is not volume %d of its set (%s): downloaded again", job.fileName.c_str(),
                  job.partNumber, misfit.c_str());
        file.resize(0);
    }
    // Only bytes of the version the server has now go on.
    const std::string kept = file.size() > 0 ? keptValidator(job.fileName) : std::string();
    if (file.size() > 0 && !job.bytesOnDiskContinue(kept, validator)) {
        LOG_PRINT(LOG_WARN, "%s holds bytes of another version than the server's (%s, now %s): downloaded again",
                  job.fileName.c_str(), kept.empty() ? "none known" : kept.c_str(),
                  validator.empty() ? "none given" : validator.c_str());
        file.resize(0);
    }
    if (file.size() == 0)
        keepValidator(job.fileName, validator);
    have = file.size();
    if (have > 0) {
        LOG_PRINT(LOG_INFO, "continue to download, name: %s, url: %s, bytes: %llu, receivedBytes: %llu, remainingBytes: %llu",
                  job.fileName.c_str(), job.strRemoteUrl.c_str(), static_cast<unsigned long long>(expected),
                  static_cast<unsigned long long>(have), static_cast<unsigned long long>(expected - have));
        mRun.receivedBytes += have;
    }
    session.addHeader("Range", "bytes=" + std::to_string(have) + "-");
    // Should the file change after the probe, the server sends it whole.
    if (have > 0 && !kept.empty())
        session.addHeader("If-Range", kept);
    if (have > expected) {
        LOG_PRINT(LOG_ERROR, "Exceed the expected: fileLength: %llu, expected: %llu, url: %s, name: %s",
                  static_cast<unsigned long long>(have), static_cast<unsigned long long>(expected),
                  job.strRemoteUrl.c_str(), job.fileName.c_str());
        mRun.receivedBytes -= have;
        file.close();
        removeQuietly(job.fileName);
        requeueJob(job, false);
        return false;
    }
    return true;
}

bool DownloadService::transferRest(const DownloadFile& job, http::Session& session, QFile& file,
                                   std::int64_t expected, std::int64_t have,
                                   std::optional<std::uint32_t>& streamedCrc)
{
    mbCalculating = false;
    // Two pieces, their size the run's share of the buffer budget: one
    // arrives while the other is written.
    Attempt attempt(file, mTransferBuffers.pieceBytes);
    attempt.expected = expected;
    attempt.have = have;
    const http::Response answer = fetchRest(job, session, attempt);
    const bool answerOk = keepOnlyThePartAskedFor(answer, attempt);
    // What the progress reports counted for the file, kept bytes included.
    const std::int64_t counted = (attempt.restart ? 0 : have) + attempt.lastProgress;

    if (attempt.writeFailed) {
        mRun.receivedBytes -= counted;
        return failedWrite(job, file, attempt.writeError);
    }
    if (!answerOk && answer.status != 0) {
        mRun.receivedBytes -= counted;
        LOG_PRINT(LOG_ERROR, "unexpected answer: status %d, content-range \"%s\", url: %s",
                  static_cast<int>(answer.status), answer.header("content-range").c_str(), job.strRemoteUrl.c_str());
        file.close();
        return answeredOtherwise(job, answer.status, have);
    }
    if (attempt.refused) {
        // The server announced a length that is not the part asked for,
        // whether the transfer was ended for it or the answer was whole.
        mRun.receivedBytes -= counted;
        LOG_PRINT(LOG_ERROR, "answer of %lld bytes is not the %lld asked for: %s",
                  static_cast<long long>(attempt.announced), static_cast<long long>(attempt.limit()),
                  job.strRemoteUrl.c_str());
        file.close();
        return serverAnsweredWrongly(job, have);
    }
    if (answer.error != http::ErrorCode::OK) {
        // Keep what arrived; count only what is on disk.
        const std::int64_t onDisk = file.size();
        mRun.receivedBytes -= counted;
        LOG_PRINT(LOG_DEBUG, "received_byte %llu pointer %llu fileLength %llu nBeforeReceiveSized %llu + %llu",
                  static_cast<unsigned long long>(attempt.lastProgress), static_cast<unsigned long long>(onDisk),
                  static_cast<unsigned long long>(onDisk), static_cast<unsigned long long>(have),
                  static_cast<unsigned long long>(onDisk - have));
        file.close();
        return transferBroke(job, answer, onDisk > have);
    }
    if (attempt.restart)
        keepValidator(job.fileName, validatorOf(answer));
    if (have == 0 || attempt.restart)
        streamedCrc = attempt.pieces.crc();
    return true;
}

http::Response DownloadService::fetchRest(const DownloadFile& job, http::Session& session, Attempt& attempt)
{
    const std::int64_t expected = attempt.expected;
    // The answer's length, from whichever callback sees it first.
    auto noteAnswer = [&](std::int64_t total) {
        if (attempt.announced >= 0 || total <= 0)
            return;
        attempt.announced = total;
        // Only a 200 is the whole file; a 206 of the whole length is
        // a part that does not match and leaves the file as it is.
        if (attempt.have > 0 && total == expected && session.answerStatus() == 200) {
            // The server sends the whole file: it replaces the partial one.
            LOG_PRINT(LOG_WARN, "Range ignored, the download restarts: %s", job.fileName.c_str());
            mRun.receivedBytes -= attempt.have;
            attempt.restart = true;
        }
    };
    session.setProgressCallback([&](int64_t total, int64_t now, int64_t, int64_t) {
        noteAnswer(total);
        if (now > attempt.lastProgress) {
            if (attempt.firstProgress) {
                attempt.firstProgress = false;
                setWorkerStalled(false);
            }
            const std::int64_t delta = now - attempt.lastProgress;
            if (delta < 100)
                LOG_PRINT(LOG_DEBUG, " low download speed = %lld", static_cast<long long>(delta));
            mRun.mIntervalBytes += delta;
            mRun.mTransferredBytes += delta;
            mRun.receivedBytes += delta;
            attempt.lastProgress = now;
        }
        if (now > attempt.limit()) {
            LOG_PRINT(LOG_ERROR, "OverDownload: downloaded: %llu, expected: %llu, url: %s, name: %s",
                      static_cast<unsigned long long>(now), static_cast<unsigned long long>(expected),
                      job.strRemoteUrl.c_str(), job.fileName.c_str());
            return false;
        }
        return !mbStopped.load();
    });
    // Fewer, larger reads; a full piece is handed on at once.
    session.setReceiveBufferBytes(static_cast<long>(mTransferBuffers.receiveBytes));
    session.setWriteCallback([&](const char* data, size_t size) {
        // A piece may fill before the first progress report.
        noteAnswer(session.answerLength());
        while (size > 0) {
            const std::size_t taken = attempt.pieces.append(data, size);
            data += taken;
            size -= taken;
            if (attempt.pieces.room() == 0 && !attempt.flush())
                return false;
        }
        return true;
    });
    return session.get();
}

bool DownloadService::keepOnlyThePartAskedFor(const http::Response& answer, Attempt& attempt)
{
    const std::int64_t base = attempt.restart ? 0 : attempt.have;
    const bool partOk = answer.status == 206
        && contentRangeMatches(answer.header("content-range"), base, attempt.expected);
    const bool wholeOk = answer.status == 200 && (attempt.have == 0 || attempt.restart);
    const bool answerOk = partOk || wholeOk;
    if (answerOk && !attempt.writeFailed) {
        if (attempt.announced < 0)
            attempt.announced = attempt.limit(); // an answer without a length
        attempt.flush();
    } else {
        attempt.pieces.clear();
    }
    attempt.finish();
    if (!answerOk && attempt.file.size() > base)
        attempt.file.resize(base);
    return answerOk;
}

bool DownloadService::failedWrite(const DownloadFile& job, QFile& file, int error)
{
    LOG_PRINT(LOG_ERROR, "file write fail %s: %s", job.fileName.c_str(), os::errorWithText(error).c_str());
    file.close();
    if (error == ENOSPC) {
        // A full disk does not get better by deleting and retrying.
        failOnce(
            DownloadErrorInfo(UpdateStateDownloadError).setFileName(job.fileName).setDetail(ErrorDetail::DiskFull));
        return false;
    }
    removeQuietly(job.fileName);
    requeueJob(job, false);
    return false;
}

bool DownloadService::answeredOtherwise(const DownloadFile& job, long status, std::int64_t from)
{
    if (status == 404) {
        failOnce(
            DownloadErrorInfo(UpdateStateDownloadError).setFileName(job.fileName).setDetail(ErrorDetail::NotFound));
        return false;
    }
    // A success that is not the part asked for is the server's fault.
    if (status >= 200 && status < 300)
        return serverAnsweredWrongly(job, from);
    return retryJob(job, false, false, ErrorDetail::Retry);
}

bool DownloadService::serverAnsweredWrongly(const DownloadFile& job, std::int64_t from)
{
    if (job.wrongAnswerFrom == from) {
        LOG_PRINT(LOG_ERROR, "the server answered wrongly again for the bytes from %lld of %s: %s",
                  static_cast<long long>(from), job.fileName.c_str(), job.strRemoteUrl.c_str());
        failOnce(
            DownloadErrorInfo(UpdateStateDownloadError).setFileName(job.fileName).setDetail(ErrorDetail::ServerFault));
        return false;
    }
    DownloadFile again = job;
    again.wrongAnswerFrom = from;
    return retryJob(again, false, false, ErrorDetail::ServerFault);
}

bool DownloadService::transferBroke(const DownloadFile& job, const http::Response& answer, bool gained)
{
    if (answer.error == http::ErrorCode::REQUEST_CANCELLED)
        return false;
    LOG_PRINT(LOG_ERROR, "Download Error = %d", static_cast<int>(answer.error));
    LOG_PRINT(LOG_ERROR, "error downloadFile = %s", job.fileName.c_str());
    LOG_PRINT(LOG_ERROR, "error download url = %s, name = %s", job.strRemoteUrl.c_str(), job.fileName.c_str());
    LOG_PRINT(LOG_ERROR, "Download Error = %d, redirect_count = %d", static_cast<int>(answer.error),
              static_cast<int>(answer.redirectCount));
    if (failedForGood(job, answer))
        return false;
    if (answer.error == http::ErrorCode::EMPTY_RESPONSE) {
        failOnce(
            DownloadErrorInfo(UpdateStateDownloadError).setFileName(job.fileName).setDetail(ErrorDetail::NotFound));
        return false;
    }
    // A transfer that stayed below the speed floor for the floor's time
    // is a failed attempt whatever it brought: a host that sends a byte
    // now and then must not hold the download for ever. What arrived
    // stays for the next attempt.
    const bool tooSlow = answer.error == http::ErrorCode::OPERATION_TIMEDOUT;
    return retryJob(job, gained && !tooSlow, true);
}

bool DownloadService::acceptJob(const DownloadFile& job, QFile& file, std::int64_t expected, std::int64_t have,
                                const std::optional<std::uint32_t>& streamedCrc)
{
    // The file must have exactly the announced length.
    const std::int64_t real = file.size();
    const bool good = file.error() == QFileDevice::NoError;
    std::string misfit;
    if (good && real == expected && real > 0 && !volumeFitsAlone(job, job.fileName, true, misfit)) {
        LOG_PRINT(LOG_ERROR, "%s is not volume %d of its set (%s): downloaded again", job.fileName.c_str(),
                  job.partNumber, misfit.c_str());
        mRun.receivedBytes -= real;
        file.close();
        removeQuietly(job.fileName);
        return retryJob(job, false);
    }
    if (!good || real != expected) {
        LOG_PRINT(LOG_ERROR, "Download File Size Error: good: %d, calculated: %llu, real: %llu, expected: %llu, strRemoteUrl = "
                  "%s, name = %s",
                  good ? 1 : 0, static_cast<unsigned long long>(real), static_cast<unsigned long long>(real),
                  static_cast<unsigned long long>(expected), job.strRemoteUrl.c_str(), job.fileName.c_str());
        mRun.receivedBytes -= real;
        file.close();
        if (!good || real > expected)
            removeQuietly(job.fileName);
        requeueJob(job, real > have);
        return false;
    }
    LOG_PRINT(LOG_INFO, "size_mb: %lf, Downloaded File = [%s]", static_cast<double>(expected) / 1048576.0,
              job.fileName.c_str());
    file.close();

    // Accepted; what follows depends on the kind of file.
    if (job.entry.agNumSpan > 0) {
        if (job.partNumber == job.entry.agNumSpan) {
            LOG_PRINT(LOG_INFO, " Find .ZIP File [%s]", job.fileName.c_str());
            const std::string zip = job.fileName;
            postInner([this, zip] { requestDownloadUnzipCheck(zip, false); });
        }
        return true;
    }
    if (job.entry.agNumSpan < 0) {
        LOG_PRINT(LOG_ERROR, "numSpan < 0, strRemoteUrl: %s file_name: %s", job.strRemoteUrl.c_str(),
                  job.fileName.c_str());
        removeQuietly(job.fileName);
        failOnce(DownloadErrorInfo(UpdateStateDownloadNumSpanError));
        return false;
    }
    // A file resumed from bytes of an earlier run is read whole for its check.
    const bool crcOk = streamedCrc ? *streamedCrc == crc32OfInfValue(job.entry.agFileCrc) : job.checkCRC();
    return acceptPlainFile(job, crcOk, real);
}

bool DownloadService::acceptPlainFile(const DownloadFile& job, bool crcOk, std::int64_t size)
{
    // Whole and checked, or gone: its validator is of no more use.
    keepValidator(job.fileName, std::string());
    if (!crcOk) {
        LOG_PRINT(LOG_ERROR, "Download File CRC Error: strRemoteUrl = %s, file_name = %s",
                  job.strRemoteUrl.c_str(), job.fileName.c_str());
        removeQuietly(job.fileName);
        mRun.receivedBytes -= size;
        failOnce(
            DownloadErrorInfo(UpdateStateDownloadFileSizeError).setFileName(job.fileName).setDetail(ErrorDetail::FileSize));
        return false;
    }
    const std::string savePath = getDownloadSavePath();
    const PackageSnapshotPtr package = runPackage();
    for (const PackageSnapshot::Description& inf : package->descriptions()) {
        if (job.entry.index >= inf->getEntryCount())
            continue;
        if (inf->getAgFileName(job.entry.index) != job.entry.agFileName)
            continue;
        inf->setVerFileVectorFlag(savePath, inf->getVerFileDestination(job.entry.index), job.entry.agFileName, '1');
        break;
    }
    if (selectedDiskIndex() >= 1)
        requestCopyFile(job.fileName);
    return true;
}

