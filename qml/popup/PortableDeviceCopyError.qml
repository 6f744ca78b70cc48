import QtQuick 2.9

// A file could not be copied onto the removable drive (code 201, with the file's name).
PortableDeviceCopyFailure {
    id: portableDeviceCopyFail

    sceneId: 50 // scene_PORTABLE_DEVICE_COPY_ERROR
    codeLiteral: " 201 : ERR_COPY( "
    errorLogKind: "copy"
    // Before start the line shows a placeholder for the file name.
    initialFromController: false
    initialFileName: SceneController.nCurrentLanguage === "ko_KR" ? "파일명" : "File Name"
}
