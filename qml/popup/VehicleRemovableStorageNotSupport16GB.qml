import QtQuick 2.9

// The selected drive's file system cannot take the update (the texts of
// the NTFS notice, the advice set lower).
RemovableStorageUnusable {
    id: vehicleRemovableStorageNotSupport16GBView
    titleText: idString.LID_PC_20702_01
    reasonText: idString.LID_PC_20702_02
    adviceText: idString.LID_PC_20702_03
    confirmText: idString.LID_PC_20702_04
    adviceTopPadding: 60
}
