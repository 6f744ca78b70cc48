import QtQuick 2.9
import QtQuick.Controls 2.2
import QmlSceneController 1.0
import TopIconStateModel 1.0
import "../system"
import "../common"

// How to find the software version of the car's navigation device, before
// the vehicle list: two numbered guide lines, a picture of the device's
// version screen, where to find it in the car, and "Do Not Show Again"
// (kept per brand). Opened from the vehicle list's guide link (guide
// mode) it only closes; after a vehicle change it shows the vehicle list
// again; otherwise it tells the vehicle manager, which shows the list.
NoticeCard {
    id: page
    titleText: idString.LID_PC_20304_01
    titleTextSize: SceneController.nCurrentLanguage === "bg_BG" ? fontInfo.fontsizeRegular20 : fontInfo.fontsizeRegular22

    property int guideMode: 0

    FontInfo { id: fontInfo }
    ImageInfo { id: imageInfo }
    SystemInfo { id: systemInfo }

    function brandTopPadding() {
        if (SceneController.nBrandType === systemInfo.brand_LUSTREM)
            return 4
        if (SceneController.nBrandType === systemInfo.brand_ZOL)
            return 3
        if (SceneController.nBrandType === systemInfo.brand_PRAVENU)
            return 2
        return 0
    }
    function brandImageSuffix() {
        if (SceneController.nBrandType === systemInfo.brand_LUSTREM)
            return "x"
        if (SceneController.nBrandType === systemInfo.brand_ZOL)
            return "z"
        if (SceneController.nBrandType === systemInfo.brand_PRAVENU)
            return "v"
        return ""
    }
    function brandLineHeight() {
        return SceneController.nBrandType === systemInfo.brand_LUSTREM ? 1.3 : 1.1
    }
    // A badge picture of the brand; none for no brand.
    function badge(template) {
        var suffix = brandImageSuffix()
        return suffix === "" ? "" : template.arg(suffix)
    }

    function sendOk() {
        SceneController.onSceneState(QmlSceneController.VEHICLEM,
                                     QmlSceneController.VMSS_NotificationSearchVersion + QmlSceneController.VMA_OK)
    }

    function btnConfirm() {
        if (guideMode === 1) {
            guideMode = 0
            SceneController.closePopup()
            return
        }
        if (SceneController.nVehicleInfoChangeMode === true) {
            var before = SceneController.nBeforeSceneID
            if (before === systemInfo.scene_VEHICLE_SELECT || before === systemInfo.scene_SERCH_VERSION) {
                SceneController.closePopup()
            } else if (before === systemInfo.scene_VEHICLE_SELECT_INFO) {
                SceneController.sendCurrentViewMode(systemInfo.scene_VEHICLE_SELECT)
                SceneController.vehicleInfoChanged()
            } else {
                SceneController.nVehicleInfoChangeMode = false
                sendOk()
            }
            return
        }
        sendOk()
    }

    onStart: {
        var korea = SceneController.nRegionType === systemInfo.region_KOREA
        TopIconStateModel.homeEnabled = korea
        TopIconStateModel.backEnabled = korea
        TopIconStateModel.settingsEnabled = true
        TopIconStateModel.bottomsEnabled = false
    }
    onBackClicked: {
        UpdateSceneController.setSearchVersionCheckBoxState(false)
        var states = UpdateSceneController.getVehicleMatchInfoState()
        if (guideMode === 1) {
            guideMode = 0
            SceneController.closePopup()
        } else if (SceneController.nVehicleInfoChangeMode === true) {
            SceneController.nVehicleInfoChangeMode = false
            var before = SceneController.nBeforeSceneID
            if (before === systemInfo.scene_VEHICLE_SELECT_INFO || before === systemInfo.scene_VEHICLE_SELECT)
                SceneController.sendCurrentViewMode(systemInfo.scene_VEHICLE_SELECT_INFO)
            else
                SceneController.sendCurrentViewMode(systemInfo.scene_LOGIN)
        } else if (states["StoragePathState"] !== 0) {
            SceneController.sendCurrentViewMode(systemInfo.scene_STORAGE_PATH)
        } else {
            SceneController.sendCurrentViewMode(systemInfo.scene_LOGIN)
        }
    }
    onReturnKeyPressed: buttonOK.clicked()
    onTitleClicked: buttonOK.clicked()

    Connections {
        target: UpdateSceneController
        function onGuideModeJoin() {
            page.guideMode = 1
            checkbox.visible = false
        }
    }

    Column {
        id: body
        width: 750
        height: 374
        leftPadding: 35
        topPadding: 26

        Row {
            id: num1
            spacing: 10
            width: 680
            height: firstGuideText.lineCount === 1 ? 25 : 40
            LayoutMirroring.enabled: SceneController.nLayoutMirroringEnabled
            Image {
                objectName: "badge1"
                width: 24
                height: 24
                source: page.badge(imageInfo.imgIconNum1)
            }
            Text {
                id: firstGuideText
                objectName: "firstGuideText"
                width: 646
                height: lineCount === 1 ? 25 : 40
                topPadding: lineCount === 1 ? page.brandTopPadding() : 0
                color: "#5e6c7d"
                horizontalAlignment: Text.AlignLeft
                wrapMode: Text.WordWrap
                lineHeight: page.brandLineHeight()
                font.pixelSize: fontInfo.fontsizeRegular18
                font.family: fontName
                LayoutMirroring.enabled: SceneController.nLayoutMirroringEnabled
                text: idString.LID_PC_20304_12
            }
        }
        Column {
            id: finalStatement
            width: 680
            height: 129
            topPadding: 7
            LayoutMirroring.enabled: SceneController.nLayoutMirroringEnabled
            Image {
                id: finalImage
                objectName: "finalImage"
                width: finalStatement.width
                height: 129
                fillMode: Image.PreserveAspectFit
                source: SceneController.nLayoutMirroringEnabled ? "qrc:/Resource/image/bg_navi_ver_check_1_ab_cross.png"
                      : SceneController.nCurrentLanguage === systemInfo.lan_Korean ? "qrc:/Resource/image/bg_navi_ver_check_1_kr_cross.png"
                      : "qrc:/Resource/image/bg_navi_ver_check_1_cross.png"
            }
        }
        Column {
            id: finalText
            width: 680
            height: 73
            topPadding: 15
            LayoutMirroring.enabled: SceneController.nLayoutMirroringEnabled
            Text {
                id: pc20304_09_text
                horizontalAlignment: Text.AlignLeft
                width: parent.width
                height: parent.height
                color: "#a4aab1"
                lineHeight: 1.1
                wrapMode: Text.WordWrap
                fontSizeMode: Text.VerticalFit
                maximumLineCount: 4
                minimumPointSize: 12
                font.pixelSize: fontInfo.fontsizeRegular16
                font.family: fontName
                LayoutMirroring.enabled: SceneController.nLayoutMirroringEnabled
                text: idString.LID_PC_20304_09
            }
        }
        Row {
            id: num2
            spacing: 10
            width: 680
            height: 40
            topPadding: 29
            LayoutMirroring.enabled: SceneController.nLayoutMirroringEnabled
            Image {
                width: 24
                height: 24
                source: page.badge(imageInfo.imgIconNum2)
            }
            Text {
                id: secondGuideText
                width: 646
                height: 40
                topPadding: lineCount === 1 ? page.brandTopPadding() : 0
                color: "#5e6c7d"
                horizontalAlignment: Text.AlignLeft
                wrapMode: Text.WordWrap
                lineHeight: page.brandLineHeight()
                font.pixelSize: fontInfo.fontsizeRegular18
                font.family: fontName
                LayoutMirroring.enabled: SceneController.nLayoutMirroringEnabled
                text: idString.LID_PC_20304_13
            }
        }
    }
    // The box is as wide as its tick and label on one line, so it ends
    // before the OK button; mirrored it draws both at the far end of its
    // button, whose right edge stands at the mirror image of the left edge.
    Column {
        width: 750
        height: 30
        topPadding: 45
        rightPadding: 35
        leftPadding: SceneController.nLayoutMirroringEnabled ? width - rightPadding - checkbox.width : 35
        CustomCheckBoxText {
            id: checkbox
            objectName: "checkbox"
            text: idString.LID_PC_20304_02
            isCheck: UpdateSceneController.getSearchVersionCheckBoxState()
            checkTextWidth: labelWidth
            checkTextHeight: 20
            width: checkTextWidth
            onClicked: {
                isCheck = !isCheck
                UpdateSceneController.setSearchVersionCheckBoxState(isCheck)
                if (isCheck === true)
                    page.btnConfirm()
            }
        }
    }
    CommonButtonType1 {
        id: buttonOK
        objectName: "buttonOK"
        text: idString.LID_PC_20304_03
        btn_width: 200
        btn_height: 50
        anchors.horizontalCenter: parent.horizontalCenter
        onClicked: page.btnConfirm()
    }
}
