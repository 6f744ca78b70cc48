import QtQuick 2.9
import QtQuick.Window 2.0
import QtQuick.Layouts 1.3
import QtQuick.Controls 2.2
import TopIconStateModel 1.0
import "../system"
import "../common"

// The terms of Korea: the licence of the update software and the two
// personal-information terms, each with Accept and Decline. In consent mode
// all three must be answered and the licence accepted before the program
// goes on; read from the settings page, the personal-information answers
// can be changed (kept until the settings are saved). Never mirrored.
Page {
    id: settingTermsAndCondViewKor

    // Laid out the same in every language, whatever the window mirrors.
    LayoutMirroring.enabled: false
    LayoutMirroring.childrenInherit: true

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
    // The personal-information rows: in consent mode, or read from a
    // settings page whose region is still the one in use.
    readonly property bool personalRows: consent || (settings.visible && !settings.regionChangedInternal())
    readonly property bool longHeadings: idString.LID_PC_50400_04.length > 34

    // The licence as the page hands it on: accepted outright when read.
    function licenceArgument() {
        return (!consent ? 1 : 0) | (licence.use.isCheck ? 1 : 0)
    }

    // In consent mode the answers are kept in the page stack at every
    // click and shown again when the page is made anew (after No on the
    // close confirmation).
    function answerOf(use, unUse) {
        return use.isCheck ? true : (unUse.isCheck ? false : undefined)
    }
    function keepAnswers() {
        if (!consent)
            return
        stackView.consentAnswers = {
            licence: answerOf(licence.use, licence.unUse),
            terms: answerOf(termsofUse.use, termsofUse.unUse),
            consignment: answerOf(consignmentAgree.use, consignmentAgree.unUse)
        }
    }
    function showAnswer(answer, use, unUse, row) {
        if (answer === undefined)
            return
        use.isCheck = answer
        unUse.isCheck = !answer
        if (row)
            row.isSelected = true
    }
    Component.onCompleted: {
        if (!consent)
            return
        var kept = stackView.consentAnswers
        showAnswer(kept.licence, licence.use, licence.unUse, null)
        showAnswer(kept.terms, termsofUse.use, termsofUse.unUse, termsofUse.row)
        showAnswer(kept.consignment, consignmentAgree.use, consignmentAgree.unUse, consignmentAgree.row)
    }

    onStart: {
        dltLog.hlog(systemInfo.iLOG_INFO, "SettingsTermsAndConditionsKor.qml onStart " + SceneController.nRegionInfoShow)
        TopIconStateModel.homeEnabled = !consent
        TopIconStateModel.backEnabled = !consent
        TopIconStateModel.settingsEnabled = false
        TopIconStateModel.bottomsEnabled = false
    }
    onBackClicked: {
        if (SceneController.nRegionInfoShow === true) {
            if (SceneController.nTermsAgreeCheck === true && SceneController.nConsignmentAgreeCheck === true
                    && SceneController.nNaviSoftwareLicenseCheck === true) {
                SceneController.nRegionInfoShow = false
                stackView.clear()
            } else {
                SceneController.sendCurrentViewMode(systemInfo.scene_CLOSE_PROGRAM)
            }
        } else {
            stackView.pop()
        }
    }

    Pane {
        id: pane
        topPadding: 0
        leftPadding: 0
        rightPadding: 0
        bottomPadding: 0
        anchors.topMargin: 0
        anchors.leftMargin: 0
        anchors.rightMargin: 0
        width: sizeInfo.w_ORVANDO_WIDTH
        anchors.horizontalCenter: parent ? parent.horizontalCenter : undefined

        CommonTitle {
            id: common_title
            objectName: "common_title"
            text: consent ? idString.LID_PC_10800_01 : idString.LID_PC_50400_01
            bgcolor: fontInfo.popupTitleBGColor
            textcolor: fontInfo.popupTitleTextColor
            width: settingTermsAndCondViewKor.width
            height: settingTermsAndCondViewKor.height / 10
            anchors.horizontalCenter: parent.horizontalCenter
        }
        Column {
            id: idTermsAndCondViewKo
            leftPadding: 110
            topPadding: common_title.height
            spacing: 5
            width: pane.width
            height: sizeInfo.h_ORVANDO_POPUP_TYPE1_BUTTON_X
            Column {
                topPadding: 7
                spacing: 7
                TermsSection {
                    id: licence
                    heading: idString.LID_PC_50400_03
                    documentName: "naviSystemSWLicenseText"
                    documentUrl: systemInfo.htmlPath + SceneController.nNaviSoftwareLicenseDoc
                    answerable: SceneController.nRegionInfoShow
                    rowName: "naviSystemSWLicenseRadio"
                    useName: "naviSystemSWLicenseRadioUse"
                    unUseName: "naviSystemSWLicenseRadioUnUse"
                    agreed: SceneController.nNaviSoftwareLicenseCheck
                    onAnswered: keepAnswers()
                }
                Text { height: 10; text: " " }
                TermsSection {
                    id: termsofUse
                    heading: idString.LID_PC_50400_04
                    headingHeight: idString.LID_PC_50400_04.length > 34 ? 28 : 20
                    documentName: "termsofUseText"
                    documentUrl: systemInfo.htmlPath + SceneController.nTermsofUseDoc
                    answerable: settingTermsAndCondViewKor.personalRows
                    isSelected: !SceneController.nRegionInfoShow
                    rowName: "termsofUseRadio"
                    useName: "termsofUseRadioUse"
                    unUseName: "termsofUseRadioUnUse"
                    useChecked: consent ? false : SceneController.nTermsAgreeCheck
                    unUseChecked: consent ? false : !use.isCheck
                    agreed: SceneController.nTermsAgreeCheck
                    onAnswered: keepAnswers()
                }
                Text { height: 10; text: " " }
                TermsSection {
                    id: consignmentAgree
                    heading: idString.LID_PC_50400_05
                    headingHeight: idString.LID_PC_50400_05.length > 34 ? 28 : 20
                    documentName: "consignmentAgreeText"
                    documentUrl: systemInfo.htmlPath + SceneController.nConsignmentAgreeDoc
                    answerable: settingTermsAndCondViewKor.personalRows
                    isSelected: !SceneController.nRegionInfoShow
                    rowName: "consignmentAgreeRadio"
                    useName: "consignmentAgreeRadioUse"
                    unUseName: "consignmentAgreeUnUse"
                    useChecked: consent ? false : SceneController.nConsignmentAgreeCheck
                    unUseChecked: consent ? false : !use.isCheck
                    agreed: SceneController.nConsignmentAgreeCheck
                    onAnswered: keepAnswers()
                }
            }
        }
        Row {
            id: bottom_row
            width: settingTermsAndCondViewKor.width
            leftPadding: effectiveLayoutDirection === Qt.RightToLeft ? 0 : 350
            rightPadding: effectiveLayoutDirection === Qt.RightToLeft ? 350 : 0
            topPadding: idTermsAndCondViewKo.height
                        + (consignmentAgree.row.visible ? 30 : (settingTermsAndCondViewKor.longHeadings ? 35 : 25))
            CommonButtonType1 {
                id: button_yes
                objectName: "button_yes"
                btn_width: sizeInfo.w_BUTTON_WIDTH
                btn_height: sizeInfo.h_BUTTON_HEIGHT
                text: idString.LID_PC_50300_02
                onClicked: {
                    dltLog.hlog(systemInfo.iLOG_INFO, "SettingsTermsAndConditionsKor.qml onClicked "
                                + termsofUse.use.isCheck + consignmentAgree.use.isCheck
                                + licence.use.isCheck)
                    dltLog.hlog(systemInfo.iLOG_INFO, "SettingsTermsAndConditionsKor.qml onClicked "
                                + SceneController.nBeforeSceneID + SceneController.nRegionInfoShow)
                    if (SceneController.nRegionInfoShow) {
                        if (licence.use.isCheck && termsofUse.isSelected
                                && consignmentAgree.isSelected) {
                            SceneController.sendTermsAgree(licenceArgument(), termsofUse.use.isCheck,
                                                           consignmentAgree.use.isCheck)
                            SceneController.nRegionInfoShow = false
                            stackView.clear()
                        } else {
                            SceneController.sendCurrentViewMode(systemInfo.scene_CLOSE_PROGRAM)
                        }
                    } else {
                        SceneController.sendTermsAgree(licenceArgument(), termsofUse.use.isCheck,
                                                       consignmentAgree.use.isCheck)
                        stackView.pop()
                    }
                }
            }
        }
    }
}
