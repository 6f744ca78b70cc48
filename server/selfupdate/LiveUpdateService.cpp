#include "server/selfupdate/LiveUpdateService.h"

#include "foundation/ConfigScript.h"
#include "foundation/Deployment.h"
#include "foundation/Log.h"
#include "foundation/fileutils/FileUtils.h"
#include "foundation/fileutils/ProcessUtils.h"
#include "server/http/FileDownload.h"
#include "server/http/TransferFault.h"
#include "server/selfupdate/VersionCheck.h"

#include <QCoreApplication>

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <exception>
#include <list>

namespace {

const char* const kProductName = "Orvando";
// The check runs before the main window: a stalled server must not hold
// the start for ever. A stall counts as a failed transfer.
constexpr long kConnectTimeoutMs = 10000;
constexpr long kStallSeconds = 30;
// A server that sends a little now and then is no stall, yet must not hold
// the start longer than this in all.
constexpr long kTotalTimeoutMs = 60000;
// The description names a release and the few packages and files that
// install it: half a KiB for one package, a few KiB for a release of many
// files. A larger answer is no description.
constexpr std::int64_t kMaxDescriptionBytes = 1024 * 1024;

// True when the answer came over https (the client verifies every TLS peer).
bool cameOverHttps(const http::Response& response)
{
    const std::string scheme = "https://";
    const std::string& url = response.effectiveUrl;
    return url.size() > scheme.size() && std::equal(scheme.begin(), scheme.end(), url.begin(), [](char a, char b) {
               return a == std::tolower(static_cast<unsigned char>(b));
           });
}

} // namespace

LiveUpdateService::LiveUpdateService(IHPlatformListener* owner, const ConfigScript* config, std::string applicationDir)
    : mOwner(owner), mConfig(config), mTotalTimeoutMs(kTotalTimeoutMs)
{
    LOG_PRINT(LOG_INFO, "self-update service created");
    if (applicationDir.empty())
        applicationDir = QCoreApplication::applicationDirPath().toStdString();
    if (installPathFromApplicationDir(applicationDir, mInstallPath))
        LOG_PRINT(LOG_INFO, "mInstallPath: %s", mInstallPath.c_str());
    else
        LOG_PRINT(LOG_ERROR, "invalid application directory path: %s",
                 applicationDir.c_str());
}

LiveUpdateService::~LiveUpdateService() = default;

bool LiveUpdateService::installPathFromApplicationDir(const std::string& applicationDir, std::string& installPath)
{
    std::string folder = applicationDir;
    while (folder.size() > 1 && folder.back() == '/')
        folder.pop_back();
    const std::string tail = "/" + getPackageDirName();
    if (folder.size() > tail.size() && folder.compare(folder.size() - tail.size(), tail.size(), tail) == 0) {
        installPath = folder.substr(0, folder.size() - tail.size());
        return true;
    }
    installPath = folder;
    return false;
}

std::string LiveUpdateService::getTempDirPath()
{
    const std::string temp = FileUtils::tempPath();
    return temp.empty() ? std::string() : temp + "QeB";
}

std::string LiveUpdateService::getDefaultHost()
{
    std::string host = deployment::value("LiveUpdateOrigin", deployment::value("ServerOrigin"));
    while (!host.empty() && host.back() == '/')
        host.pop_back();
    return host;
}

std::string LiveUpdateService::getPackageInfoUrlPath()
{
    return "/UPDATE_PROGRAM_DOWNLOAD/UPDATE_CLIENT/CrossPlatform/packageinfo.xml";
}

std::string LiveUpdateService::getPackageInfoFileName()
{
    return "packageInfo.xml";
}

std::string LiveUpdateService::getPackageDirName()
{
    return "package";
}

std::string LiveUpdateService::getVantrelFileName()
{
    return "Vantrel";
}

std::string LiveUpdateService::vantrelPath() const
{
    return mInstallPath + "/" + getPackageDirName() + "/" + getVantrelFileName();
}

std::string LiveUpdateService::packageInfoUrl() const
{
    const std::string configured = mConfig ? mConfig->getLiveUpdatingUrl() : std::string();
    if (!configured.empty()) {
        LOG_PRINT(LOG_INFO, "liveUpdatingUrl: %s",
                 configured.c_str());
        return configured;
    }
    return getDefaultHost() + getPackageInfoUrlPath();
}

int LiveUpdateService::download(const std::string& url, const std::string& path)
{
    http::Session session;
    session.setUrl(url);
    session.setConnectTimeoutMs(kConnectTimeoutMs);
    session.setLowSpeedLimit(1, kStallSeconds);
    session.setTimeoutMs(mTotalTimeoutMs);
    session.setMaxBodyBytes(kMaxDescriptionBytes);
    // Renamed over the final name only when complete.
    http::Response response;
    std::string fileError;
    switch (http::getToFile(session, path, response, fileError)) {
    case http::FileResult::Saved:
        if (cameOverHttps(response))
            return 0;
        // Whatever the deployment allows for other transfers, the
        // description that can start the self-updater must come from a
        // verified peer: this one is no description, and the self-updater
        // must not find it either.
        LOG_PRINT(LOG_ERROR, "Error: description not fetched over https: %s", response.effectiveUrl.c_str());
        FileUtils::removeFile(path.c_str());
        return 2;
    case http::FileResult::CannotWrite:
        LOG_PRINT(LOG_ERROR, "Error: cannot write %s: %s", path.c_str(), fileError.c_str());
        return 3;
    case http::FileResult::TransferFailed: {
        // A refused certificate is said as such. A server that answered
        // wrongly (redirects without end, a header or a body past all
        // measure), or that sent a status line before the line failed (cut
        // or stalled mid-answer), was reached: the network is there and the
        // program starts. Only no answer at all is no network.
        const http::TransferFault fault = http::classifyFailure(response);
        LOG_PRINT(LOG_ERROR, "Error (%s): status %ld, %s", http::transferFaultName(fault), response.status,
                  response.errorMessage.c_str());
        if (fault == http::TransferFault::Certificate)
            return selfupdate::VERSION_INFO_CERTIFICATE_ERROR;
        if (fault == http::TransferFault::ServerFault || response.status != 0)
            return 2;
        return 3;
    }
    case http::FileResult::Refused:
        // The server was reached but answered with something other than
        // the description (an error page): not a network failure.
        LOG_PRINT(LOG_ERROR, "Error: status %ld", response.status);
        return 2;
    }
    return 3;
}

void LiveUpdateService::requestNewQeBAppVersionInfo(int& state, std::string& version)
{
    const std::string url = packageInfoUrl();
    LOG_PRINT(LOG_INFO, "Request url: %s", url.c_str());

    const std::string folder = getTempDirPath();
    if (folder.empty()) {
        LOG_PRINT(LOG_ERROR, "Error: no private temporary folder");
        state = 3;
        return;
    }
    FileUtils::mkpath(folder.c_str());
    const std::string path = folder + "/" + getPackageInfoFileName();
    LOG_PRINT(LOG_INFO, "infoXmlFilePath: %s", path.c_str());
    if (FileUtils::exists(path.c_str()))
        FileUtils::removeFile(path.c_str());

    const int fetched = download(url, path);
    if (fetched != 0) {
        if (fetched == 2)
            LOG_PRINT(LOG_ERROR, "Unable to load script %s", path.c_str());
        state = fetched;
        return;
    }
    state = 0;
    LOG_PRINT(LOG_INFO, "Load packageInfo.xml to mScript: %s", path.c_str());
    if (!mScript.parseInfoXml(path)) {
        // A description that does not read is no description: nothing
        // later (Vantrel included) may take it for one.
        LOG_PRINT(LOG_ERROR, "Unable to load script %s: removed", path.c_str());
        FileUtils::removeFile(path.c_str());
        state = 2;
        return;
    }
    const ScriptRelease release = mScript.getRelease();
    LOG_PRINT(LOG_INFO, "Release Information: %s, %s", release.version.c_str(), release.date.c_str());
    version = release.version;
}

bool LiveUpdateService::executeVantrelApp(const std::string& version, int flag)
{
    try {
        const std::string program = vantrelPath();
        LOG_PRINT(LOG_INFO, "execute Vantrel application: %s", program.c_str());
        const std::list<std::string> arguments = {kProductName, version, std::to_string(flag)};
        if (ProcessUtils::startDetached(program, arguments) != 0) {
            LOG_PRINT(LOG_ERROR, "Unable to start %s", program.c_str());
            return false;
        }
        return true;
    } catch (const std::exception& e) {
        LOG_PRINT(LOG_ERROR, "Unable to restart main app  %s", e.what());
        return false;
    }
}
