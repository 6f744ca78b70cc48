import QtQuick 2.9
import QtQuick.Controls 2.2
import QmlSceneController 1.0
import "../system"
import "../common"

// The newest navigation software is already installed: OK tells the
// vehicle manager, which ends the program. There is no back of its own
// (the top bar's back leads home) and Return does nothing.
NoticeFrame {
    id: page
    stepBand: true

    FontInfo { id: fontInfo }
    SizeInfo { id: sizeInfo }

    onStart: topIconStateModel(true)

    NoticeLine {
        font.family: fontName
        font.pixelSize: fontInfo.fontsizeRegular30
        text: idString.LID_PC_20309_01
    }
    NoticeLine {
        font.family: fontName
        font.pixelSize: fontInfo.fontsizeRegular20
        text: idString.LID_PC_20309_02
    }
    NoticeLine {
        font.family: fontName
        font.pixelSize: fontInfo.fontsizeRegular20
        text: idString.LID_PC_20309_04
    }

    buttons: [
        CommonButtonType1 {
            id: button_yes
            objectName: "button_yes"
            text: idString.LID_PC_20309_03
            btn_width: 200
            btn_height: 50
            onClicked: SceneController.onSceneState(QmlSceneController.VEHICLEM,
                                                    QmlSceneController.VMSS_NotificationNewMap + QmlSceneController.VMA_OK)
        }
    ]
}
