#pragma once
// What an update must have in hand before it downloads or formats anything:
// the description (INF) of the vehicle selected now. The vehicle list
// fetches it when the user picks a device, but a vehicle can reach the
// selected-vehicle page other ways (matched from the version file on a
// drive at a later start, the top-model notice, a brand switch), and then
// the description in hand is none or another vehicle's. Every road to a
// download or a format asks here first: Next on the selected vehicle, Yes
// to the format and Try Again of the network notice, the save path's OK,
// and the end of a format.
class HPlatformInterface;
class SceneController;
struct VehicleInfo;

namespace updatereadiness {

// The descriptions in hand were fetched for this vehicle's device.
bool descriptionInHand(HPlatformInterface& platform, const VehicleInfo& vehicle);

// The selected vehicle's description is in hand, or fetched now as the
// vehicle list fetches it (on a worker, the window painting meanwhile).
// False when it cannot be had: the popup that says why (no network, no
// description) is shown, and nothing may start.
bool haveDescription(HPlatformInterface& platform, SceneController& scene);

} // namespace updatereadiness
