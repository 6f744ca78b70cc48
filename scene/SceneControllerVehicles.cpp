// SceneController: the vehicle lists of the vehicle pages, the selected
// vehicle and the dealer's lists.
#include "scene/SceneController.h"

#include "events/ErrorDetail.h"
#include "foundation/Log.h"
#include "foundation/Region.h"
#include "foundation/settings/IniKey.h"
#include "platform/HPlatformInterface.h"
#include "scene/DefLanguages.h"
#include "scene/QmlSceneController.h"
#include "scene/UpdateSceneController.h"
#include "scene/WorkerWait.h"
#include "server/api/VehicleStorage.h"
#include "server/errorlog/ErrorLogRecord.h"

#include <QSet>

#include <algorithm>

namespace {

constexpr int kSelectedVehicleScene = 3;
constexpr int kVehicleListScene = 2;
constexpr int kInfDownloadErrorScene = 75;
constexpr int kNetworkVehicleErrorScene = 83;

QString text(const std::string& value)
{
    return QString::fromStdString(value);
}

// The record's order field: its leading decimal digits ("12 inch" is 12).
int orderOf(const VehicleInfo& vehicle)
{
    // A text that does not start with a digit gives 0 and sorts first. The limit stops the loop
    // before int can overflow: the largest value still extended is 100000000, which becomes at
    // most 1000000009.
    int order = 0;
    for (char c : vehicle.deviceText2) {
        if (c < '0' || c > '9' || order > 100000000)
            break;
        order = order * 10 + (c - '0');
    }
    return order;
}

QVariantMap nameEntry(const char* key, const QString& name, bool registered)
{
    return QVariantMap{{QLatin1String(key), name}, {QStringLiteral("isRegister"), registered}};
}

// The platform name text id of a platform code ("2" to "20"); null outside.
const char* platformTextId(const std::string& code)
{
    static const std::pair<int, const char*> kPlatforms[] = {
        {2, "LID_PC_30000_14"},  {3, "LID_PC_30000_15"},  {4, "LID_PC_30000_16"},  {5, "LID_PC_30000_17"},
        {6, "LID_PC_30000_18"},  {7, "LID_PC_30000_19"},  {8, "LID_PC_30000_20"},  {9, "LID_PC_30000_21"},
        {10, "LID_PC_30000_22"}, {11, "LID_PC_30000_21"}, {12, "LID_PC_30000_21"}, {13, "LID_PC_30000_23"},
        {14, "LID_PC_30000_24"}, {15, "LID_PC_30000_25"}, {16, "LID_PC_30000_23"}, {17, "LID_PC_30000_26"},
        {18, "LID_PC_30000_26"}, {19, "LID_PC_30000_24"}, {20, "LID_PC_30000_24"},
    };
    // A code that is not a whole number ends here; one that parses but has no row, such as "1" or
    // "21", gets null after the loop. Callers have to check for null before they look the text up.
    bool ok = false;
    const int number = text(code).toInt(&ok);
    if (!ok)
        return nullptr;
    for (const auto& entry : kPlatforms) {
        if (entry.first == number)
            return entry.second;
    }
    return nullptr;
}

bool isDigit(QChar c)
{
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

bool isAlphanumeric(QChar c)
{
    return isDigit(c) || (c >= QLatin1Char('a') && c <= QLatin1Char('z'))
        || (c >= QLatin1Char('A') && c <= QLatin1Char('Z'));
}

// Whether all of `text` matches a version pattern: "?" stands for one
// digit, "*" for any run of letters and digits, every other character for
// itself (case-sensitive).
bool wildcardMatch(const QString& pattern, const QString& text)
{
    // Works row by row, one row for each pattern character, without backtracking. For "V?*"
    // against "V12" the row starts as 1000, "V" makes it 0100, "?" makes it 0010 and "*" makes it
    // 0011; the last cell is set, so the whole text matches.
    const int n = text.size();
    // reach[j]: the pattern so far matches the first j characters of text.
    std::vector<char> reach(static_cast<size_t>(n) + 1, 0);
    std::vector<char> next(reach.size(), 0);
    reach[0] = 1;
    for (const QChar p : pattern) {
        bool any = false;
        // j has to run upwards: the "*" case reads next[at - 1], the cell just written in this
        // same row, which is how one star takes in several characters.
        for (int j = 0; j <= n; ++j) {
            const size_t at = static_cast<size_t>(j);
            char matched = 0;
            if (p == QLatin1Char('*'))
                // Zero characters, or one more letter or digit.
                matched = reach[at] || (j > 0 && next[at - 1] && isAlphanumeric(text[j - 1]));
            else if (j > 0 && reach[at - 1])
                matched = p == QLatin1Char('?') ? isDigit(text[j - 1]) : p == text[j - 1];
            next[at] = matched;
            any = any || matched;
        }
        // A row without a set cell cannot lead to a set cell in the next one, so the rest of the
        // pattern need not be read.
        if (!any)
            return false;
        // The old row becomes the scratch row. It needs no clearing, because the loop above writes
        // all its cells from 0 to n.
        reach.swap(next);
    }
    return reach[static_cast<size_t>(n)] != 0;
}

// What a search compares: the text without the separators and blanks a
// user may type or leave out, in capitals, so "Navi 8", "navi8" and
// "NAVI 8" are one search.
QString searchKey(const QString& value)
{
    // Only dots, bars, underscores and blanks go; brackets, hyphens and the wildcards "?" and "*"
    // stay. "LA8.KOR.S5W_M" becomes "LA8KORS5WM". Both sides of a comparison have to pass through
    // here.
    QString key;
    key.reserve(value.size());
    for (const QChar c : value) {
        if (c != QLatin1Char('.') && c != QLatin1Char('|') && c != QLatin1Char('_') && !c.isSpace())
            key.append(c.toUpper());
    }
    return key;
}

// The texts of one vehicle record a search (its searchKey) finds, by kind:
// the model names whose software version pattern matches, the software
// versions that begin with it, and the names the vehicle list shows (the
// device name, the model names) that begin with it.
struct SearchHits {
    QStringList patterns;
    QStringList software;
    QStringList names;
    bool any() const { return !patterns.isEmpty() || !software.isEmpty() || !names.isEmpty(); }
};

SearchHits searchHits(const VehicleInfo& vehicle, const QString& shownDevice, const QString& key)
{
    SearchHits hits;
    // An empty key would be a prefix of everything, so it finds nothing here. The callers decide
    // what an empty search means: getDeviceNameList then skips the filter, getVehicleModelSWList
    // reports empty lists.
    if (key.isEmpty())
        return hits;
    const QStringList patterns = text(vehicle.swVersionIndex).split(QLatin1Char('|'));
    const QStringList models = text(vehicle.modelName).split(QLatin1Char('|'));
    // Patterns and models are paired by position: the second pattern belongs to the second model.
    // Entries beyond the shorter list have no partner and are passed over.
    for (int i = 0; i < patterns.size() && i < models.size(); ++i) {
        // The pattern loses the same separators as the key, otherwise a dot in it could not match
        // a key that has none. Its brackets are dropped as well, while those in the key stay.
        QString pattern = searchKey(patterns[i]);
        pattern.remove(QLatin1Char('('));
        pattern.remove(QLatin1Char(')'));
        // Cutting the pattern to the key's length lets a partly typed version match. With the key
        // "LA8K" the pattern "LA?*.EUR" is first "LA?*EUR", then "LA?*", and matches. A wildcard
        // counts as one character in the cut.
        if (!pattern.isEmpty() && wildcardMatch(pattern.left(key.size()), key))
            hits.patterns.append(models[i]);
    }
    for (const QString& version : text(vehicle.swVersion).split(QLatin1Char('|'))) {
        if (!version.isEmpty() && searchKey(version).startsWith(key))
            hits.software.append(version);
    }
    if (searchKey(shownDevice).startsWith(key))
        hits.names.append(shownDevice);
    // A model already found through its pattern, or equal to the device name, is not listed a
    // second time as a name.
    for (const QString& model : models) {
        if (!model.isEmpty() && searchKey(model).startsWith(key) && !hits.patterns.contains(model)
            && !hits.names.contains(model))
            hits.names.append(model);
    }
    return hits;
}

} // namespace

bool SceneController::koreanNames() const
{
    // Both conditions are needed: the Korea region with an English language still shows the
    // English names.
    return nRegionType == region_KOREA && nCurrentLanguage.contains(QLatin1String("ko_KR"));
}

QString SceneController::displayDeviceName(const VehicleInfo& vehicle) const
{
    // The record's own name stands in when it has no English one. Pages hand this shown text back,
    // and the lookups here compare it with the result of this method, so a name taken before a
    // change of language or region may no longer be found.
    if (vehicle.deviceNameEn.empty() || koreanNames())
        return text(vehicle.deviceName);
    return text(vehicle.deviceNameEn);
}

QString SceneController::displayVehicleName(const VehicleInfo& vehicle) const
{
    // Same rule as for the device name, but decided separately: a record with just one of the two
    // English names can show a mix.
    if (vehicle.vehicleNameEn.empty() || koreanNames())
        return text(vehicle.vehicleName);
    return text(vehicle.vehicleNameEn);
}

QString SceneController::getSelectedVehicleNameEng() const
{
    // The setters here emit selectedVehicleNameEngChanged after they replace mSelectedVehicle. A
    // new writer of that field has to do the same, or listeners are not told.
    return text(mSelectedVehicle.commonInfoName);
}

QString SceneController::getSelectedDeviceName()
{
    const QString name = displayDeviceName(mSelectedVehicle);
    LOG_PRINT(LOG_INFO, "deviceName [%s]", qUtf8Printable(name));
    return name;
}

void SceneController::setSelectedDeviceName(const QString& deviceName)
{
    LOG_PRINT(LOG_INFO, "%s", qUtf8Printable(deviceName));
    // The first record with this shown name wins. If there is none, the earlier selection stays
    // and no signal goes out.
    for (const VehicleInfo& vehicle : mVehicleInfoList) {
        if (displayDeviceName(vehicle) == deviceName) {
            mSelectedVehicle = vehicle;
            emit selectedVehicleNameEngChanged();
            return;
        }
    }
}

// Builds the list in two passes: the registered vehicles first, in record order and regardless of
// the search, then the others, filtered by it. A name that has both kinds of record appears in
// both parts, with different isRegister values.
QVariantList SceneController::getVehicleNameList(const QString& searchName)
{
    LOG_PRINT(LOG_INFO, "vehicle_view.currentText : [%s]",
             qUtf8Printable(searchName));
    QVariantList registered;
    QString previous;
    for (const VehicleInfo& vehicle : mVehicleInfoList) {
        if (!vehicle.isRegistered)
            continue;
        const QString name = displayVehicleName(vehicle);
        // Drops a repeat only when it follows its twin directly: A, A, B, A gives A, B, A. The
        // isEmpty test keeps a first name that is itself empty from being taken for a repeat of
        // the initial `previous`.
        if (!registered.isEmpty() && name == previous)
            continue;
        previous = name;
        registered.append(nameEntry("vehicleName", name, true));
    }
    QStringList others;
    QSet<QString> seen;
    for (const VehicleInfo& vehicle : mVehicleInfoList) {
        if (vehicle.isRegistered)
            continue;
        const QString name = displayVehicleName(vehicle);
        if (seen.contains(name))
            continue;
        // This is a plain substring search in the device or vehicle name that ignores case. It
        // does not use searchKey, so blanks and dots count.
        if (!searchName.isEmpty() && !displayDeviceName(vehicle).contains(searchName, Qt::CaseInsensitive)
            && !name.contains(searchName, Qt::CaseInsensitive))
            continue;
        // Marked as seen only after passing the filter, so a name whose first record fails the
        // search can still be listed through a later record with another device.
        seen.insert(name);
        others.append(name);
    }
    // In Korean the others keep the record order; in other languages they are sorted. The
    // registered names above are left as they are.
    if (!nCurrentLanguage.contains(QLatin1String("ko_KR")))
        others.sort();
    for (const QString& name : others)
        registered.append(nameEntry("vehicleName", name, false));
    return registered;
}

QVariantList SceneController::getDeviceNameList(const QString& vehicleName, const QString& searchName)
{
    LOG_PRINT(LOG_INFO, "vehicle_view.currentText : [%s]",
             qUtf8Printable(vehicleName));
    // Once normalised, an input of just blanks or dots is empty too and leaves the list
    // unfiltered.
    const QString search = searchKey(searchName);
    // The pointers refer to elements of mVehicleInfoList and hold only while that list is
    // unchanged; they do not outlive this call.
    std::vector<const VehicleInfo*> matches;
    for (const VehicleInfo& vehicle : mVehicleInfoList) {
        if (displayVehicleName(vehicle) != vehicleName)
            continue;
        if (!search.isEmpty() && !searchHits(vehicle, displayDeviceName(vehicle), search).any())
            continue;
        matches.push_back(&vehicle);
    }
    // Registered devices come first, then the lower order number: "8 inch" goes before "12 inch",
    // which a text comparison would reverse. The sort is stable, so equal records keep their order
    // in the list.
    std::stable_sort(matches.begin(), matches.end(), [](const VehicleInfo* a, const VehicleInfo* b) {
        if (a->isRegistered != b->isRegistered)
            return a->isRegistered;
        return orderOf(*a) < orderOf(*b);
    });
    QVariantList list;
    for (const VehicleInfo* vehicle : matches)
        list.append(nameEntry("deviceName", displayDeviceName(*vehicle), vehicle->isRegistered));
    return list;
}

QStringList SceneController::getOnlyVehicleNameList(const QString& deviceName)
{
    LOG_PRINT(LOG_INFO, "vehicle_view.currentText : [%s]",
             qUtf8Printable(deviceName));
    QStringList names;
    for (const VehicleInfo& vehicle : mVehicleInfoList) {
        // The whole device name has to match, though case is ignored. Only repeats that follow
        // each other are merged, as in getVehicleNameList.
        if (displayDeviceName(vehicle).compare(deviceName, Qt::CaseInsensitive) != 0)
            continue;
        const QString name = displayVehicleName(vehicle);
        if (names.isEmpty() || names.last() != name)
            names.append(name);
    }
    return names;
}

QVariantList SceneController::getVehicleNameListSearch(const QString& searchName)
{
    LOG_PRINT(LOG_INFO, "vehicle_view.currentText : [%s]",
             qUtf8Printable(searchName));
    QVariantList list;
    QString previous;
    for (const VehicleInfo& vehicle : mVehicleInfoList) {
        // Unlike the other searches this one compares a prefix with case. An empty search is a
        // prefix of every name and so lists all vehicles.
        if (!displayDeviceName(vehicle).startsWith(searchName))
            continue;
        const QString name = displayVehicleName(vehicle);
        // When neighbouring records share a name, the row keeps the isRegister value of the first
        // of them.
        if (!list.isEmpty() && name == previous)
            continue;
        previous = name;
        list.append(nameEntry("vehicleName", name, vehicle.isRegistered));
    }
    return list;
}

// The answer goes out through vehicleModeSwListChanged, not as a return value, and an empty search
// emits three empty lists. The first two lists run in parallel: devices[i] is the device of
// swModels[i].
void SceneController::getVehicleModelSWList(const QString& searchName)
{
    const QString search = searchKey(searchName);
    QStringList swModels;
    QStringList devices;
    QStringList vehicleNames;
    if (!search.isEmpty()) {
        // One row per text and device: the pattern matches in record order,
        // then the software versions, then the names the list shows.
        QList<QPair<QString, QString>> rows[3];
        QSet<QString> collected;
        for (const VehicleInfo& vehicle : mVehicleInfoList) {
            const QString device = displayDeviceName(vehicle);
            const SearchHits hits = searchHits(vehicle, device, search);
            // The order here is the order of the rows in the result, and has to match the three
            // slots of `rows`.
            const QStringList* kinds[3] = {&hits.patterns, &hits.software, &hits.names};
            for (int k = 0; k < 3; ++k) {
                for (const QString& hit : *kinds[k])
                    rows[k].append(qMakePair(hit, device));
            }
            const QString name = displayVehicleName(vehicle);
            // A vehicle's name is collected once, whatever the kind and number of its hits, so
            // this list is not parallel to the other two.
            if (hits.any() && !collected.contains(name)) {
                collected.insert(name);
                vehicleNames.append(name);
            }
        }
        // Repeats are dropped across the kinds as well, and the earliest one stays: a software
        // version equal to a pattern hit of the same device adds no second row. The same text for
        // another device is a row of its own.
        QSet<QPair<QString, QString>> listed;
        for (const auto& kind : rows) {
            for (const auto& row : kind) {
                if (listed.contains(row))
                    continue;
                listed.insert(row);
                swModels.append(row.first);
                devices.append(row.second);
            }
        }
        if (!nCurrentLanguage.contains(QLatin1String("ko_KR")))
            vehicleNames.sort();
    }
    QVariantList vehicles;
    // isRegister is the number 0 for all rows here, whether or not the vehicle is registered,
    // where nameEntry stores a bool.
    for (const QString& name : vehicleNames)
        vehicles.append(QVariantMap{{QStringLiteral("vehicleName"), name}, {QStringLiteral("isRegister"), 0}});
    emit vehicleModeSwListChanged(swModels, devices, vehicles);
}

QString SceneController::getPlatformName()
{
    const char* id = platformTextId(mSelectedVehicle.platform);
    // A platform code without a text gives an empty name, not an error.
    const QString name = id ? DefLanguages::textOf(id) : QString();
    LOG_PRINT(LOG_INFO, "deviceName [%s] length[%d], platform [%s]",
             mSelectedVehicle.deviceName.c_str(), static_cast<int>(mSelectedVehicle.deviceName.size()),
             mSelectedVehicle.platform.c_str());
    return name;
}

QString SceneController::getPlatformFormat()
{
    LOG_PRINT(LOG_INFO, "platform_name: %s", mSelectedVehicle.platform.c_str());
    return QString::fromStdString(vehicle::fileSystemOf(mSelectedVehicle));
}

QString SceneController::getStorageType()
{
    LOG_PRINT(LOG_INFO, "type [%s]", mSelectedVehicle.type.c_str());
    switch (vehicle::driveKindOf(mSelectedVehicle)) {
    case vehicle::DriveKind::SdCard:
        return DefLanguages::textOf("LID_PC_30000_10");
    case vehicle::DriveKind::Usb:
        // For USB the record's own type text is shown as it is, while the SD card and DVD names
        // come from the language texts. A vehicle without a drive kind gets an empty string.
        return text(mSelectedVehicle.type);
    case vehicle::DriveKind::Dvd:
        return DefLanguages::textOf("LID_PC_30000_12");
    case vehicle::DriveKind::None:
        break;
    }
    return {};
}

QString SceneController::getStorageKind()
{
    return QString::fromStdString(vehicle::driveKindCode(vehicle::driveKindOf(mSelectedVehicle)));
}

QString SceneController::getVehicleImageName()
{
    LOG_PRINT(LOG_INFO, "vehicleImageName [%s]",
             mSelectedVehicle.platformImageName.c_str());
    return text(mSelectedVehicle.platformImageName);
}

QString SceneController::getDeviceImageName()
{
    return text(mSelectedVehicle.deviceImageName);
}

QString SceneController::getMapImageName()
{
    LOG_PRINT(LOG_INFO, "mapImageName [%s]", mSelectedVehicle.mapImageName.c_str());
    return text(mSelectedVehicle.mapImageName);
}

// Returns true only if the network answered and the vehicle's description was fetched. Otherwise
// it adds an error record, moves to the matching error scene and returns false, so a caller need
// not show the error itself.
bool SceneController::sendSelectVehicleInfo()
{
    const auto record = [this](int code, const std::string& infPath) {
        // This also runs when the checks ended as Offline because there is no platform; there is
        // then nowhere to write the record.
        if (!mPlatform)
            return;
        ErrorLogRecord entry(ErrorLogRecord::Error, code);
        entry.addArguments(errorlog::_ProcessState("1"), errorlog::_ErrorDetail(ErrorDetail::NetworkLost));
        if (!infPath.empty())
            entry.addArguments(errorlog::_InfPath(infPath));
        mPlatform->addErrorLog(entry);
    };
    // The checks wait for the network on a worker; the vehicle is the one
    // picked when the page asked.
    enum class Outcome { Offline, NoDescription, Ready };
    HPlatformInterface* platform = mPlatform;
    const VehicleInfo vehicle = mSelectedVehicle;
    // Without a platform the worker is not started. The lambda holds copies of the pointer and the
    // vehicle and does not touch the controller's fields from the worker. The download is not
    // tried when the network check fails.
    const Outcome outcome = !platform ? Outcome::Offline : waitOnWorker<Outcome>([platform, vehicle] {
        if (!platform->requestNetworkState())
            return Outcome::Offline;
        return platform->requestINFFileDownload(vehicle) ? Outcome::Ready : Outcome::NoDescription;
    });
    if (outcome == Outcome::Offline) {
        record(1, std::string());
        // An error scene that is already showing is not requested again; the record above is added
        // either way.
        if (nSceneID != kNetworkVehicleErrorScene)
            sendCurrentViewMode(kNetworkVehicleErrorScene);
        return false;
    }
    if (outcome == Outcome::NoDescription) {
        // The path logged is that of the copied vehicle, the one the worker tried, and not of
        // whatever is selected by now.
        record(2, vehicle.infUrl);
        if (nSceneID != kInfDownloadErrorScene)
            sendCurrentViewMode(kInfDownloadErrorScene);
        return false;
    }
    return true;
}

QVariantList SceneController::getDriveNameAllList()
{
    return mDriveNameAllList;
}

QVariantList SceneController::getListGeneration()
{
    QVariantList list;
    // The rows keep this order. Codes that share a text need just one row: 16 and 13 have the same
    // id, and only 16 is listed.
    for (int number : {16, 14, 12, 8, 7, 6, 5, 4, 3, 2}) {
        const char* id = platformTextId(std::to_string(number));
        list.append(QVariantMap{{QStringLiteral("platformName"), id ? DefLanguages::textOf(id) : QString()},
                                {QStringLiteral("PlatformNumber"), number}});
    }
    return list;
}

void SceneController::setVehiclePlatformModelList(const QString& searchModel)
{
    for (const VehicleInfo& vehicle : mDealerVehicleList) {
        if (displayDeviceName(vehicle) != searchModel)
            continue;
        HPlatformInterface* platform = mPlatform;
        // The worker gets its own copy of the model, independent of mDealerVehicleList. After the
        // wait the loop is left without reading `vehicle` again.
        const VehicleInfo model = vehicle;
        const bool accepted
            = platform && waitOnWorker<bool>([platform, model] { return platform->requestINFFileDownload(model); });
        LOG_PRINT(LOG_INFO, "[ %s ] => %d", qUtf8Printable(searchModel),
                 accepted ? 1 : 0);
        // The dealer download starts only after the description was accepted. On a refusal the
        // result is logged and the scene stays as it is.
        if (accepted && mUpdateScene)
            mUpdateScene->onUpdateSceneState(QmlSceneController::US_StartDealerDownload,
                                              QmlSceneController::UST_DealerModel);
        // Stops at the first model with this name, also after a refusal; later records with the
        // same name are not tried.
        return;
    }
}

// ---- written by the vehicle manager ---------------------------------------------------------

void SceneController::setSelectedVehicle(const VehicleInfo& vehicle, const StorageDeviceList& drives)
{
    // The vehicle and the drives are stored before the signals and the change of scene, so that
    // whatever reacts to these reads the new values. Keep this order.
    mSelectedVehicle = vehicle;
    setDriveList(drives);
    emit selectedVehicleNameEngChanged();
    sendCurrentViewMode(kSelectedVehicleScene);
    emit updateSelectedVehicleInfoScreen();
}

void SceneController::setVehicleInfoList(const std::vector<VehicleInfo>& vehicles)
{
    mVehicleInfoList = vehicles;
    // The old selection may not be in the new list, so it is reset to an empty record; the getters
    // above then work on empty fields until a vehicle is picked.
    mSelectedVehicle = VehicleInfo();
    emit selectedVehicleNameEngChanged();
    sendCurrentViewMode(kVehicleListScene);
    emit vehicleInfoSetting();
}

void SceneController::setVehicleInfoListLastMode(const std::vector<VehicleInfo>& vehicles, const VehicleInfo& lastMode)
{
    mVehicleInfoList = vehicles;
    // The selection is taken over as given and is not looked up in the new list; the caller has to
    // pass a vehicle that belongs there.
    mSelectedVehicle = lastMode;
    emit selectedVehicleNameEngChanged();
    sendCurrentViewMode(kVehicleListScene);
    emit vehicleInfoSetting();
}

void SceneController::setDealerVehicleList(const std::vector<VehicleInfo>& vehicles)
{
    mDealerVehicleList = vehicles;
}

void SceneController::setDriveNameAllList(const QVariantList& list)
{
    mDriveNameAllList = list;
}

void SceneController::setAuthenticatedVehicle(int brand)
{
    // Each answer opens the popup, also for the same brand again.
    store(nAuthenticatedVehicle, brand, &SceneController::authenticatedVehicleChanged, EveryWrite);
}

void SceneController::setMatchedVehicle(const QString& brandCode, const QString& model)
{
    // No signal goes out, so both values have to be set before a page reads them.
    mMatchedBrandCode = brandCode;
    nMatchedModel = model;
}

QString SceneController::getMatchedBrand() const
{
    if (mMatchedBrandCode == QLatin1String("LM"))
        return DefLanguages::textOf("LID_PC_10100_01");
    if (mMatchedBrandCode == QLatin1String("ZO"))
        return DefLanguages::textOf("LID_PC_10100_02");
    // Any code other than "LM" and "ZO" ends here, including the empty one before
    // setMatchedVehicle was called.
    return DefLanguages::textOf("LID_PC_10100_03");
}

void SceneController::setVehicleImagesPath(const QString& path)
{
    store(strVehicleImagesPath, path, &SceneController::vehicleImagesPathChanged);
}

void SceneController::setSearchVersion(int value)
{
    // The call itself is the event: the signal goes out each time, also for a repeated value.
    LOG_PRINT(LOG_INFO, "[ %d ]", value);
    emit searchVersionChanged();
}

void SceneController::setNewMap(int value)
{
    LOG_PRINT(LOG_INFO, "[ %d ]", value);
    emit newMapChanged();
}
