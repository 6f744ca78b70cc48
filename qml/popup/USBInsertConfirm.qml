import QtQuick 2.9

// Asks for the USB stick; OK only while a removable drive is attached.
PortableDeviceInsertConfirm {
    id: usbInsertConfirm

    sceneId: 69
    titleText: idString.LID_PC_40103_05
    bodyText: idString.LID_PC_40103_06
    cancelText: idString.LID_PC_40103_04
}
