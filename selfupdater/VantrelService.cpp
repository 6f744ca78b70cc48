#include "selfupdater/VantrelService.h"

#include "foundation/Log.h"
#include "foundation/fileutils/FileUtils.h"
#include "foundation/fileutils/ProcessUtils.h"
#include "selfupdater/PackageCheck.h"
#include "os/Files.h"
#include "platform/selfupdate/RefusedRelease.h"
#include "platform/selfupdate/VantrelNames.h"
#include "server/http/FileDownload.h"
#include "server/selfupdate/LiveUpdateService.h"
#include "server/selfupdate/VersionCheck.h"

#include <QCoreApplication>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <exception>
#include <list>

namespace vantrel::service {

namespace {

// A server that stops sending must not hold the update for ever.
constexpr long kConnectTimeoutMs = 10000;
// Slower than kStallBytesPerSecond for kStallSeconds is a stall: a trickle
// of a few bytes a second would hold the update for days.
constexpr long kStallSeconds = 30;
constexpr long kStallBytesPerSecond = 1024;
// How long a new Orvando has to show its main window. A sound start takes
// a few seconds even on a slow machine with a cold disk; one that has not
// shown itself by then is not counted as running, whatever it does.
constexpr int kStartWindowMs = 60000;
// How long it must then run on. What the main window sets off first (the
// managers' first requests, with their 10 s connection limit, the first
// page's web view) has run by then: a program that dies of it ends within
// this time, not in the user's hands a day later.
constexpr int kSettleMs = 15000;
// How long the new Vantrel has to show that it starts (it ends at once
// when started without Orvando's arguments).
constexpr int kVantrelCheckMs = 30000;
// How long a refused new Orvando has to end before it is killed.
constexpr int kEndLimitMs = 15000;

// libcurl's reads for the package: large ones, so that the file takes few
// writes.
constexpr long kReceiveBufferBytes = 256 * 1024;

// The package's download. Its body goes to a part file beside `path` and
// into the digest as it arrives, so the package is never read a second
// time; the part file takes the final name only once the whole answer
// arrived with a 2xx status. It is not flushed to the disk: it serves this
// run alone, is checked by its size and digest before anything is
// installed from it, and the unpack checks each entry's CRC as it reads it.
http::FileResult fetchPackage(http::Session& session, const std::string& path, http::Response& response,
                              std::string& fileError, std::uint64_t& size, std::string& digest)
{
    const std::string part = path + ".part";
    vantrel::Sha1Digest sha1;
    size = 0;
    http::FileResult result = http::getToPartFile(session, part, response, fileError,
                                                  [&sha1, &size](const char* data, std::size_t length) {
                                                      sha1.add(data, length);
                                                      size += length;
                                                  });
    if (result == http::FileResult::Saved && std::rename(part.c_str(), path.c_str()) != 0) {
        fileError = os::errorText(errno);
        std::remove(part.c_str());
        result = http::FileResult::CannotWrite;
    }
    if (result != http::FileResult::Saved)
        return result;
    digest = sha1.hex();
    return result;
}

std::string installPathOf(const std::string& applicationDir)
{
    std::string install;
    if (LiveUpdateService::installPathFromApplicationDir(applicationDir, install))
        LOG_PRINT(LOG_INFO, "mInstallPath: %s", install.c_str());
    else
        LOG_PRINT(LOG_ERROR, "invalid application directory path: %s",
                 applicationDir.c_str());
    return install;
}

std::string applicationFolder(const std::string& given)
{
    return given.empty() ? QCoreApplication::applicationDirPath().toStdString() : given;
}

} // namespace

VantrelService& VantrelService::getInstance()
{
    static VantrelService instance;
    return instance;
}

VantrelService::VantrelService(const std::string& applicationDir)
    : mInstallPath(installPathOf(applicationFolder(applicationDir)))
    , mScript(std::make_unique<VantrelScript>())
    , mStage(mInstallPath)
{
}

VantrelService::~VantrelService()
{
    joinThreads();
    LOG_PRINT(LOG_INFO, "the service ends");
}

void VantrelService::report(int state, double progress)
{
    if (mListener)
        mListener->reportState(state, progress);
}

void VantrelService::initialize()
{
    const std::string path = getDownloadDirectory() + "/" + kPackageInfoFileName;
    LOG_PRINT(LOG_INFO, "Load packageInfo.xml to mScript: %s", path.c_str());
    if (getDownloadDirectory().empty() || !mScript->parseInfoXml(path))
        LOG_PRINT(LOG_ERROR, "Unable to load script %s", path.c_str());
}

bool VantrelService::findScriptPackageFromXml()
{
    mScriptPackage = ScriptPackage();
    for (const ScriptPackage& p : mScript->packages()) {
        if (p.platform != kPlatformName)
            continue;
        mScriptPackage = p;
        LOG_PRINT(LOG_INFO, "found script package info");
        LOG_PRINT(LOG_INFO, "  name: %s", p.name.c_str());
        LOG_PRINT(LOG_INFO, "  sha1: %s", p.sha1.c_str());
        LOG_PRINT(LOG_INFO, "  host: %s", p.host.c_str());
        LOG_PRINT(LOG_INFO, "  source: %s", p.source.c_str());
        LOG_PRINT(LOG_INFO, "  platform: %s", p.platform.c_str());
        LOG_PRINT(LOG_INFO, "  size: %d", p.size);
        return true;
    }
    LOG_PRINT(LOG_ERROR, "not found platform information from packageInfo.xml");
    return false;
}

bool VantrelService::findScriptFileFromXml()
{
    mScriptFile = ScriptFile();
    for (const ScriptFile& f : mScript->files()) {
        if (f.platform != kPlatformName)
            continue;
        mScriptFile = f;
        LOG_PRINT(LOG_INFO, "found script file info");
        LOG_PRINT(LOG_INFO, "  name: %s", f.name.c_str());
        LOG_PRINT(LOG_INFO, "  package: %s", f.package.c_str());
        LOG_PRINT(LOG_INFO, "  linkTarget: %s", f.linkTarget.c_str());
        LOG_PRINT(LOG_INFO, "  platform: %s", f.platform.c_str());
        LOG_PRINT(LOG_INFO, "  exec: %s", f.exec.c_str());
        LOG_PRINT(LOG_INFO, "  permissions: %d", f.permissions);
        LOG_PRINT(LOG_INFO, "  isMainBinary: %d", f.isMainBinary ? 1 : 0);
        return true;
    }
    LOG_PRINT(LOG_ERROR, "not found platform information from packageInfo.xml");
    return false;
}

std::string VantrelService::getDownloadDirectory() const
{
    return downloadFolder();
}

std::string VantrelService::getDownloadUrl() const
{
    return mScriptPackage.host + mScriptPackage.source;
}

std::string VantrelService::getReleaseVersion()
{
    const ScriptRelease release = mScript->getRelease();
    mReleaseVersion = release.version;
    mReleaseDate = release.date;
    return mReleaseVersion;
}

std::string VantrelService::downloadFilePath() const
{
    std::string source = FileUtils::normalizePath(mScriptPackage.source);
    const size_t query = source.find_first_of("?#");
    if (query != std::string::npos)
        source.erase(query);
    const std::string name = FileUtils::getFileName(source.c_str());
    if (!StagedInstall::isBareFileName(name) || name == kPackageInfoFileName)
        return std::string();
    return getDownloadDirectory() + "/" + name;
}

void VantrelService::joinThreads()
{
    if (mDownloadThread.joinable() && mDownloadThread.get_id() != std::this_thread::get_id())
        mDownloadThread.join();
    if (mInstallThread.joinable() && mInstallThread.get_id() != std::this_thread::get_id())
        mInstallThread.join();
}

void VantrelService::runDownloadThread()
{
    joinThreads();
    mDownloadThread = std::thread([this] { downloadBody(); });
}

void VantrelService::runInstallThread()
{
    if (mInstallThread.joinable())
        mInstallThread.join();
    mInstallThread = std::thread([this] { installBody(); });
}

void VantrelService::runRestartThread()
{
    if (mInstallThread.joinable())
        mInstallThread.join();
    mInstallThread = std::thread([this] {
        mRestarted = restartOrvando();
        report(StateFinish, 100.0);
    });
}

double VantrelService::percentOf(int64_t total, int64_t now)
{
    if (total <= 0 || now <= 0)
        return 0.0;
    return static_cast<double>(std::min(now, total)) / static_cast<double>(total) * 100.0;
}

bool VantrelService::onProgress(int64_t total, int64_t now)
{
    // Never more than the description says the package holds.
    if (now > static_cast<int64_t>(mScriptPackage.size)) {
        mOversize = true;
        return false;
    }
    const double percentage = percentOf(total, now);
    if (percentage - mLastProgress >= 1.0) {
        mLastProgress = percentage;
        report(StateDownloading, percentage);
    }
    return !mCancel;
}

void VantrelService::downloadBody()
{
    mLastProgress = 0.0;
    const std::string url = getDownloadUrl();
    const std::string path = downloadFilePath();
    if (path.empty()) {
        LOG_PRINT(LOG_ERROR, "no usable file name in the source: %s", mScriptPackage.source.c_str());
        report(StateFailRetry, 0.0);
        return;
    }
    LOG_PRINT(LOG_INFO, "download: %s -> %s", url.c_str(), path.c_str());
    // A package that cannot fit is not fetched: a full disk is said as such.
    std::uint64_t available = 0;
    if (os::availableBytes(getDownloadDirectory(), available) == 0) {
        if (mScriptPackage.size > 0 && available < static_cast<std::uint64_t>(mScriptPackage.size)) {
            LOG_PRINT(LOG_ERROR, "no space for the package: %llu bytes free in %s, it needs %d",
                      static_cast<unsigned long long>(available),
                      getDownloadDirectory().c_str(), mScriptPackage.size);
            report(StateFailRetry, 0.0);
            return;
        }
    }

    http::Session session;
    session.setUrl(url);
    session.setConnectTimeoutMs(kConnectTimeoutMs);
    session.setLowSpeedLimit(kStallBytesPerSecond, kStallSeconds);
    session.setReceiveBufferBytes(kReceiveBufferBytes);
    mOversize = false;
    session.setProgressCallback(
        [this](int64_t total, int64_t now, int64_t, int64_t) { return onProgress(total, now); });
    http::Response response;
    std::string fileError;
    std::uint64_t size = 0;
    std::string digest;
    const http::FileResult result = fetchPackage(session, path, response, fileError, size, digest);
    switch (result) {
    case http::FileResult::TransferFailed:
        if (mOversize) {
            LOG_PRINT(LOG_ERROR, "the package is larger than its description (%d bytes): download stopped",
                      mScriptPackage.size);
            report(StateFailRetry, 0.0);
            return;
        }
        LOG_PRINT(LOG_ERROR, "download network error: %s", response.errorMessage.c_str());
        report(StateNoNetwork, mLastProgress);
        return;
    case http::FileResult::Refused:
        LOG_PRINT(LOG_ERROR, "download refused: status %ld", response.status);
        // A missing package is "no update file"; any other answer a failed transfer.
        report(response.status == 404 ? StateNoUpdateFile : StateNoNetwork, mLastProgress);
        return;
    case http::FileResult::CannotWrite:
        // The file's own text can be "Unknown error" when the disk filled.
        LOG_PRINT(LOG_ERROR, "cannot write %s: %s (%s)", path.c_str(), fileError.c_str(),
                  os::availableBytes(getDownloadDirectory(), available) == 0 && available == 0
                      ? "the disk is full"
                      : "the disk has space");
        report(StateFailRetry, 0.0);
        return;
    case http::FileResult::Saved:
        break;
    }
    const vantrel::PackageVerdict verdict =
        vantrel::checkPackageDigest(size, digest, mScriptPackage.size, mScriptPackage.sha1);
    if (verdict != vantrel::PackageVerdict::Good) {
        LOG_PRINT(LOG_ERROR, "package refused: %s: %s", vantrel::packageVerdictText(verdict), path.c_str());
        std::remove(path.c_str());
        report(StateFailRetry, 0.0);
        return;
    }
    LOG_PRINT(LOG_INFO, "download success: %s", path.c_str());
    report(StateDownloaded, 100.0);
}

void VantrelService::installBody()
{
    const std::string path = downloadFilePath();
    LOG_PRINT(LOG_INFO, "downloadFilePath: %s", path.c_str());
    LOG_PRINT(LOG_INFO, "unzipDirPath: %s", mInstallPath.c_str());
    LOG_PRINT(LOG_INFO, "orvandoFilePath: %s",
             (mInstallPath + "/" + kProgramFolderName + "/" + mScriptFile.exec).c_str());
    bool missing = false;
    for (const std::string& p : {path, mInstallPath}) {
        if (p.empty() || !FileUtils::exists(p.c_str())) {
            LOG_PRINT(LOG_ERROR, "%s is not exist", p.c_str());
            missing = true;
        }
    }
    if (missing) {
        report(StateFailRetry, 0.0);
        return;
    }
    std::string error;
    bool staged = false;
    if (!mScriptFile.package.empty()) {
        LOG_PRINT(LOG_INFO, "startUnZip: %s -> %s", path.c_str(), mStage.stagedFolder().c_str());
        staged = mStage.stageZip(path, mScriptFile.exec, mScriptFile.permissions, error);
        if (staged)
            LOG_PRINT(LOG_INFO, "startUnZip success: %s", path.c_str());
        else
            LOG_PRINT(LOG_ERROR, "startUnZip fail: %s: %s", path.c_str(), error.c_str());
    } else {
        LOG_PRINT(LOG_INFO, "copyFile: %s -> %s", path.c_str(), mScriptFile.exec.c_str());
        staged = mStage.stageFile(path, mScriptFile.exec, mScriptFile.permissions, error);
        if (!staged)
            LOG_PRINT(LOG_ERROR, "copyFile fail: %s", error.c_str());
    }
    if (!staged) {
        std::string undone;
        mStage.repair({}, undone);
        report(StateFailRetry, 0.0);
        return;
    }
    if (!mScriptFile.linkTarget.empty())
        LOG_PRINT(LOG_INFO, "mScriptFile.linkTarget: %s", mScriptFile.linkTarget.c_str());
    if (!mStage.swapIn(error)) {
        LOG_PRINT(LOG_ERROR, "install fail: %s", error.c_str());
        // Undone from what the work folder holds, never thrown away blind.
        std::string undone;
        mStage.repair({}, undone);
        report(StateFailRetry, 0.0);
        return;
    }
    LOG_PRINT(LOG_INFO, "new program folder in place: %s", mStage.programFolder().c_str());
    report(StateInstalled, 100.0);
}

void VantrelService::repairInterruptedInstall()
{
    std::string report;
    const StagedInstall::Repair result = mStage.repair({getDownloadDirectory()}, report);
    if (result == StagedInstall::Repair::Failed)
        LOG_PRINT(LOG_ERROR, "the interrupted install cannot be repaired: %s", report.c_str());
    else if (result != StagedInstall::Repair::Nothing)
        LOG_PRINT(LOG_INFO, "the interrupted install was repaired: %s", report.c_str());
}

bool VantrelService::removeTempFiles()
{
    const std::string folder = getDownloadDirectory();
    LOG_PRINT(LOG_INFO, "remove_path %s", folder.c_str());
    if (!folder.empty())
        FileUtils::removeDirectory(folder);
    return true;
}

std::string VantrelService::installedProgram() const
{
    return mInstallPath + "/" + kProgramFolderName + "/" + kMainProgramName;
}

bool VantrelService::startInstalledOrvando()
{
    const std::string program = installedProgram();
    LOG_PRINT(LOG_INFO, "restart Orvando: %s", program.c_str());
    if (mBeforeStart)
        mBeforeStart();
    try {
        return ProcessUtils::startDetached(program, std::list<std::string>{kRestartArgument}) == 0;
    } catch (const std::exception& e) {
        LOG_PRINT(LOG_ERROR, "restart Orvando fail: %s", e.what());
        return false;
    }
}

std::string VantrelService::checkNewVantrel()
{
    // Started without Orvando's arguments, a sound Vantrel refuses the start
    // and ends with success; one that cannot run (no program, a missing
    // library) fails or does not end.
    const std::string program = mInstallPath + "/" + kProgramFolderName + "/" + LiveUpdateService::getVantrelFileName();
    LOG_PRINT(LOG_INFO, "check that the new Vantrel starts: %s", program.c_str());
    const ProcessUtils::WatchedStart start = ProcessUtils::startWatched(program, {}, kVantrelCheckMs, 0, &mCancel);
    if (start.outcome == ProcessUtils::WatchedStart::Outcome::Ended && start.exitStatus == 0)
        return std::string();
    ProcessUtils::endWatched(start, kEndLimitMs);
    if (start.outcome == ProcessUtils::WatchedStart::Outcome::Cancelled)
        return "the update was stopped before the new Vantrel was checked";
    if (start.outcome == ProcessUtils::WatchedStart::Outcome::Ended)
        return "the new Vantrel does not run (status " + std::to_string(start.exitStatus) + ")";
    return "the new Vantrel does not run";
}

std::string VantrelService::startNewOrvando(ProcessUtils::WatchedStart& start)
{
    const std::string program = installedProgram();
    LOG_PRINT(LOG_INFO, "start the new Orvando and wait until it runs: %s", program.c_str());
    if (mBeforeStart)
        mBeforeStart();
    start = ProcessUtils::startWatched(program, {kRestartArgument}, kStartWindowMs, kSettleMs, &mCancel);
    using Outcome = ProcessUtils::WatchedStart::Outcome;
    switch (start.outcome) {
    case Outcome::NotStarted:
        return "the new Orvando cannot be started";
    case Outcome::Ended:
        if (!start.report.empty())
            return "the new Orvando ended soon after its start (status " + std::to_string(start.exitStatus) + ")";
        return "the new Orvando ended before it ran (status " + std::to_string(start.exitStatus) + ")";
    case Outcome::StillRunning:
        return "the new Orvando has not shown its window within " + std::to_string(kStartWindowMs / 1000) + " s";
    case Outcome::Cancelled:
        return "the update was stopped while the new Orvando started";
    case Outcome::Ready:
        break;
    }
    int order = 1;
    const std::string release = getReleaseVersion();
    if (!selfupdate::compareVersions(start.report, release, &order) || order != 0)
        return "the new Orvando is version " + start.report + ", not the release's " + release;
    return std::string();
}

bool VantrelService::restartOrvando()
{
    mFailure.clear();
    // Whatever the description says of the program, the installed Orvando
    // and Vantrel must both run before the old folder goes.
    ProcessUtils::WatchedStart start;
    std::string failure = checkNewVantrel();
    if (failure.empty())
        failure = startNewOrvando(start);
    if (failure.empty()) {
        ProcessUtils::letRun(start);
        LOG_PRINT(LOG_INFO, "the new Orvando runs; the backup goes: %s", mStage.workFolder().c_str());
        mStage.commit({getDownloadDirectory()});
        mRestartDone = true;
        return true;
    }
    // The new program does not run as the release's: it ends, the old
    // folder goes back, and the old Orvando starts instead. The release is
    // not offered again until the server's changes.
    LOG_PRINT(LOG_ERROR, "%s", failure.c_str());
    mFailure = failure;
    ProcessUtils::endWatched(start, kEndLimitMs);
    std::string error;
    if (mStage.restore(error)) {
        LOG_PRINT(LOG_ERROR, "the new Orvando did not run; the old program folder is back");
        mStage.removeLeftovers();
    } else {
        // The backup stays in the work folder; nothing is deleted.
        LOG_PRINT(LOG_ERROR, "restore fail: %s", error.c_str());
    }
    rememberRefusedRelease(releaseIdentity(*mScript));
    startInstalledOrvando();
    mRestartDone = true;
    return false;
}

} // namespace vantrel::service
