/*
 * Fills the two scene controllers with fixed sample data, so that the pages have something to show
 * without an account or a real download. A setting picks the region, the language and the
 * vehicles; `stage` sets all of this up, and publishDownload then reports a download that is
 * running or paused. `stage` also overwrites the stored region, so a caller that wants the old one
 * back reads it with storedRegion first and hands it to storeRegion afterwards. The figures are
 * chosen to agree with each other, so change related ones together.
 */
#include "scene/ScreenTourData.h"

#include "foundation/CodeTables.h"
#include "foundation/StorageDeviceInfo.h"
#include "foundation/settings/IniKey.h"
#include "platform/HPlatformInterface.h"
#include "scene/LoginConstants.h"
#include "scene/SceneController.h"
#include "scene/UpdateSceneController.h"
#include "server/api/VehicleInfo.h"

#include <QStringList>
#include <QVariantMap>
#include <QVariantList>

#include <vector>

namespace screentour {

namespace {

constexpr double kGiB = 1073741824.0;
constexpr qlonglong kMiB = 1048576;
// The mirrored setting's language.
const char* const kMirroredLanguage = "ar_ME";

// The sample server's vehicles (tools/update-server/sample/server.json).
VehicleInfo vehicle(const char* name, const char* device, const char* model, const char* platform,
                    const char* type, const char* version)
{
    // The same text goes into the native and the English name, so the vehicle reads alike in all
    // languages. The user is the sample member; `stage` replaces it for the guest.
    VehicleInfo v;
    v.userText = "lm.driver";
    v.brand = "LUSTREM";
    v.vehicleName = name;
    v.vehicleNameEn = name;
    v.deviceName = device;
    v.deviceNameEn = device;
    v.m_code = model;
    v.modelName = model;
    v.platform = platform;
    v.type = type;
    v.swVersion = version;
    v.serviceFlag = "1";
    v.isRegistered = true;
    return v;
}

StorageDeviceList sampleDrive()
{
    StorageDeviceInfo drive;
    drive.volumeName = "/media/user/ORVANDO_SD";
    // Path and volume name are the same here, and the name is also the key of the returned list
    // entry.
    drive.volumePath = drive.volumeName;
    drive.volumeLabel = "ORVANDO_SD";
    drive.fileSystemName = "FAT32";
    drive.totalSize = 29.72;
    // The same figure as the 27.85 that `stage` passes to setRemovableSpace; change both together.
    drive.freeSize = 27.85;
    drive.serialNumber = "3735928559";
    drive.deviceNode = "/dev/sdb1";
    // 8 and 17 are the major and minor number Linux gives to /dev/sdb1, so they fit the device
    // node above.
    drive.deviceNumber = StorageDeviceInfo::makeDeviceNumber(8, 17);
    return {{drive.volumeName, drive}};
}

QVariantList sampleNotices()
{
    return {QStringList{QStringLiteral("Map and software update, winter 2026"), QStringLiteral("2026-12-01"),
                        QString(), QString()},
            QStringList{QStringLiteral("Service hours over the holidays"), QStringLiteral("2026-12-20"), QString(),
                        QString()}};
}

} // namespace

QString languageOf(Setting setting)
{
    // The Korea setting uses an English language, so koreanNames() is false even in that region.
    // Mirrored leaves the switch and gets the language below.
    switch (setting) {
    case Setting::Korea:
        return QStringLiteral("en_US");
    case Setting::Europe:
        return QStringLiteral("en_UK");
    case Setting::Mirrored:
        break;
    }
    return QString::fromLatin1(kMirroredLanguage);
}

QStringList addedLanguages(Setting setting)
{
    return setting == Setting::Mirrored ? QStringList{QString::fromLatin1(kMirroredLanguage)} : QStringList{};
}

// Without a platform the result is empty, and storeRegion ignores an empty code, so the pair can
// be used without a check in between.
std::string storedRegion(SceneController& scene)
{
    std::string code;
    if (scene.platform())
        scene.platform()->getQebINI(toInt(eKeyOfINI::Region), code, IniSection::COMMON);
    return code;
}

void storeRegion(SceneController& scene, const std::string& code)
{
    if (scene.platform() && !code.empty())
        scene.platform()->setQebINI(toInt(eKeyOfINI::Region), code, IniSection::COMMON);
}

void stage(SceneController& scene, UpdateSceneController& update, Setting setting)
{
    // Anything but Europe counts as Korea here, so the mirrored setting differs from the Korean
    // one just in its language.
    const bool europe = setting == Setting::Europe;
    const int region = europe ? SceneController::region_EUROPE : SceneController::region_KOREA;
    storeRegion(scene, regionCodeOf(region));
    scene.setRegionType(region);
    scene.showLocationOf(region);
    scene.sendCurrentLanguage(languageOf(setting));

    // The account and its vehicles; in Europe a guest with Europe's own one.
    std::vector<VehicleInfo> vehicles;
    if (europe) {
        vehicles.push_back(vehicle("Vela", "Navi 10 EU", "VELA", "10", "SD", "LV10.EUR.S5W_M.V001.001.240101"));
        // Has to follow the push_back, since `vehicle` has already filled in the member's name.
        vehicles.front().userText = "guest";
        scene.setUserID(QString());
        scene.setLoginType(LoginConstants::InNonMember);
    } else {
        vehicles.push_back(vehicle("Aster", "Navi 8", "ASTER", "7", "SD", "LA8.KOR.S5W_M.V001.001.240101"));
        vehicles.push_back(vehicle("Corvo", "Navi 12", "CORVO", "15", "USB", "LC12.KOR.CCN_M.V002.000.240201"));
        scene.setUserID(QStringLiteral("lm.driver"));
        scene.setLoginType(LoginConstants::InMember);
    }
    scene.setNotices(sampleNotices());
    // Both branches add at least one vehicle, so front() is valid here and below. This call moves
    // to the list scene; setSelectedVehicle further down moves on to the selected vehicle's scene.
    scene.setVehicleInfoListLastMode(vehicles, vehicles.front());
    scene.setDealerVehicleList(vehicles);
    // The dealer's list: each model with its package size, as the vehicle
    // manager lists them.
    QVariantList dealerList;
    // 4 GiB and 6.5 GiB, matched to the vehicles by position. The `i < 2` in the loop keeps the
    // index inside this array; a third vehicle would need a third size.
    const qlonglong packageBytes[] = {4294967296LL, 6979321856LL};
    for (size_t i = 0; i < vehicles.size() && i < 2; ++i) {
        dealerList.append(QVariantMap{{"platform", QString::fromStdString(vehicles[i].platform)},
                                      {"currentDeviceName", QString::fromStdString(vehicles[i].deviceName)},
                                      {"mapImageName", QString()},
                                      {"storageType", QString::fromStdString(vehicles[i].type)},
                                      {"totalSize", packageBytes[i]}});
    }
    scene.setDriveNameAllList(dealerList);
    const StorageDeviceList drives = sampleDrive();
    // This hands the drive over as available; the next two calls also pick it, which the texts
    // that name the selected drive depend on.
    scene.setSelectedVehicle(vehicles.front(), drives);
    scene.setSelectedDriveList(drives);
    scene.setSelectedDiskIndex(0);
    scene.sendSystemInfoUrl();
    scene.setSameSoftwareVehicles({QStringLiteral("Aster"), QStringLiteral("Corvo")});
    scene.setSameSoftwareVehiclesEnglish({QStringLiteral("Aster"), QStringLiteral("Corvo")});
    // "PV" is neither of the two codes getMatchedBrand tests for, so the popup shows the third
    // brand text.
    scene.setMatchedVehicle(QStringLiteral("PV"), QStringLiteral("Tarn"));

    // A copy midway, and the figures the notices name.
    update.setCopyPrograss(42);
    // 3281 of 7812 MiB is 42 percent, the same figure as the copy progress set above.
    scene.showPortableCopyProgress(3281 * kMiB, 7812 * kMiB, 18.5f, 42, 95);
    update.setRemovableSpace(27.85 * kGiB, 31.2 * kGiB);
    // A whole number, so the text with the needed space shows "4" without rounding.
    scene.setNeededDownloadSpace(4.0);
    update.setDealerFreeSize(QStringLiteral("12"));
    update.setCopyErrorFileName(QStringLiteral("LA8_KOR_MAP_0001.bin"));
    update.setUpdateCompleteData();
}

void publishDownload(UpdateSceneController& update, bool paused)
{
    // The status is set to downloading first even for a paused page, so the figures arrive as
    // those of a running download.
    update.setUpdateStatus(UpdateSceneController::status_UP_DOWNLOADING);
    // Each figure changes, so that every report reaches the page.
    update.setTotalSize(0);
    update.setReceiveSize(0);
    update.setDownloadSpeed(0.0f);
    update.setDownRemainTime(0);
    update.setDownloadPrograss(0);
    update.setTotalSize(4096 * kMiB);
    // 1843 of 4096 MiB is 45 percent, which is the progress set below.
    update.setReceiveSize(1843 * kMiB);
    update.setDownloadSpeed(12.4f);
    update.setDownRemainTime(185);
    update.setDownloadPrograss(45);
    // Pausing comes last, after the figures are in place, so the paused page stands at 45 percent
    // and not at zero.
    if (paused)
        update.setUpdateStatus(UpdateSceneController::status_UP_PAUSE);
}

} // namespace screentour
