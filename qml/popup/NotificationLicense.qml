import QtQuick 2.9
import QtQuick.Window 2.0
import QtQuick.Layouts 1.3
import QtQuick.Controls 2.2
import QmlSceneController 1.0
import TopIconStateModel 1.0
import "../system"
import "../common"

// A step of the vehicle flow in Korea: the two personal-information terms
// shown again to a user who has not agreed to both. OK goes on once each
// has an answer (the answers are not kept); outside Korea, or with both
// agreed, the step passes at once. Never mirrored.
Page {
    id: page

    // Laid out the same in every language, whatever the window mirrors.
    LayoutMirroring.enabled: false
    LayoutMirroring.childrenInherit: true

    width: sizeInfo.w_ORVANDO_WIDTH
    height: sizeInfo.h_ORVANDO_POPUP_TYPE1_HEIGHT

    signal start()
    signal backClicked()

    FontInfo { id: fontInfo }
    ImageInfo { id: imageInfo }
    SizeInfo { id: sizeInfo }
    SystemInfo { id: systemInfo }
    FontLoader {
        id: qebFont
        source: SceneController.nFontInfo
    }

    function __nextScene() {
        SceneController.onSceneState(QmlSceneController.VEHICLEM,
                                     QmlSceneController.VMSS_NotificationLicense + QmlSceneController.VMA_OK)
    }

    onStart: {
        TopIconStateModel.homeEnabled = true
        TopIconStateModel.backEnabled = true
        TopIconStateModel.settingsEnabled = true
        TopIconStateModel.bottomsEnabled = false
        if (SceneController.nRegionType !== systemInfo.region_KOREA)
            __nextScene()
        else if (SceneController.nTermsAgreeCheck === true && SceneController.nConsignmentAgreeCheck === true)
            __nextScene()
    }
    onBackClicked: SceneController.sendCurrentViewMode(systemInfo.scene_STORAGE_PATH)

    Pane {
        id: pane
        leftPadding: 0
        topPadding: 0
        rightPadding: 0
        bottomPadding: 0
        width: parent.width
        height: parent.height
        anchors.topMargin: 0
        anchors.leftMargin: 0
        anchors.rightMargin: 0

        Item {
            id: content
            width: parent.width
            height: parent.height
            anchors.topMargin: 0
            anchors.leftMargin: 0
            anchors.rightMargin: 0

            CommonTitle {
                id: title
                text: idString.LID_PC_10800_01
                bgcolor: fontInfo.popupTitleBGColor
                textcolor: fontInfo.homeTitleBGColor
                width: page.width
                height: page.height / 10
                anchors.horizontalCenter: parent.horizontalCenter
            }
            ColumnLayout {
                id: layout
                x: 110
                y: 112
                spacing: 12
                CustomIconArrowText {
                    id: arrowConsignmentAgree
                    Layout.preferredWidth: 680
                    arrowTextWidth: 680
                    arrowTextHeight: 20
                    text: idString.LID_PC_10800_02
                }
                HtmlView {
                    objectName: "collectionView"
                    Layout.preferredWidth: 680
                    Layout.preferredHeight: 100
                    Layout.topMargin: 8
                    clip: true
                    htmlUrl: SceneController.termsOfUseCollectionPersonalInformation
                }
                Row {
                    spacing: 10
                    Layout.topMargin: 10
                    CustomRadioText {
                        id: consentCollect
                        objectName: "consentCollect"
                        text: idString.LID_PC_50400_06
                        enabled: true
                        onClicked: {
                            consentCollect.isCheck = true
                            refusalCollect.isCheck = false
                        }
                    }
                    CustomRadioText {
                        id: refusalCollect
                        objectName: "refusalCollect"
                        text: idString.LID_PC_50400_07
                        enabled: true
                        onClicked: {
                            consentCollect.isCheck = false
                            refusalCollect.isCheck = true
                        }
                    }
                }
                CustomIconArrowText {
                    id: secondTerms
                    Layout.preferredWidth: 680
                    arrowTextWidth: 680
                    arrowTextHeight: 20
                    text: idString.LID_PC_10800_04
                }
                HtmlView {
                    objectName: "processingView"
                    Layout.preferredWidth: 680
                    Layout.preferredHeight: 100
                    Layout.topMargin: 8
                    clip: true
                    htmlUrl: SceneController.termsOfUseProcessingPersonalInformation
                }
                Row {
                    spacing: 10
                    Layout.topMargin: 10
                    Row {
                        spacing: 0
                        CustomRadioText {
                            id: consentOutsource
                            objectName: "consentOutsource"
                            text: idString.LID_PC_50400_06
                            enabled: true
                            onClicked: {
                                consentOutsource.isCheck = true
                                refusalOutsource.isCheck = false
                            }
                        }
                        CustomRadioText {
                            id: refusalOutsource
                            objectName: "refusalOutsource"
                            text: idString.LID_PC_50400_07
                            enabled: true
                            onClicked: {
                                consentOutsource.isCheck = false
                                refusalOutsource.isCheck = true
                            }
                        }
                    }
                }
                CommonButtonType1 {
                    id: button_yes
                    objectName: "button_yes"
                    btn_width: page.width * (200 / page.width)
                    btn_height: page.height * (50 / page.height)
                    Layout.bottomMargin: 20
                    Layout.alignment: Qt.AlignHCenter | Qt.AlignBottom
                    text: idString.LID_PC_10800_08
                    onClicked: {
                        if ((consentCollect.isCheck || refusalCollect.isCheck)
                                && (consentOutsource.isCheck || refusalOutsource.isCheck))
                            page.__nextScene()
                    }
                }
            }
        }
    }
}
