import QtQuick 2.9

// The removable drive went away during the copy (code 204).
PortableDeviceCopyFailure {
    id: portableDeviceCopyRemoveError

    sceneId: 86 // scene_PORTABLE_DEVICE_COPY_REMOVE_ERROR
    codeLiteral: " 204 : ERR_REMOVED_FLASH"
    namesFile: false
    adviceText: idString.LID_PC_30200_09
    errorLogKind: "remove"
}
