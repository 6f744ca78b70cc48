import QtQuick 2.15
import QtQuick.Controls 2.15
import QmlSceneController 1.0
import LoginConstants 1.0
import TopIconStateModel 1.0
import "../system"
import "../common"

// Shown while a login runs. When the login manager reports an accepted
// login, this page starts the vehicle flow: the dealers' flow for a dealer,
// the one-vehicle flow for members and guests. A refused login replaces the
// page by its error popup.
Page {
    id: page

    readonly property int idle: LoginConstants.Idle
    readonly property int memberLogin: LoginConstants.InMember
    readonly property int nonMemberLogin: LoginConstants.InNonMember
    readonly property int dealerLogin: LoginConstants.InDealer

    signal start()

    FontInfo { id: fontInfo }
    ImageInfo { id: imageInfo }
    SizeInfo { id: sizeInfo }
    SystemInfo { id: systemInfo }
    FontLoader { id: qebFont; source: SceneController.nFontInfo }

    onStart: {
        TopIconStateModel.homeEnabled = false
        TopIconStateModel.backEnabled = false
        TopIconStateModel.settingsEnabled = false
        TopIconStateModel.bottomsEnabled = false
    }

    Connections {
        target: SceneController
        function onLoginTypeChanged() {
            var type = SceneController.nLoginType
            if (type === page.idle)
                return
            if (type === page.nonMemberLogin || type === page.memberLogin) {
                dltLog.hlog(systemInfo.iLOG_INFO, "onLoginStateChanged: loginCompleted")
                SceneController.onSceneState(QmlSceneController.VEHICLEM,
                                             QmlSceneController.VMSS_LoginComplete + QmlSceneController.VMA_OK)
            } else if (type === page.dealerLogin) {
                SceneController.onSceneState(QmlSceneController.VEHICLEM,
                                             QmlSceneController.VMSS_LoginComplete + QmlSceneController.VMA_ModelMultiSelection)
            }
        }
    }

    Pane {
        width: parent ? parent.width : 0
        topPadding: 0
        leftPadding: 0
        rightPadding: 0
        bottomPadding: 0

        CommonTitle {
            id: common_title
            objectName: "common_title"
            width: page.width
            height: page.height / 10
            anchors.top: parent.top
            anchors.horizontalCenter: parent.horizontalCenter
            text: SceneController.nUserType === systemInfo.user_member ? idString.LID_PC_10000_08 : idString.LID_PC_10400_02
            bgcolor: fontInfo.popupTitleBGColor
            textcolor: fontInfo.homeTitleBGColor
        }

        Image {
            id: image
            objectName: "spinner"
            property int currentImage: 1
            x: 395
            y: 191
            source: currentImage < 10 ? "qrc:/Resource/image/img_loading0" + currentImage + ".png"
                                      : "qrc:/Resource/image/img_loading" + currentImage + ".png"
            NumberAnimation on currentImage {
                // Only while it shows: a running animation keeps the window drawing.
                running: image.visible
                from: 1
                to: 12
                duration: 1000
                loops: Animation.Infinite
            }
        }

        Text {
            width: sizeInfo.w_ORVANDO_WIDTH
            height: sizeInfo.h_ORVANDO_POPUP_TYPE1_BUTTON_X
            anchors.top: image.bottom
            anchors.horizontalCenter: image.horizontalCenter
            topPadding: 30
            horizontalAlignment: Text.AlignHCenter
            lineHeight: 1.5
            text: idString.LID_PC_10400_03
            color: fontInfo.settingTextColorTypeA
            font.family: qebFont.name
            font.pixelSize: fontInfo.fontsizeRegular20
        }
    }
}
