/*
 * Compares the platform's first INF record with a vehicle field by field, and has the scene fetch
 * the selected vehicle's description when the two differ.
 */
#include "managers/UpdateReadiness.h"

#include "foundation/Log.h"
#include "platform/HPlatformInterface.h"
#include "scene/SceneController.h"
#include "server/api/VehicleInfo.h"
#include "server/inf/INFFileData.h"

namespace updatereadiness {

bool descriptionInHand(HPlatformInterface& platform, const VehicleInfo& vehicle)
{
    // Entry 0 alone is read. A vehicle with no device name counts as not in hand, so two blank
    // names cannot pass for a match.
    INFFileData first;
    if (vehicle.deviceName.empty() || !platform.getINFFileDataList(0, first))
        return false;
    // The first description of a vehicle with two is fetched from the
    // first of its addresses (as the download service chooses).
    const VehicleInfo fetchedFor = first.getVehicleInfo();
    // With commonInfoName empty and firstInfName "A", single is false and firstInfUrl is compared;
    // otherwise it is infUrl.
    const bool single = !vehicle.commonInfoName.empty() || vehicle.firstInfName.empty();
    const std::string& address = single ? vehicle.infUrl : vehicle.firstInfUrl;
    return fetchedFor.deviceName == vehicle.deviceName && fetchedFor.vehicleName == vehicle.vehicleName
           && fetchedFor.m_code == vehicle.m_code && fetchedFor.brand == vehicle.brand
           && fetchedFor.infUrl == address;
}

bool haveDescription(HPlatformInterface& platform, SceneController& scene)
{
    if (descriptionInHand(platform, scene.selectedVehicle()))
        return true;
    LOG_PRINT(LOG_INFO, "no description in hand for %s: fetched now", scene.selectedVehicle().deviceName.c_str());
    return scene.sendSelectVehicleInfo();
}

} // namespace updatereadiness
