import QtQuick 2.9

// A copied file's size does not match the package (code 202, with the file's name).
PortableDeviceCopyFailure {
    id: portableDeviceCopyFileSizeError

    sceneId: 84 // scene_PORTABLE_DEVICE_COPY_FILESIZE_ERROR
    codeLiteral: " 202 : ERR_FILE_SIZE( "
}
