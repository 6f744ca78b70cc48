import QtQuick 2.9
import "../system"

// A reduced top bar: the region and its name, then Help, Minimise and
// Close. Close always asks first.
Rectangle {
    id: top_right

    FontInfo { id: fontInfo }

    Row {
        id: topRight1
        leftPadding: 30
        spacing: sizeInfo.w_TOP_ICON_LOCATION_X
        width: sizeInfo.w_TOP_ICON_RIGHT_TYPE1
        LayoutMirroring.enabled: SceneController.nLayoutMirroringEnabled

        Image {
            id: locationImg
            source: imageInfo.imgRegion
            width: 24
            height: header.height
            fillMode: Image.Pad
            visible: true
        }
        Text {
            id: location_name
            text: SceneController.nLocation
            color: fontInfo.topTextColor
            font.family: qebFont.name
            font.pixelSize: fontInfo.fontsizeRegular16
            font.capitalization: Font.Capitalize
            horizontalAlignment: Text.AlignRight
            verticalAlignment: Text.AlignVCenter
            height: header.height
            visible: locationImg.visible
            LayoutMirroring.enabled: SceneController.nLayoutMirroringEnabled
        }
        Image {
            id: headerLine3
            width: sizeInfo.w_TOP_ICON_HEADER_LINE
            height: header.height
            source: imageInfo.imgHeaderLine
            fillMode: Image.PreserveAspectFit
        }
        CustomTopHelpButton {
            id: helpImg
            objectName: "helpImg"
            imgWidth: sizeInfo.w_TOP_ICON_SIZE_26
            imgHeight: header.height
            source: imageInfo.imgIconHelpNormal
            onClicked: {
                dltLog.hlog(systemInfo.iLOG_INFO, "CustomTopTypeLogin helpImg Click")
                SceneController.sendOpenUrlRequest(systemInfo.siteUpdateGuide)
            }
        }
        Image {
            id: headerLine4
            width: sizeInfo.w_TOP_ICON_HEADER_LINE
            height: header.height
            source: imageInfo.imgHeaderLine
            fillMode: Image.PreserveAspectFit
        }
        CustomTopHideButton {
            id: hideImg
            objectName: "hideImg"
            imgWidth: sizeInfo.w_TOP_ICON_SIZE_20
            imgHeight: header.height
            source: imageInfo.imgIconMiniNormal
            onClicked: {
                dltLog.hlog(systemInfo.iLOG_INFO, "hideImg Click")
                window.showMinimized()
            }
        }
        CustomTopCloseButton {
            id: exitImg
            objectName: "exitImg"
            imgWidth: sizeInfo.w_TOP_ICON_SIZE_20
            imgHeight: header.height
            source: imageInfo.imgIconCloseNormal
            onClicked: {
                dltLog.hlog(systemInfo.iLOG_INFO, "Qeb Update Finish Start")
                SceneController.sendCurrentViewMode(systemInfo.scene_CLOSE_PROGRAM)
            }
        }
    }
}
