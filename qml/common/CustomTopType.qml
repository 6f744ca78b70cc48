import QtQuick 2.15
import "../system"
import QmlSceneController 1.0

// The icon row at the right end of the main window's header: Home, Back,
// Settings, Help, Minimise and Close. The bar decides what each click does
// from the scene shown: which confirmation opens, when a running download
// or copy is halted first, when the program quits at once.
Item {
    id: top_right

    property alias homeEnabled: homeImg.isEnabled
    property alias backEnabled: backImg.isEnabled
    property alias settingsEnabled: settingImg.isEnabled

    function updateCompleteScreenValueInitialize() {
        UpdateSceneController.nPortableDeviceCompleteMode = false
        UpdateSceneController.nOtherVehicleCompleteMode = false
    }

    Row {
        id: topRight1
        // A mirrored Row keeps its paddings where they are: the padding
        // goes to the start side itself.
        leftPadding: SceneController.nLayoutMirroringEnabled ? 0 : 14
        rightPadding: SceneController.nLayoutMirroringEnabled ? 14 : 0
        spacing: sizeInfo.w_TOP_ICON_LOCATION_X
        // As wide as its icons at least: a mirrored row lays them out from
        // its right edge, and any overflow would leave the window.
        width: Math.max(sizeInfo.w_TOP_ICON_RIGHT_TYPE1, implicitWidth)
        LayoutMirroring.enabled: SceneController.nLayoutMirroringEnabled

        CustomTopHomeButton {
            id: homeImg
            objectName: "homeImg"
            imgWidth: sizeInfo.w_TOP_ICON_SIZE_26
            imgHeight: header.height
            onClicked: {
                if (!homeImg.isEnabled) {
                    dltLog.hlog(systemInfo.iLOG_INFO, "CustomTopHomeButton Disable")
                    return
                }
                dltLog.hlog(systemInfo.iLOG_INFO, "CustomTopHomeButton Click: " + SceneController.nSceneID)
                top_right.updateCompleteScreenValueInitialize()
                if (SceneController.nSceneID === systemInfo.scene_HOME) {
                    dltLog.hlog(systemInfo.iLOG_INFO, "Current Scene is Home")
                    return
                }
                if (SceneController.nSceneID === systemInfo.scene_UPDATE_DOWNLOAD) {
                    SceneController.sendCurrentViewMode(systemInfo.scene_UPDATE_STOP_CHECK)
                    return
                }
                if (SceneController.nSceneID === systemInfo.scene_PORTABLE_DEVICE_COPY) {
                    SceneController.sendCurrentViewMode(systemInfo.scene_PORTABLE_DEVICE_COPY_CANCEL)
                    return
                }
                SceneController.sendSettingsCancel()
                stackView.clear()
            }
        }
        Image {
            id: headerLine1
            width: sizeInfo.w_TOP_ICON_HEADER_LINE
            height: header.height
            source: imageInfo.imgHeaderLine
            fillMode: Image.PreserveAspectFit
        }
        CustomTopBackButton {
            id: backImg
            objectName: "backImg"
            imgWidth: sizeInfo.w_TOP_ICON_SIZE_26
            imgHeight: header.height
            onClicked: {
                dltLog.hlog(systemInfo.iLOG_INFO, "CustomTopType backImg Click SceneController.nSceneID => " + SceneController.nSceneID)
                dltLog.hlog(systemInfo.iLOG_INFO, "CustomTopType backImg stackView.get => " + stackView.get(stackView.depth) + stackView.depth)
                if (backImg.isEnabled) {
                    dltLog.hlog(systemInfo.iLOG_INFO, "CustomTopBackButton Click")
                    SceneController.clickBack()
                } else {
                    dltLog.hlog(systemInfo.iLOG_INFO, "CustomTopBackButton Disable")
                }
            }
        }
        Image {
            id: headerLine2
            width: sizeInfo.w_TOP_ICON_HEADER_LINE
            height: header.height
            source: imageInfo.imgHeaderLine
            fillMode: Image.PreserveAspectFit
        }
        CustomTopSettingButton {
            id: settingImg
            objectName: "settingImg"
            imgWidth: sizeInfo.w_TOP_ICON_SIZE_26
            imgHeight: header.height
            onClicked: {
                if (!settingImg.isEnabled) {
                    dltLog.hlog(systemInfo.iLOG_INFO, "CustomTopSettingButton Disable")
                    return
                }
                dltLog.hlog(systemInfo.iLOG_INFO, "CustomTopSettingButton Click" + SceneController.nSceneID)
                SceneController.nSettingBrandType = SceneController.nBrandType
                // The main window opens the settings or the network error
                // page from the result of this check.
                SceneController.sendNetworkChecking()
            }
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
                dltLog.hlog(systemInfo.iLOG_INFO, "CustomTopType helpImg Click")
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
                dltLog.hlog(systemInfo.iLOG_INFO, "Qeb Update Finish Start" + SceneController.nSceneID)
                const scene = SceneController.nSceneID
                if (scene === systemInfo.scene_CLOSE_PROGRAM
                        || scene === systemInfo.scene_SETTINGS_REGION_SERVICE_CHANGE_INFO
                        || scene === systemInfo.scene_SETTINGS_REGION_SERVICE_DISABLE_INFO) {
                    UpdateSceneController.onUpdatePageSceneState(systemInfo.scene_CLOSE_PROGRAM, QmlSceneController.UMA_CLOSE)
                    SceneController.sendFinishComplete()
                    return
                }
                if ((scene === systemInfo.scene_UPDATE_DOWNLOAD || scene === systemInfo.scene_PORTABLE_DEVICE_COPY)
                        && UpdateSceneController.nCopyPauseState !== true) {
                    UpdateSceneController.onUpdatePageSceneState(systemInfo.scene_PORTABLE_DEVICE_COPY,
                                                                 QmlSceneController.UMA_PortableFileCopyPause)
                }
                SceneController.sendCurrentViewMode(systemInfo.scene_CLOSE_PROGRAM)
            }
        }
    }
}
