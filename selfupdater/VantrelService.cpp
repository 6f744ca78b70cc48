#include "selfupdater/VantrelService.h"

#include "foundation/Log.h"
#include "foundation/fileutils/FileUtils.h"
#include "foundation/fileutils/ProcessUtils.h"
#include "selfupdater/PackageCheck.h"
#include "selfupdater/VantrelNames.h"
#include "server/http/FileDownload.h"
#include "server/selfupdate/LiveUpdateService.h"

#include <QCoreApplication>

#include <algorithm>
#include <cstdio>
#include <exception>
#include <list>

namespace vantrel::service {

namespace {

const std::string kTag = "vantrel::service::VantrelService::";

std::string tag(const char* method)
{
    return kTag + method;
}

// A server that stops sending must not hold the update for ever.
constexpr long kConnectTimeoutMs = 10000;
constexpr long kStallSeconds = 30;

std::string installPathOf(const std::string& applicationDir)
{
    std::string install;
    if (LiveUpdateService::installPathFromApplicationDir(applicationDir, install))
        logPrint(LOG_INFO, tag("VantrelService").c_str(), "mInstallPath: %s", install.c_str());
    else
        logPrint(LOG_ERROR, tag("VantrelService").c_str(), "invalid application directory path: %s",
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
    : mInstallPath((logPrint(LOG_INFO, tag("VantrelService").c_str(), "Constructor"),
                    installPathOf(applicationFolder(applicationDir))))
    , mScript(std::make_unique<VantrelScript>())
    , mStage(mInstallPath)
{
}

VantrelService::~VantrelService()
{
    joinThreads();
    logPrint(LOG_INFO, tag("~VantrelService").c_str(), "Destructor");
}

void VantrelService::report(int state, double progress)
{
    if (mListener)
        mListener->reportState(state, progress);
}

void VantrelService::initialize()
{
    const std::string path = getDownloadDirectory() + "/" + kPackageInfoFileName;
    logPrint(LOG_INFO, tag("initialize").c_str(), "Load packageInfo.xml to mScript: %s", path.c_str());
    if (getDownloadDirectory().empty() || !mScript->parseInfoXml(path))
        logPrint(LOG_ERROR, tag("initialize").c_str(), "Unable to load script %s", path.c_str());
}

bool VantrelService::findScriptPackageFromXml()
{
    const std::string t = tag("findScriptPackageFromXml");
    mScriptPackage = ScriptPackage();
    for (const ScriptPackage& p : mScript->packages()) {
        if (p.platform != kPlatformName)
            continue;
        mScriptPackage = p;
        logPrint(LOG_INFO, t.c_str(), "found script package info");
        logPrint(LOG_INFO, t.c_str(), "  name: %s", p.name.c_str());
        logPrint(LOG_INFO, t.c_str(), "  sha1: %s", p.sha1.c_str());
        logPrint(LOG_INFO, t.c_str(), "  host: %s", p.host.c_str());
        logPrint(LOG_INFO, t.c_str(), "  source: %s", p.source.c_str());
        logPrint(LOG_INFO, t.c_str(), "  platform: %s", p.platform.c_str());
        logPrint(LOG_INFO, t.c_str(), "  size: %d", p.size);
        return true;
    }
    logPrint(LOG_ERROR, t.c_str(), "not found platform information from packageInfo.xml");
    return false;
}

bool VantrelService::findScriptFileFromXml()
{
    const std::string t = tag("findScriptFileFromXml");
    mScriptFile = ScriptFile();
    for (const ScriptFile& f : mScript->files()) {
        if (f.platform != kPlatformName)
            continue;
        mScriptFile = f;
        logPrint(LOG_INFO, t.c_str(), "found script file info");
        logPrint(LOG_INFO, t.c_str(), "  name: %s", f.name.c_str());
        logPrint(LOG_INFO, t.c_str(), "  package: %s", f.package.c_str());
        logPrint(LOG_INFO, t.c_str(), "  linkTarget: %s", f.linkTarget.c_str());
        logPrint(LOG_INFO, t.c_str(), "  platform: %s", f.platform.c_str());
        logPrint(LOG_INFO, t.c_str(), "  exec: %s", f.exec.c_str());
        logPrint(LOG_INFO, t.c_str(), "  permissions: %d", f.permissions);
        logPrint(LOG_INFO, t.c_str(), "  isMainBinary: %d", f.isMainBinary ? 1 : 0);
        return true;
    }
    logPrint(LOG_ERROR, t.c_str(), "not found platform information from packageInfo.xml");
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

double VantrelService::percentOf(int64_t total, int64_t now)
{
    if (total <= 0 || now <= 0)
        return 0.0;
    return static_cast<double>(std::min(now, total)) / static_cast<double>(total) * 100.0;
}

bool VantrelService::onProgress(int64_t total, int64_t now)
{
    const double percentage = percentOf(total, now);
    if (percentage - mLastProgress >= 1.0) {
        mLastProgress = percentage;
        report(StateDownloading, percentage);
    }
    return !mCancel;
}

void VantrelService::downloadBody()
{
    const std::string t = tag("runDownloadThread");
    mLastProgress = 0.0;
    const std::string url = getDownloadUrl();
    const std::string path = downloadFilePath();
    if (path.empty()) {
        logPrint(LOG_ERROR, t.c_str(), "no usable file name in the source: %s", mScriptPackage.source.c_str());
        report(StateFailRetry, 0.0);
        return;
    }
    logPrint(LOG_INFO, t.c_str(), "download: %s -> %s", url.c_str(), path.c_str());

    http::Session session;
    session.setUrl(url);
    session.setConnectTimeoutMs(kConnectTimeoutMs);
    session.setLowSpeedLimit(1, kStallSeconds);
    session.setProgressCallback(
        [this](int64_t total, int64_t now, int64_t, int64_t) { return onProgress(total, now); });
    http::Response response;
    std::string fileError;
    const http::FileResult result = http::getToFile(session, path, response, fileError);
    switch (result) {
    case http::FileResult::TransferFailed:
        logPrint(LOG_ERROR, t.c_str(), "download network error: %s", response.errorMessage.c_str());
        report(StateNoNetwork, mLastProgress);
        return;
    case http::FileResult::Refused:
        logPrint(LOG_ERROR, t.c_str(), "download refused: status %ld", response.status);
        // A missing package is "no update file"; any other answer a failed transfer.
        report(response.status == 404 ? StateNoUpdateFile : StateNoNetwork, mLastProgress);
        return;
    case http::FileResult::CannotWrite:
        logPrint(LOG_ERROR, t.c_str(), "cannot write %s: %s", path.c_str(), fileError.c_str());
        report(StateFailRetry, 0.0);
        return;
    case http::FileResult::Saved:
        break;
    }
    const vantrel::PackageVerdict verdict = vantrel::checkPackage(path, mScriptPackage.size, mScriptPackage.sha1);
    if (verdict != vantrel::PackageVerdict::Good) {
        logPrint(LOG_ERROR, t.c_str(), "package refused: %s: %s", vantrel::packageVerdictText(verdict), path.c_str());
        std::remove(path.c_str());
        report(StateFailRetry, 0.0);
        return;
    }
    logPrint(LOG_INFO, t.c_str(), "download success: %s", path.c_str());
    report(StateDownloaded, 100.0);
}

void VantrelService::installBody()
{
    const std::string t = tag("runInstallThread");
    const std::string path = downloadFilePath();
    logPrint(LOG_INFO, t.c_str(), "downloadFilePath: %s", path.c_str());
    logPrint(LOG_INFO, t.c_str(), "unzipDirPath: %s", mInstallPath.c_str());
    logPrint(LOG_INFO, t.c_str(), "orvandoFilePath: %s",
             (mInstallPath + "/" + kProgramFolderName + "/" + mScriptFile.exec).c_str());
    bool missing = false;
    for (const std::string& p : {path, mInstallPath}) {
        if (p.empty() || !FileUtils::exists(p.c_str())) {
            logPrint(LOG_ERROR, t.c_str(), "%s is not exist", p.c_str());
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
        logPrint(LOG_INFO, t.c_str(), "startUnZip: %s -> %s", path.c_str(), mStage.stagedFolder().c_str());
        staged = mStage.stageZip(path, mScriptFile.exec, mScriptFile.permissions, error);
        if (staged)
            logPrint(LOG_INFO, t.c_str(), "startUnZip success: %s", path.c_str());
        else
            logPrint(LOG_ERROR, t.c_str(), "startUnZip fail: %s: %s", path.c_str(), error.c_str());
    } else {
        logPrint(LOG_INFO, t.c_str(), "copyFile: %s -> %s", path.c_str(), mScriptFile.exec.c_str());
        staged = mStage.stageFile(path, mScriptFile.exec, mScriptFile.permissions, error);
        if (!staged)
            logPrint(LOG_ERROR, t.c_str(), "copyFile fail: %s", error.c_str());
    }
    if (!staged) {
        mStage.removeLeftovers();
        report(StateFailRetry, 0.0);
        return;
    }
    if (!mScriptFile.linkTarget.empty())
        logPrint(LOG_INFO, t.c_str(), "mScriptFile.linkTarget: %s", mScriptFile.linkTarget.c_str());
    if (!mStage.swapIn(error)) {
        logPrint(LOG_ERROR, t.c_str(), "install fail: %s", error.c_str());
        mStage.removeLeftovers();
        report(StateFailRetry, 0.0);
        return;
    }
    logPrint(LOG_INFO, t.c_str(), "new program folder in place: %s", mStage.programFolder().c_str());
    report(StateInstalled, 100.0);
}

bool VantrelService::removeTempFiles()
{
    const std::string folder = getDownloadDirectory();
    logPrint(LOG_INFO, tag("removeDownloadFiles").c_str(), "remove_path %s", folder.c_str());
    if (!folder.empty())
        FileUtils::removeDirectory(folder);
    return true;
}

bool VantrelService::startInstalledOrvando()
{
    const std::string t = tag("restartOrvando");
    const std::string program = mInstallPath + "/" + kProgramFolderName + "/" + kMainProgramName;
    logPrint(LOG_INFO, t.c_str(), "restart Orvando: %s", program.c_str());
    if (mBeforeStart)
        mBeforeStart();
    try {
        return ProcessUtils::startDetached(program, std::list<std::string>{kRestartArgument}) == 0;
    } catch (const std::exception& e) {
        logPrint(LOG_ERROR, t.c_str(), "restart Orvando fail: %s", e.what());
        return false;
    }
}

bool VantrelService::restartOrvando()
{
    const std::string t = tag("restartOrvando");
    if (!mScriptFile.isMainBinary) {
        logPrint(LOG_ERROR, t.c_str(), "not main binary");
        mStage.commit();
        return true;
    }
    if (startInstalledOrvando()) {
        logPrint(LOG_INFO, t.c_str(), "remove backup: %s", mStage.workFolder().c_str());
        mStage.commit();
        return true;
    }
    // The new program does not start: the old folder goes back, and the old
    // Orvando starts instead.
    std::string error;
    if (mStage.restore(error)) {
        logPrint(LOG_ERROR, t.c_str(), "the new Orvando did not start; the old program folder is back");
        mStage.removeLeftovers();
    } else {
        // The backup stays in the work folder; nothing is deleted.
        logPrint(LOG_ERROR, t.c_str(), "restore fail: %s", error.c_str());
    }
    startInstalledOrvando();
    return false;
}

} // namespace vantrel::service
