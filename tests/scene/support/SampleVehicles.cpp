/*
 * Turns the update server's sample JSON into VehicleInfo records, read anew from disk at each
 * call. The larger list is built on the small one: it repeats those records in turn and numbers
 * their names until the requested size is reached.
 */
#include "SampleVehicles.h"

#include "testsupport/TestFiles.h"

#include <QJsonDocument>
#include <QJsonObject>

namespace testsupport {

std::vector<VehicleInfo> sampleVehicles()
{
    const std::string text = readFile(sourceDir() + "/tools/update-server/sample/server.json");
    const QJsonObject vehicles =
        QJsonDocument::fromJson(QByteArray::fromStdString(text)).object().value("vehicles").toObject();
    std::vector<VehicleInfo> list;
    // QJsonObject keeps its keys sorted, so the order of the records comes from this list. A
    // vehicle added to the JSON appears only once its key is added here; a key the JSON lacks
    // still yields a record, with empty texts.
    for (const char* key : {"lm-aster", "lm-corvo", "zo-mira", "pv-tarn"}) {
        const QJsonObject v = vehicles.value(key).toObject();
        const auto field = [&v](const char* name) { return v.value(name).toString().toStdString(); };
        VehicleInfo info;
        info.brand = field("brand");
        info.vehicleName = field("vehicleName");
        info.deviceName = field("deviceName");
        info.deviceText2 = field("deviceText");
        info.isRegistered = field("registered") == "Y";
        // An "inf" value containing '@' leaves the name empty.
        info.commonInfoName = field("inf").find('@') == std::string::npos ? field("inf") : std::string();
        info.serviceFlag = field("service");
        info.deviceImageName = field("deviceImage");
        info.m_code = field("modelCode");
        info.swVersion = field("swVersion");
        info.type = field("type");
        info.platform = field("platform");
        info.modelName = field("modelName");
        info.vehicleNameEn = field("vehicleNameEn");
        info.deviceNameEn = field("deviceNameEn");
        info.swVersionIndex = field("swVersionIndex");
        list.push_back(info);
    }
    return list;
}

std::vector<VehicleInfo> manyVehicles(size_t count)
{
    const std::vector<VehicleInfo> sample = sampleVehicles();
    std::vector<VehicleInfo> list;
    list.reserve(count);
    for (size_t i = 0; i < count; ++i) {
        // With four samples, record 5 copies sample 1 and gets vehicle number 5 / 3 = 1 and device
        // number 5.
        VehicleInfo v = sample[i % sample.size()];
        const std::string n = std::to_string(i / 3); // three devices per vehicle name
        v.vehicleName += " " + n;
        v.vehicleNameEn += " " + n;
        v.deviceName += " " + std::to_string(i);
        v.deviceNameEn += " " + std::to_string(i);
        v.deviceText2 = std::to_string(i % 7);
        // Replaces the sample's own flag: of 120 records, 0, 50 and 100 are registered.
        v.isRegistered = i % 50 == 0;
        list.push_back(v);
    }
    return list;
}

} // namespace testsupport
