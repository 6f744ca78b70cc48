// SceneController: texts with one placeholder filled in.
#include "scene/SceneController.h"

#include "foundation/Brand.h"
#include "foundation/Log.h"
#include "scene/DefLanguages.h"
#include "scene/FolderRules.h"

#include <algorithm>
#include <cmath>

namespace {

// The request arrives as a plain int and is switched on against these values, so their numbers are
// a contract with the callers; add new kinds at the end and do not renumber.
enum InsertKind { kBrand = 0, kRegion = 1, kDriveName = 2, kDiskFreeSize = 3, kVehicle = 4 };

const char* brandTextId(int brand)
{
    switch (brand) {
    case Brand::Lustrem:
        return "LID_PC_10000_01";
    case Brand::Zol:
        return "LID_PC_10000_02";
    case Brand::Pravenu:
        return "LID_PC_10000_03";
    default:
        return nullptr;
    }
}

const char* regionTextId(int region)
{
    static const char* const kIds[] = {
        "LID_PI_10101_07", // 0 Korea
        "LID_PI_10101_02", // 1 United States
        "LID_PI_10101_06", // 2 Canada
        "LID_PI_10101_04", // 3 Europe
        "LID_PI_10101_12", // 4 Russia
        "LID_PI_10101_11", // 5 Turkey
        "LID_PI_10101_08", // 6 Australia
        "LID_PI_10101_01", // 7 New Zealand
        "LID_PI_10101_03", // 8 Brazil
        "LID_PI_10101_05", // 9 Middle East
    };
    // An index outside the table gets the text of row 0, so both -1 and 10 give "LID_PI_10101_07".
    // The row order has to follow the region numbers.
    if (region < 0 || region >= static_cast<int>(std::size(kIds)))
        return "LID_PI_10101_07";
    return kIds[region];
}

// Replaces the first `placeholder` of `text`; a text without one stays.
void replaceFirst(QString& text, const char* placeholder, const QString& value)
{
    const QLatin1String mark(placeholder);
    // One search and one replacement: the inserted value is not scanned again, so a name that
    // itself contains the mark cannot cause a second insertion.
    const int at = text.indexOf(mark);
    if (at >= 0)
        text.replace(at, mark.size(), value);
}

} // namespace

QString SceneController::sendInsertStringRequest(int kind, const QString& text)
{
    QString result = text;
    switch (kind) {
    case kBrand: {
        const char* id = brandTextId(nBrandType);
        // A brand without a text id still has its "%s" replaced, by nothing, so the raw mark is
        // not shown.
        replaceFirst(result, "%s", id ? DefLanguages::textOf(id) : QString());
        break;
    }
    case kRegion:
        replaceFirst(result, "%s", DefLanguages::textOf(regionTextId(nRegionType)));
        break;
    case kDriveName: {
        const StorageDeviceList selected = getSelectedDriveList();
        // Must come before front(), which is undefined on an empty list. The text then goes back
        // with its "%s" still in it.
        if (selected.empty()) {
            LOG_PRINT(LOG_INFO, "no drive selected");
            break;
        }
        replaceFirst(result, "%s", folderrules::driveDisplayName(selected.front().second));
        break;
    }
    // The figure is rounded up to whole units and is at least 1: 3.2 becomes "4", 4.0 stays "4"
    // and 0 becomes "1".
    case kDiskFreeSize: {
        // Freeing the figure shown is enough for the check to pass.
        const qlonglong whole = std::max<qlonglong>(1, static_cast<qlonglong>(std::ceil(mNeededDownloadGb)));
        replaceFirst(result, "%d", QString::number(whole));
        break;
    }
    case kVehicle:
        replaceFirst(result, "[#Vehicle#]", displayVehicleName(mSelectedVehicle));
        break;
    default:
        break;
    }
    LOG_PRINT(LOG_INFO, "kind [ %d ] => [ %s ]", kind, qUtf8Printable(result));
    return result;
}
