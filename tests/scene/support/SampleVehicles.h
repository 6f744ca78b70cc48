#pragma once
// The vehicle records of the local update server's sample data
// (tools/update-server/sample/server.json), as the vehicle-list answer
// delivers them, in the sample's order.
#include "server/api/VehicleInfo.h"

#include <vector>

namespace testsupport {

std::vector<VehicleInfo> sampleVehicles();

// `count` records made from the sample ones, each with its own vehicle and
// device names (a dealer-sized list).
std::vector<VehicleInfo> manyVehicles(size_t count);

} // namespace testsupport
