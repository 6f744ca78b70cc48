import QtQuick 2.9

// Asks to confirm the SD card is in; the update manager checks on OK.
PortableDeviceInsertConfirm {
    id: sdCardAfterInsertConfirm

    sceneId: 66
    titleText: idString.LID_PC_40102_01
    bodyText: idString.LID_PC_40102_02
    cancelText: idString.LID_PC_40102_04
    followsDrives: false
}
