// The INF download, the INF parsers' entry points and the two network
// checks.
#include "server/download/DownloadService.h"

#include <QFile>
#include <QFileInfo>

#include "foundation/CodeTables.h"
#include "foundation/Log.h"
#include "foundation/fileutils/FileUtils.h"
#include "server/api/InternetService.h"
#include "server/api/ServerFileName.h"
#include "server/api/VehicleInfo.h"
#include "server/http/HttpClient.h"
#include "server/inf/INFFileData.h"
#include "server/inf/INFLimits.h"

std::string DownloadService::infDownloadFolder()
{
    const std::string temp = FileUtils::tempPath();
    return temp.empty() ? std::string() : temp + "Orvando/";
}

bool DownloadService::requestINFFileDownload(const VehicleInfo& vehicle)
{
    // The description of the coming update is the one fetched now, or none.
    {
        std::lock_guard<std::mutex> lock(mPackageMutex);
        ++mParseCount;
        mINFFileDataList.clear();
    }
    if (!vehicle.commonInfoName.empty() || vehicle.firstInfName.empty())
        return fetchINFFile(vehicle, nullptr);
    // A vehicle with two descriptions: both belong to the update, each with
    // its own folder and journal (named after its file).
    VehicleInfo first = vehicle;
    first.commonInfoName = vehicle.firstInfName;
    first.infUrl = vehicle.firstInfUrl;
    VehicleInfo second = vehicle;
    second.commonInfoName = vehicle.secondInfName;
    second.infUrl = vehicle.secondInfUrl;
    // The record is kept for the service's life, as the first one is: a
    // run that still reads it never sees it go.
    if (!mSecondINFFileData)
        mSecondINFFileData = std::make_unique<INFFileData>();
    const bool fetched = fetchINFFile(first, nullptr) && fetchINFFile(second, mSecondINFFileData.get());
    std::lock_guard<std::mutex> lock(mPackageMutex);
    if (!fetched) {
        mINFFileDataList.clear();
        return false;
    }
    mINFFileDataList.push_back(mSecondINFFileData.get());
    return true;
}

bool DownloadService::fetchINFFile(const VehicleInfo& vehicle, INFFileData* into)
{
    const std::string folder = infDownloadFolder();
    if (folder.empty() || !acceptServerFileName(vehicle.commonInfoName, "INF file name"))
        return false;
    FileUtils::mkpath(folder.c_str());
    const std::string path = folder + vehicle.commonInfoName;
    if (FileUtils::exists(path.c_str()))
        FileUtils::removeFile(path.c_str());

    LOG_PRINT(LOG_INFO, "INF URL: %s", vehicle.infUrl.c_str());
    http::Session session;
    session.setUrl(vehicle.infUrl);
    // Every attempt, the last one too, has its time limits: a stalled
    // server cannot hold the caller.
    session.setTimeoutMs(mTimings.infTimeoutMs);
    session.setConnectTimeoutMs(mTimings.infConnectTimeoutMs);
    // A larger answer is no description: refused before it fills the memory.
    session.setMaxBodyBytes(inflimits::kMaxDescriptionBytes);
    http::Response answer;
    constexpr int kRepeats = 3;
    for (int retry = 0;; ++retry) {
        answer = session.get();
        LOG_PRINT(LOG_INFO, "download error: %d, status_code: %d, retryCount: %d", static_cast<int>(answer.error),
                  static_cast<int>(answer.status), retry);
        if (answer.error != http::ErrorCode::OPERATION_TIMEDOUT || retry == kRepeats)
            break;
    }
    if (answer.error != http::ErrorCode::OK || !answer.isSuccess()) {
        // Neither a failed transfer nor an error page is an INF description.
        LOG_PRINT(LOG_ERROR, "download error: %s (status %d)", answer.errorMessage.c_str(),
                  static_cast<int>(answer.status));
        return false;
    }
    QFile file(QString::fromStdString(path));
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)
        || file.write(answer.body.data(), static_cast<qint64>(answer.body.size()))
            != static_cast<qint64>(answer.body.size())
        || !file.flush()) {
        LOG_PRINT(LOG_ERROR, "cannot write %s", path.c_str());
        file.close();
        FileUtils::removeFile(path.c_str());
        return false;
    }
    file.close();
    LOG_PRINT(LOG_INFO, "download success: %s", path.c_str());
    const std::string text = FileUtils::readFile(INFFileData::utf8ToAnsi(path).c_str());
    // What is no description is not kept as one.
    if (!into) {
        if (!requestINFFileParser(text, vehicle)) {
            LOG_PRINT(LOG_ERROR, "INF file cannot be parsed: %s", path.c_str());
            FileUtils::removeFile(path.c_str());
            return false;
        }
        return true;
    }
    // A further description of the same update, parsed into its own record.
    into->clearINFData();
    if (text.empty() || !into->parseINFText(text, vehicle)) {
        LOG_PRINT(LOG_ERROR, "INF file cannot be parsed: %s", path.c_str());
        FileUtils::removeFile(path.c_str());
        return false;
    }
    into->setDownloadSavePath(getDownloadSavePath());
    return true;
}

bool DownloadService::requestINFFileParser(const std::string& text, const VehicleInfo& vehicle)
{
    LOG_PRINT(LOG_DEBUG, ":ParsingData[%s]", text.c_str());
    std::lock_guard<std::mutex> lock(mPackageMutex);
    ++mParseCount;
    mINFFileDataList.clear();
    INFFileData& inf = INFFileData::getInstance();
    inf.clearINFData();
    if (text.empty() || !inf.parseINFText(text, vehicle))
        return false;
    inf.setDownloadSavePath(getDownloadSavePath());
    mINFFileDataList.push_back(&inf);
    return true;
}

bool DownloadService::reqeustDealerINFFileParser(const std::string& path, const VehicleInfo* vehicle,
                                                 std::int64_t& total)
{
    (void)vehicle;
    if (!FileUtils::exists(path.c_str())) {
        total = 0;
        return false;
    }
    const std::string text = FileUtils::readFile(INFFileData::utf8ToAnsi(path).c_str());
    std::lock_guard<std::mutex> lock(mPackageMutex);
    ++mParseCount;
    mINFFileDataList.clear();
    INFFileData& inf = INFFileData::getInstance();
    inf.clearINFData();
    if (text.empty())
        return false;
    return inf.parseDealerINFText(text, total);
}

bool DownloadService::requestNetworkState()
{
    const bool result = InternetService::getInstance().requestInternetConnectedStateCheck();
    LOG_PRINT(LOG_INFO, " Result : [%d]", result ? 1 : 0);
    return result;
}

bool DownloadService::requestUrlResposeStatus(std::string url)
{
    http::Session session;
    session.setMaxRedirects(10);
    session.setUrl(url);
    session.setTimeoutMs(mTimings.urlTimeoutMs);
    const http::Response answer = session.head();
    if (answer.isSuccess())
        return true;
    LOG_PRINT(LOG_ERROR, "header error: %d, status_code: %d, url: %s",
              static_cast<int>(answer.error), static_cast<int>(answer.status), url.c_str());
    return false;
}
