import QtQuick 2.9
import QtQuick.Controls 2.2
import "../system"
import "../common"

// Updates for the selected vehicle are not available for now: OK (as back)
// returns to the scene shown before, normally the selected-vehicle page.
// The update does not start.
NoticeFrame {
    id: page
    titleText: idString.LID_PC_20310_01
    backgroundSource: imageInfo.imgAlert

    signal backClicked()

    FontInfo { id: fontInfo }
    ImageInfo { id: imageInfo }
    SizeInfo { id: sizeInfo }

    onStart: topIconStateModel(true)
    onBackClicked: SceneController.sendCurrentViewMode(SceneController.nBeforeSceneID)

    NoticeLine {
        font.family: fontName
        font.pixelSize: fontInfo.fontsizeRegular20
        text: idString.LID_PC_20310_02
    }
    NoticeLine {
        font.family: fontName
        font.pixelSize: fontInfo.fontsizeRegular20
        text: idString.LID_PC_20310_04
    }

    buttons: [
        CommonButtonType1 {
            id: button_yes
            objectName: "button_yes"
            text: idString.LID_PC_20310_03
            btn_width: sizeInfo.w_BUTTON_WIDTH
            btn_height: sizeInfo.h_BUTTON_HEIGHT
            onClicked: SceneController.sendCurrentViewMode(SceneController.nBeforeSceneID)
        }
    ]
}
