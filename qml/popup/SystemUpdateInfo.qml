import QtQuick 2.9
import QtQuick.Window 2.0
import QtQuick.Layouts 1.3
import QtQuick.Controls 2.2
import QtQuick.Controls.Material 2.1
import QtQuick.Controls.Universal 2.1
import QtQuick.Dialogs 1.1
import TopIconStateModel 1.0
import "../system"
import "../common"

// The web page that tells how to start the system update in the car, for
// the selected vehicle's head unit, in a dialog over the dimmed page. OK
// goes on as the end of a copy does (the idle warning in Europe, Russia
// and Turkey, the download complete page elsewhere); back returns to the
// selected vehicle.
Page {
    id: sdcardInfoView

    signal backClicked()
    signal start()

    background: popup2bg

    FontInfo { id: fontInfo }
    ImageInfo { id: imageInfo }
    SizeInfo { id: sizeInfo }
    SystemInfo { id: systemInfo }
    DLTLog { id: dltLog }
    FontLoader {
        id: qebFont
        source: SceneController.nFontInfo
    }

    function guideLoadingChanged(progress) {
        dltLog.hlog(systemInfo.iLOG_INFO, "SystemUpdateInfo.qml onLoadingChanged " + progress)
        if (progress === 100)
            webView.visible = true
    }

    onStart: {
        TopIconStateModel.homeEnabled = true
        TopIconStateModel.backEnabled = true
        TopIconStateModel.settingsEnabled = true
        TopIconStateModel.bottomsEnabled = false
    }
    onBackClicked: SceneController.sendCurrentViewMode(systemInfo.scene_VEHICLE_SELECT_INFO)

    Rectangle {
        id: popup2bg
        implicitWidth: 900
        implicitHeight: sizeInfo.h_ORVANDO_POPUP_TYPE1_HEIGHT
        color: fontInfo.dimmingBGColor
        opacity: 0.8
    }

    MouseArea {
        id: ma
        anchors.fill: parent
        onPressed: dltLog.hlog(systemInfo.iLOG_INFO, "MouseArea onPressed")
    }

    Pane {
        id: pane
        objectName: "pane"
        width: 750
        height: 520
        topPadding: 0
        leftPadding: 0
        rightPadding: 0
        bottomPadding: 0
        anchors.centerIn: parent

        Column {
            id: body_column
            width: pane.width
            height: 570

            CommonTitle {
                id: common_title
                objectName: "common_title"
                width: pane.width
                height: 60
                anchors.horizontalCenter: parent.horizontalCenter
                text: idString.LID_PC_40104_01
                textcolor: "#868B8F"
                bgcolor: "#DFDFDF"
                LayoutMirroring.enabled: SceneController.nLayoutMirroringEnabled
                onClicked: buttoSystemUpdatenfoConfirm.clicked()
            }
            Column {
                id: systemUpdateimage
                width: 750
                height: 390
                // The web engine comes in only for an https address.
                Loader {
                    id: webView
                    objectName: "webView"
                    property string guideUrl: SceneController.getSystemInfoUrl()
                    width: systemUpdateimage.width
                    height: systemUpdateimage.height
                    visible: false
                    active: /^https:\/\//i.test(guideUrl)
                    source: "../common/GuideWebView.qml"
                    onLoaded: {
                        item.zoomFactor = 0.85
                        item.view = sdcardInfoView
                        item.url = webView.guideUrl
                    }
                }
            }
            Column {
                topPadding: 5
                leftPadding: 35
                rightPadding: 35
                height: 30
                Row {
                    id: bottom_row
                    // The same place mirrored: the row ends where it starts.
                    leftPadding: 237
                    rightPadding: 237
                    spacing: 10
                    width: pane.width - 70
                    CommonButtonType1 {
                        id: buttoSystemUpdatenfoConfirm
                        objectName: "buttoSystemUpdatenfoConfirm"
                        text: idString.LID_PC_40104_04
                        LayoutMirroring.enabled: SceneController.nLayoutMirroringEnabled
                        onClicked: {
                            var region = SceneController.nRegionType
                            if (region === systemInfo.region_EUROPE || region === systemInfo.region_RUSSIA
                                    || region === systemInfo.region_TURKEY)
                                SceneController.sendCurrentViewMode(systemInfo.scene_NO_IDLLING)
                            else
                                SceneController.sendCurrentViewMode(systemInfo.scene_UPDATE_DOWNLOAD_COMPLETE)
                        }
                    }
                }
            }
        }
    }
}
