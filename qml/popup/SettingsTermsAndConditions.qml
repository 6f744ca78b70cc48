import QtQuick 2.9
import QtQuick.Window 2.0
import QtQuick.Layouts 1.3
import QtQuick.Controls 2.2
import TopIconStateModel 1.0
import "../system"
import "../common"

// The licence of the update software, to read from the settings page or,
// in consent mode, to accept before the program goes on: Accept and OK
// record the agreement and return home; anything else asks whether to
// close the program.
Page {
    id: settingTermsAndCondView

    width: sizeInfo.w_ORVANDO_WIDTH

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

    readonly property bool consent: SceneController.nRegionInfoShow

    // In consent mode the answer is kept in the page stack at every click
    // and shown again when the page is made anew (after No on the close
    // confirmation).
    function keepAnswer() {
        if (consent)
            stackView.consentAnswers = { licence: licence.use.isCheck }
    }
    Component.onCompleted: {
        var kept = stackView.consentAnswers.licence
        if (!consent || kept === undefined)
            return
        licence.use.isCheck = kept
        licence.unUse.isCheck = !kept
    }

    onStart: {
        dltLog.hlog(systemInfo.iLOG_INFO, "SettingsTermsAndConditions.qml onStart " + SceneController.nRegionInfoShow)
        TopIconStateModel.homeEnabled = !consent
        TopIconStateModel.backEnabled = !consent
        TopIconStateModel.settingsEnabled = false
        TopIconStateModel.bottomsEnabled = false
    }
    onBackClicked: SceneController.sendCurrentViewMode(systemInfo.scene_SETTINGS)

    Pane {
        id: pane
        topPadding: 0
        leftPadding: 0
        rightPadding: 0
        bottomPadding: 0
        anchors.topMargin: 0
        anchors.leftMargin: 0
        anchors.rightMargin: 0
        width: parent ? parent.width : 0

        Column {
            id: body_column
            width: parent.width
            anchors.horizontalCenter: parent.horizontalCenter
            CommonTitle {
                id: common_title
                objectName: "common_title"
                text: idString.LID_PC_50400_01
                bgcolor: fontInfo.popupTitleBGColor
                textcolor: fontInfo.popupTitleTextColor
                width: settingTermsAndCondView.width
                height: settingTermsAndCondView.height / 10
                anchors.horizontalCenter: parent.horizontalCenter
            }
            Column {
                spacing: 11
                topPadding: 15
                width: parent.width
                height: sizeInfo.h_ORVANDO_POPUP_TYPE1_BUTTON_X + 18
                anchors.left: body_column.left
                TermsSection {
                    id: licence
                    spacing: 10
                    width: parent.width
                    heading: idString.LID_PC_50400_03
                    headingTextWidth: 673
                    headingWidth: body_column.width
                    documentName: "naviSystemSWLicenseText"
                    documentUrl: systemInfo.htmlPath + SceneController.nNaviSoftwareLicenseDoc
                    answeringHeight: 380
                    readingHeight: 410
                    small: false
                    centred: true
                    answerable: SceneController.nRegionInfoShow
                    rowName: "naviSystemSWLicenseRadio"
                    rowHeight: 40
                    useName: "naviSystemSWLicenseRadioUse"
                    unUseName: "naviSystemSWLicenseRadioUnUse"
                    boxWidth: 290
                    boxMirroring: SceneController.nLayoutMirroringEnabled
                    agreed: SceneController.nNaviSoftwareLicenseCheck
                    onAnswered: keepAnswer()
                }
            }
        }
        Row {
            id: bottom_row
            width: settingTermsAndCondView.width
            leftPadding: effectiveLayoutDirection === Qt.RightToLeft ? 0 : (sizeInfo.w_ORVANDO_WIDTH - sizeInfo.w_BUTTON_WIDTH) / 2
            rightPadding: effectiveLayoutDirection === Qt.RightToLeft ? (sizeInfo.w_ORVANDO_WIDTH - sizeInfo.w_BUTTON_WIDTH) / 2 : 0
            anchors.bottom: body_column.bottom
            CommonButtonType1 {
                id: button_yes
                objectName: "button_yes"
                btn_width: sizeInfo.w_BUTTON_WIDTH
                btn_height: sizeInfo.h_BUTTON_HEIGHT
                text: idString.LID_PC_50300_02
                onClicked: {
                    var accepted = licence.use.isCheck
                    dltLog.hlog(systemInfo.iLOG_INFO, "SettingsTermsAndConditions.qml onClicked "
                                + SceneController.nRegionInfoShow + accepted)
                    SceneController.sendTermsAgree(consent ? accepted : true)
                    if (SceneController.nRegionInfoShow === true) {
                        dltLog.hlog(systemInfo.iLOG_INFO, "SettingsTermsAndConditions.qml nRegionInfoShow TRUE ")
                        if (accepted === true) {
                            SceneController.nNaviSoftwareLicenseCheck = accepted
                            SceneController.nRegionInfoShow = false
                            stackView.clear()
                        } else {
                            SceneController.sendCurrentViewMode(systemInfo.scene_CLOSE_PROGRAM)
                        }
                    } else {
                        stackView.pop()
                    }
                }
            }
        }
    }
}
