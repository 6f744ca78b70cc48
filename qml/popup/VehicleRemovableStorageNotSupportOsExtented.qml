import QtQuick 2.9

// The selected drive is formatted Mac OS Extended, which the update cannot use.
RemovableStorageUnusable {
    id: vehicleRemovableStorageNotSupportOsExtendted
    titleText: idString.LID_PC_20703_01
    reasonText: idString.LID_PC_20703_02
    adviceText: idString.LID_PC_20703_03
    confirmText: idString.LID_PC_20703_04
}
