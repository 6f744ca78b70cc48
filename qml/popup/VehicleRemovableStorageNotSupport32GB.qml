import QtQuick 2.9
import "../system"

// The selected drive is too large to be formatted FAT32 for a device that
// needs it; the reason shrinks to fit its line rather than run off.
RemovableStorageUnusable {
    id: vehicleRemovableStorageNotSupport32GBVeiw
    titleText: idString.LID_PC_20706_01
    reasonText: idString.LID_PC_20706_02
    adviceText: idString.LID_PC_20706_03
    confirmText: idString.LID_PC_20706_04
    reasonWidth: sizeInfo.w_ORVANDO_WIDTH - 50
    reasonLeftPadding: 25
    reasonLineHeight: 1.4
    reasonMinimumPixelSize: fontInfo.fontsizeRegular18
    adviceTopPadding: 60
    adviceLineHeight: 1.4
    FontInfo { id: fontInfo }
    SizeInfo { id: sizeInfo }
}
