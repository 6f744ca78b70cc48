import QtQuick 2.9

// Asks to confirm the USB stick is in; the update manager checks on OK.
PortableDeviceInsertConfirm {
    id: usbAfterInsertConfirm

    sceneId: 68
    titleText: idString.LID_PC_40102_05
    bodyText: idString.LID_PC_40102_06
    cancelText: idString.LID_PC_40103_04
    followsDrives: false
    mirrorTexts: false
}
