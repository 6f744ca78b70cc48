import QtQuick 2.9

// Asks for the SD card; OK only while a removable drive is attached.
PortableDeviceInsertConfirm {
    id: sdCardInsertConfirm

    sceneId: 67
    titleText: idString.LID_PC_40103_01
    bodyText: idString.LID_PC_40103_02
    cancelText: idString.LID_PC_40103_04
}
