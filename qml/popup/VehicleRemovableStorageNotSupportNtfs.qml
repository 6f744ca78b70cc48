import QtQuick 2.9

// The selected drive is formatted NTFS, which the update cannot use.
RemovableStorageUnusable {
    id: vehicleRemovableStorageNotSupportNtfs
    titleText: idString.LID_PC_20702_01
    reasonText: idString.LID_PC_20702_02
    adviceText: idString.LID_PC_20702_03
    confirmText: idString.LID_PC_20702_04
}
