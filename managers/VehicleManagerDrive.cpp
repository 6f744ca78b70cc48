// VehicleManager: the vehicle a removable drive holds an update of. The
// drive's version information (its software version file or a download
// journal) is matched against the login's vehicles; a match leads to that
// vehicle (through the same-software notice when it shares its software
// with other vehicles), otherwise the other brands' vehicle lists are asked
// for, and a match there offers the switch to that brand.
#include "managers/VehicleManager.h"

#include "foundation/Brand.h"
#include "foundation/Deployment.h"
#include "foundation/Log.h"
#include "events/SceneIds.h"
#include "platform/HPlatformInterface.h"
#include "scene/LoginConstants.h"
#include "scene/QmlSceneController.h"
#include "scene/SceneController.h"
#include "scene/UpdateSceneController.h"
#include "server/errorlog/ErrorLogRecord.h"

#include <QString>
#include <QStringList>

using namespace sceneid;

namespace {


// The deployment's groups of model codes that share one software update:
// groups separated by ";", codes within a group by ",", in group order.
std::vector<std::string> sameSoftwareGroupOf(const std::string& modelCode)
{
    const QString table = QString::fromStdString(deployment::value("SameSoftwareModelGroups"));
    for (const QString& group : table.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        std::vector<std::string> codes;
        for (const QString& code : group.split(QLatin1Char(','), Qt::SkipEmptyParts))
            codes.push_back(code.trimmed().toStdString());
        for (const std::string& code : codes) {
            if (!code.empty() && code == modelCode)
                return codes;
        }
    }
    return {};
}

// The server's brand code of a brand number, and the index the vehicle-list
// request takes for it (0 "PV", 1 "ZO", 2 "LM").
struct OtherBrand {
    int brand;
    const char* code;
    int requestIndex;
};
const OtherBrand kBrands[] = {{Brand::Lustrem, "LM", 2}, {Brand::Zol, "ZO", 1}, {Brand::Pravenu, "PV", 0}};

bool onVehicleSelection(int scene)
{
    return scene == scene_VEHICLE_SELECT || scene == scene_VEHICLE_SELECT_INFO;
}

} // namespace

void VehicleManager::continueAfterLogin()
{
    if (lookUpDriveVehicle())
        return;
    prepareVehicleList();
}

bool VehicleManager::lookUpDriveVehicle(StorageDeviceList drives)
{
    if (drives.empty())
        mPlatform->getRemovableDriveInfo(drives);
    if (drives.empty())
        return false;
    VersionFileControl version;
    // A drive without version information leaves a running lookup alone.
    if (!mPlatform->getRemovableStorageNavigationVersionInfo(version, drives)) {
        LOG_PRINT(LOG_INFO, "no version information on %zu drive(s)", drives.size());
        return false;
    }
    cancelDriveLookup();
    VehicleInfo found;
    if (getMatchingVehicleInfoWithVersion(found, version, mVehicleList)) {
        vehicleMatched(found);
        return true;
    }
    // Not one of this login's vehicles: perhaps one of another brand.
    mDriveVersion = version;
    for (const OtherBrand& other : kBrands) {
        if (other.brand == mScene->getBrandType())
            continue;
        const int id = mPlatform->requestVehicleList(other.requestIndex);
        LOG_PRINT(LOG_INFO, "vehicle list of %s: request %d", other.code, id);
        if (id >= 0)
            mOtherBrandRequests[id] = other.code;
    }
    if (mOtherBrandRequests.empty())
        mDriveVersion.reset();
    return false;
}

void VehicleManager::cancelDriveLookup()
{
    mOtherBrandRequests.clear();
    mDriveVersion.reset();
}

void VehicleManager::onOtherBrandList(int requestId, const std::vector<VehicleInfo>& vehicles)
{
    const auto request = mOtherBrandRequests.find(requestId);
    if (request == mOtherBrandRequests.end())
        return;
    const std::string brandCode = request->second;
    mOtherBrandRequests.erase(request);
    if (!mDriveVersion)
        return;
    VehicleInfo found;
    if (getMatchingVehicleInfoWithVersion(found, *mDriveVersion, vehicles)) {
        cancelDriveLookup();
        otherBrandVehicleMatched(found, brandCode);
        return;
    }
    if (mOtherBrandRequests.empty())
        mDriveVersion.reset();
}

void VehicleManager::vehicleMatched(const VehicleInfo& vehicle)
{
    LOG_PRINT(LOG_INFO, "device: %s", vehicle.deviceName.c_str());
    mMatch.match = 2;
    publishMatchInfo();
    // On the vehicle pages the drive's vehicle is simply chosen; elsewhere
    // it may first need the same-software notice.
    if (!onVehicleSelection(mScene->getSceneId()) && askTopModel(vehicle))
        return;
    mSelected = vehicle;
    StorageDeviceList drives;
    mPlatform->getRemovableDriveInfo(drives);
    mScene->setSelectedVehicle(mSelected, drives);
}

void VehicleManager::otherBrandVehicleMatched(const VehicleInfo& vehicle, const std::string& brandCode)
{
    LOG_PRINT(LOG_INFO, "other brand %s, device: %s", brandCode.c_str(),
             vehicle.deviceName.c_str());
    mMatched = vehicle;
    // The list answer's brand text may be the long name; the request's code
    // is the one the brand switch needs.
    mMatched.brand = brandCode;
    const std::string& model = vehicle.modelName.empty() ? vehicle.vehicleName : vehicle.modelName;
    mScene->setMatchedVehicle(QString::fromStdString(brandCode), QString::fromStdString(model));
    mMatch.otherBrand = 6;
    publishMatchInfo();
    if (onVehicleSelection(mScene->getSceneId()))
        mUpdateScene->setOtherBrandPortableJoin(true);
    mScene->sendCurrentViewMode(scene_OTHER_BRAND_VEHICLE_INFO);
}

bool VehicleManager::askTopModel(const VehicleInfo& vehicle)
{
    const std::vector<std::string> group = sameSoftwareGroupOf(vehicle.m_code);
    QStringList names;
    QStringList englishNames;
    std::vector<const VehicleInfo*> members;
    for (const std::string& code : group) {
        for (const VehicleInfo& listed : mVehicleList) {
            if (listed.m_code != code)
                continue;
            members.push_back(&listed);
            names << QString::fromStdString(listed.vehicleName);
            englishNames << QString::fromStdString(listed.vehicleNameEn.empty() ? listed.vehicleName
                                                                                 : listed.vehicleNameEn);
            break;
        }
    }
    // A group of which this login lists one vehicle shares nothing here.
    if (members.size() < 2)
        return false;
    mTopModel = *members.front();
    mScene->setSameSoftwareVehicles(names);
    mScene->setSameSoftwareVehiclesEnglish(englishNames);
    mMatch.sameSoftware = 7;
    publishMatchInfo();
    LOG_PRINT(LOG_INFO, "%s shares its software with %d vehicle(s)",
             vehicle.deviceName.c_str(), static_cast<int>(members.size()) - 1);
    mScene->sendCurrentViewMode(scene_TOP_MODEL_VEHICLE);
    ErrorLogRecord record(ErrorLogRecord::Information, 5);
    record.addArguments(errorlog::_DeviceName(vehicle.deviceName));
    mPlatform->addErrorLog(record);
    return true;
}

void VehicleManager::onTopModelNotice()
{
    // Without a notice shown the vehicle chosen before goes on.
    if (!mTopModel.deviceName.empty())
        mSelected = mTopModel;
    mTopModel = VehicleInfo();
    StorageDeviceList drives;
    mPlatform->getRemovableDriveInfo(drives);
    mScene->setSelectedVehicle(mSelected, drives);
}
