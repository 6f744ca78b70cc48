import QtQuick 2.9
import "../system"

// Every download finished, but no archive to unpack was formed from the
// downloaded parts.
DecompressionErrorPopup {
    id: decompressionError
    pageScene: systemInfo.scene_DECOMPRESSION_ERROR4
    codeText: "4 : ERR_UNZIP_FAIL_RENAME"

    SystemInfo { id: systemInfo }
}
