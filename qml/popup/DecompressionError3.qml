import QtQuick 2.9
import "../system"

// A downloaded archive did not open or its entries did not extract.
DecompressionErrorPopup {
    id: decompressionError
    pageScene: systemInfo.scene_DECOMPRESSION_ERROR3
    codeText: "3 : ERR_UNZIP_FAIL_MODULE"

    SystemInfo { id: systemInfo }
}
