// The vehicle pages' list functions on a dealer-sized vehicle list (5,000
// records by default): median and slowest of repeated calls of each, for a
// full list and for a search.
//
//   bench_vehicle_lists [records, default 5000] [rounds, default 51]
#include "scene/SceneController.h"

#include <QCoreApplication>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

namespace {

// Every field derives from the index, so two runs with the same count measure the same list. The
// periods differ on purpose of none of them lining up with a vehicle: records 2400 to 2403 share
// "Vehicle M600" but take the brands at 0, 1, 2 and 0.
std::vector<VehicleInfo> dealerList(size_t count)
{
    static const char* const kBrands[] = {"LUSTREM", "ZOL", "PRAVENU"};
    static const char* const kTypes[] = {"SD", "USB", "SD"};
    std::vector<VehicleInfo> list;
    list.reserve(count);
    for (size_t i = 0; i < count; ++i) {
        VehicleInfo v;
        const std::string model = "M" + std::to_string(i / 4); // four devices per vehicle
        v.brand = kBrands[i % 3];
        v.vehicleName = v.vehicleNameEn = "Vehicle " + model;
        v.deviceName = v.deviceNameEn = "Navi " + std::to_string(i) + " " + model;
        v.deviceText2 = std::to_string(i % 9) + " inch";
        v.isRegistered = i % 97 == 0;
        v.commonInfoName = "INF_" + std::to_string(i) + ".inf";
        v.type = kTypes[i % 3];
        v.platform = std::to_string(2 + i % 19);
        v.modelName = model + "|" + model + "X";
        v.swVersion = "S" + std::to_string(i % 300) + ".KOR.S5W_M.V00" + std::to_string(i % 10) + ".001.240101";
        // Two patterns joined by a bar. Record 12 has swVersion "S12.KOR.S5W_M.V002.001.240101"
        // and index "S12.KOR.S5W_M.V00?.*|S12.EUR.*". As 300 is a multiple of 10, S12 always comes
        // with V002, so no swVersion here holds S12 together with V003; only the wildcard covers
        // that pair.
        v.swVersionIndex = "S" + std::to_string(i % 300) + ".KOR.S5W_M.V00?.*|S" + std::to_string(i % 300) + ".EUR.*";
        list.push_back(v);
    }
    return list;
}

struct Figure {
    double median;
    double slowest;
};

// Times each call separately on the monotonic clock and keeps every reading, since the median
// needs them sorted. Needs at least one round, because the result reads elements of the sorted
// list.
Figure measure(int rounds, const std::function<void()>& call)
{
    std::vector<double> ms;
    for (int i = 0; i < rounds; ++i) {
        const auto start = std::chrono::steady_clock::now();
        call();
        ms.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    }
    std::sort(ms.begin(), ms.end());
    // With 51 rounds this is ms[25], the true middle; an even count takes the upper of the two
    // middle readings, ms[2] of 4.
    return {ms[ms.size() / 2], ms.back()};
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const size_t records = argc > 1 ? std::strtoul(argv[1], nullptr, 10) : 5000;
    const int rounds = argc > 2 ? std::atoi(argv[2]) : 51;
    setDebugLogEnable(false);

    SceneController scene(nullptr);
    scene.setCurrentLanguage("en_US");
    scene.setRegionType(1);
    scene.setVehicleInfoList(dealerList(records));
    int answers = 0;
    // Connected after the list is set, so only signals from later calls count. The lambda has no
    // receiver object and therefore runs directly in the emitting call, without an event loop.
    QObject::connect(&scene, &SceneController::vehicleModeSwListChanged, [&answers] { ++answers; });

    // "Vehicle M600" exists only from 2401 records up; with a shorter list the two device cases
    // look up a name that is absent.
    const struct {
        const char* name;
        std::function<void()> call;
    } cases[] = {
        {"getVehicleNameList(\"\")", [&] { scene.getVehicleNameList(""); }},
        {"getVehicleNameList(\"navi 12\")", [&] { scene.getVehicleNameList("navi 12"); }},
        {"getDeviceNameList(vehicle, \"\")", [&] { scene.getDeviceNameList("Vehicle M600", ""); }},
        {"getDeviceNameList(vehicle, \"S0KOR\")", [&] { scene.getDeviceNameList("Vehicle M600", "S0KOR"); }},
        {"getVehicleNameListSearch(\"Navi 1\")", [&] { scene.getVehicleNameListSearch("Navi 1"); }},
        {"getVehicleNameListSearch(\"\")", [&] { scene.getVehicleNameListSearch(""); }},
        {"getVehicleModelSWList(\"S12KORS5WMV003\")", [&] { scene.getVehicleModelSWList("S12KORS5WMV003"); }},
        {"getVehicleModelSWList(\"S1\")", [&] { scene.getVehicleModelSWList("S1"); }},
    };
    std::printf("vehicle list functions on %zu records, %d rounds each (ms)\n", records, rounds);
    std::printf("%-44s %9s %9s\n", "call", "median", "slowest");
    bool within = true;
    for (const auto& c : cases) {
        const Figure f = measure(rounds, c.call);
        std::printf("%-44s %9.3f %9.3f\n", c.name, f.median, f.slowest);
        // One median of 10 ms or more keeps this false for the remaining cases; the slowest
        // reading is printed but not judged.
        within = within && f.median < 10.0;
    }
    std::printf("target: median under 10 ms each: %s\n", within ? "met" : "NOT met");
    // The exit status tells whether the signal came at least once, not whether the target was met.
    return answers > 0 ? 0 : 1;
}
