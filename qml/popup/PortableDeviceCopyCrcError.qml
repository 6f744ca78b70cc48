import QtQuick 2.9

// A copied file's check sum does not match the package (code 203, with the file's name).
PortableDeviceCopyFailure {
    id: portableDeviceCopyCrcError

    sceneId: 85 // scene_PORTABLE_DEVICE_COPY_CRC_ERROR
    codeLiteral: " 203 : ERR_FILE_CRC( "
}
