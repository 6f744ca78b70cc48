// VehicleManager: the dealer's page. After a dealer login the list of the
// models the dealer may download is built from the login's vehicles whose
// update descriptions (fetched with the login) can be read, each with the
// size of its package.
#include "managers/VehicleManager.h"

#include "foundation/Log.h"
#include "foundation/fileutils/FileUtils.h"
#include "events/SceneIds.h"
#include "platform/HPlatformInterface.h"
#include "scene/SceneController.h"
#include "server/inf/PackagePath.h"

#include <QVariantMap>

using namespace sceneid;

namespace {

// The platforms whose packages the dealer page lists, in its order.
const char* const kDealerPlatforms[] = {"20", "19", "18", "17", "16", "13", "15", "14", "10", "9",
                                        "11", "12", "8",  "7",  "6",  "5",  "4",  "3",  "2"};

} // namespace

std::optional<std::int64_t> VehicleManager::dealerPackageSize(const VehicleInfo& vehicle)
{
    std::vector<std::string> names;
    if (!vehicle.commonInfoName.empty())
        names = {vehicle.commonInfoName};
    else if (!vehicle.firstInfName.empty() && !vehicle.secondInfName.empty())
        names = {vehicle.firstInfName, vehicle.secondInfName};
    if (names.empty())
        return std::nullopt;
    // The sizes of all its descriptions' files, added up by the parser.
    std::int64_t total = 0;
    for (const std::string& name : names) {
        const auto path = packagepath::isPlainName(name) ? packagepath::joinInside(FileUtils::infsPath(), name)
                                                         : std::nullopt;
        if (!path || !mPlatform->reqeustDealerINFFileParser(*path, nullptr, total)) {
            LOG_PRINT(LOG_ERROR, "%s: description %s not readable",
                     vehicle.deviceName.c_str(), name.c_str());
            return std::nullopt;
        }
    }
    return total;
}

void VehicleManager::dealerFlow()
{
    mVehicleList.clear();
    mPlatform->getLoginVehicleInfoList(mVehicleList);
    mScene->setDealerVehicleList(mVehicleList);
    QVariantList list;
    for (const char* platform : kDealerPlatforms) {
        for (const auto& vehicle : mVehicleList) {
            if (vehicle.platform != platform)
                continue;
            const std::optional<std::int64_t> size = dealerPackageSize(vehicle);
            if (!size)
                continue;
            list.append(QVariantMap{{"platform", QString::fromStdString(vehicle.platform)},
                                    {"currentDeviceName", QString::fromStdString(vehicle.deviceName)},
                                    {"mapImageName", QString::fromStdString(vehicle.mapImageName)},
                                    {"storageType", QString::fromStdString(vehicle.type)},
                                    {"totalSize", qlonglong(*size)}});
        }
    }
    mScene->setDriveNameAllList(list);
    mScene->sendCurrentViewMode(scene_VEHICLE_LIST_MULTI_SELECTION);
}
