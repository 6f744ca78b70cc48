import QtQuick 2.15
import QmlSceneController 1.0
import "../system"
import "../common"

// Asks whether to quit. Yes ends the program (after deleting the download
// just completed when the user asked for it); No goes back, to the terms
// while they still wait for the user's consent, to the dealer page in
// dealer mode.
Item {
    id: closeProgram
    objectName: "CloseProgram"
    width: sizeInfo.w_ORVANDO_WIDTH
    height: sizeInfo.h_ORVANDO_POPUP_TYPE1_HEIGHT

    property string title: ""

    SystemInfo {
        id: systemInfo
    }
    SizeInfo {
        id: sizeInfo
    }
    FontInfo {
        id: fontInfo
    }
    ImageInfo {
        id: imageInfo
    }
    FontLoader {
        id: qebFont
        source: SceneController.nFontInfo
    }

    // Asked over a download or a copy (running or paused), the question
    // says what the next update starts from: the files downloaded so far,
    // or the whole download when the copy stops.
    function __keptText() {
        const before = SceneController.nBeforeSceneID
        if (before === systemInfo.scene_UPDATE_DOWNLOAD || before === systemInfo.scene_UPDATE_PAUSE)
            return idString.LID_PC_70002_09
        if (before === systemInfo.scene_PORTABLE_DEVICE_COPY || before === systemInfo.scene_PORTABLE_DEVICE_PAUSE)
            return idString.LID_PC_70002_10
        return ""
    }

    function __bodyText() {
        if (SceneController.nRegionInfoShow)
            return SceneController.nRegionType === systemInfo.region_KOREA ? idString.LID_PC_70002_07
                                                                           : idString.LID_PC_70002_08
        const kept = __keptText()
        return kept === "" ? idString.LID_PC_70002_02 : kept + "\n" + idString.LID_PC_70002_02
    }

    function quitProgram() {
        dltLog.hlog(systemInfo.iLOG_INFO, "CloseProgram.qml yes")
        if (UpdateSceneController.nTempFileDeleteCheck === true
                && SceneController.nBeforeSceneID === systemInfo.scene_UPDATE_DOWNLOAD_COMPLETE) {
            if (SceneController.nSelectedDiskIndex === 0)
                dltLog.hlog(systemInfo.iLOG_INFO, "CloseProgram.qml nSelectedDiskIndex 0  ")
            else
                SceneController.sendTempFolderDelete()
        }
        UpdateSceneController.onUpdatePageSceneState(systemInfo.scene_CLOSE_PROGRAM, QmlSceneController.UMA_CLOSE)
        SceneController.sendFinishComplete()
    }

    function goBack() {
        dltLog.hlog(systemInfo.iLOG_INFO, "CloseProgram.qml no")
        if (SceneController.nRegionInfoShow) {
            SceneController.sendCurrentViewMode(systemInfo.scene_SETTINGS_TERMS)
        } else if (UpdateSceneController.nDealerModeJoin === true) {
            SceneController.sendCurrentViewMode(systemInfo.scene_VEHICLE_LIST_MULTI_SELECTION)
        } else if (SceneController.nBeforeSceneID === systemInfo.scene_HOME) {
            stackView.clear()
        } else {
            stackView.pop()
        }
    }

    function backClicked() {
        goBack()
    }

    Rectangle {
        anchors.fill: parent
        color: "#FFFFFF"
    }

    CommonTitle {
        id: titleBar
        width: closeProgram.width
        height: 62
        text: idString.LID_PC_70002_01
        bgcolor: fontInfo.popupTitleBGColor
        textcolor: fontInfo.homeTitleBGColor
    }

    Image {
        id: questionImage
        anchors.horizontalCenter: parent.horizontalCenter
        y: titleBar.height + 10
        width: 200
        height: 209
        fillMode: Image.PreserveAspectFit
        source: imageInfo.imgQuestion
    }

    Text {
        id: bodyText
        objectName: "bodyText"
        anchors.horizontalCenter: parent.horizontalCenter
        y: questionImage.y + questionImage.height + 20
        width: sizeInfo.w_ORVANDO_POPUP_TEXT_WIDTH
        horizontalAlignment: Text.AlignHCenter
        wrapMode: Text.WordWrap
        color: fontInfo.settingTextColorTypeA
        font.family: qebFont.name
        font.pixelSize: fontInfo.fontsizeRegular20
        text: __bodyText()
    }

    Row {
        anchors.horizontalCenter: parent.horizontalCenter
        y: sizeInfo.h_ORVANDO_POPUP_TYPE1_HEIGHT - sizeInfo.h_ORVANDO_POPUP_BUTTON_BOTTOM_MARGINE - sizeInfo.h_BUTTON_HEIGHT
        spacing: 20
        CommonButtonType2 {
            id: noButton
            objectName: "noButton"
            text: idString.LID_PC_70002_04
            onClicked: goBack()
        }
        CommonButtonType1 {
            id: yesButton
            objectName: "yesButton"
            text: idString.LID_PC_70002_03
            onClicked: quitProgram()
        }
    }
}
