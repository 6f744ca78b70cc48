import QtQuick 2.9
import QtQuick.Controls 2.2
import "../system"
import "../common"

// The folder chosen in the settings has too long a path (over 149 bytes):
// OK (as back) closes the popup over the page beneath; the folder setting
// is left as it is.
FolderErrorFrame {
    id: folderPathLengthError
    titleText: idString.LID_PC_40107_01
    textsTopPadding: 50
    textsLeftPadding: sizeInfo.w_ORVANDO_POPUP_TEXT_MARGIN
    textsSpacing: 15
    buttonsUnderBody: true

    FontInfo { id: fontInfo }
    SizeInfo { id: sizeInfo }
    SystemInfo { id: systemInfo }

    function cancelClicked() {
        dltLog.hlog(systemInfo.iLOG_INFO, "SettingFolderPathLengthError.qml cancelClicked " + SceneController.nBeforeSceneID)
        SceneController.closePopup()
    }

    onStart: {
        dltLog.hlog(systemInfo.iLOG_INFO, "SettingFolderPathLengthError.qml onStart ")
        setTopBar(true)
    }
    onBackClicked: cancelClicked()

    FolderMessageText {
        topPadding: 100
        leftPadding: 25
        rightPadding: 25
        lineHeight: 1.4
        font.family: fontName
        font.pixelSize: fontInfo.fontsizeRegular20
        text: idString.LID_PC_40107_02
    }

    buttons: [
        CommonButtonType1 {
            id: button_Confirm
            objectName: "button_Confirm"
            text: idString.LID_PC_40107_03
            onClicked: folderPathLengthError.cancelClicked()
        }
    ]
}
