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
        return (!consent ? 1 : 0) | (naviSystemSWLicenseRadioUse.isCheck ? 1 : 0)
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
            licence: answerOf(naviSystemSWLicenseRadioUse, naviSystemSWLicenseRadioUnUse),
            terms: answerOf(termsofUseRadioUse, termsofUseRadioUnUse),
            consignment: answerOf(consignmentAgreeRadioUse, consignmentAgreeUnUse)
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
        showAnswer(kept.licence, naviSystemSWLicenseRadioUse, naviSystemSWLicenseRadioUnUse, null)
        showAnswer(kept.terms, termsofUseRadioUse, termsofUseRadioUnUse, termsofUseRadio)
        showAnswer(kept.consignment, consignmentAgreeRadioUse, consignmentAgreeUnUse, consignmentAgreeRadio)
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
                CustomIconArrowText {
                    id: arrowNaviSystemSWLicense
                    arrowTextWidth: 680
                    arrowTextHeight: 20
                    text: idString.LID_PC_50400_03
                }
                HtmlViewSmall {
                    id: naviSystemSWLicenseText
                    objectName: "naviSystemSWLicenseText"
                    sWidth: 680
                    sHeight: naviSystemSWLicenseRadio.visible ? 80 : 105
                    htmlUrl: systemInfo.htmlPath + SceneController.nNaviSoftwareLicenseDoc
                }
                Row {
                    id: naviSystemSWLicenseRadio
                    objectName: "naviSystemSWLicenseRadio"
                    spacing: 100
                    height: 22
                    visible: SceneController.nRegionInfoShow
                    CustomRadioText {
                        id: naviSystemSWLicenseRadioUse
                        objectName: "naviSystemSWLicenseRadioUse"
                        text: idString.LID_PC_50400_06
                        enabled: true
                        isCheck: false
                        checkTextWidth: 275
                        checkTextHeight: 20
                        width: contentWidth
                        onClicked: {
                            dltLog.hlog(systemInfo.iLOG_INFO, "naviSystemSWLicenseRadioUse click => "
                                        + SceneController.nNaviSoftwareLicenseCheck)
                            naviSystemSWLicenseRadioUse.isCheck = true
                            naviSystemSWLicenseRadioUnUse.isCheck = false
                            keepAnswers()
                        }
                    }
                    CustomRadioText {
                        id: naviSystemSWLicenseRadioUnUse
                        objectName: "naviSystemSWLicenseRadioUnUse"
                        text: idString.LID_PC_50400_07
                        enabled: true
                        isCheck: false
                        checkTextWidth: 275
                        checkTextHeight: 20
                        width: contentWidth
                        onClicked: {
                            dltLog.hlog(systemInfo.iLOG_INFO, "naviSystemSWLicenseRadioUnUse click => "
                                        + SceneController.nNaviSoftwareLicenseCheck)
                            naviSystemSWLicenseRadioUse.isCheck = false
                            naviSystemSWLicenseRadioUnUse.isCheck = true
                            keepAnswers()
                        }
                    }
                }
                Text { height: 10; text: " " }
                CustomIconArrowText {
                    id: arrowTermsofUse
                    arrowTextWidth: 680
                    arrowTextHeight: idString.LID_PC_50400_04.length > 34 ? 28 : 20
                    text: idString.LID_PC_50400_04
                }
                HtmlViewSmall {
                    id: termsofUseText
                    objectName: "termsofUseText"
                    sWidth: 680
                    sHeight: termsofUseRadio.visible ? 80 : 105
                    htmlUrl: systemInfo.htmlPath + SceneController.nTermsofUseDoc
                }
                Row {
                    id: termsofUseRadio
                    objectName: "termsofUseRadio"
                    property bool isSelected: !SceneController.nRegionInfoShow
                    spacing: 100
                    height: 22
                    visible: settingTermsAndCondViewKor.personalRows
                    CustomRadioText {
                        id: termsofUseRadioUse
                        objectName: "termsofUseRadioUse"
                        text: idString.LID_PC_50400_06
                        enabled: true
                        isCheck: consent ? false : SceneController.nTermsAgreeCheck
                        checkTextWidth: 275
                        checkTextHeight: 20
                        width: contentWidth
                        onClicked: {
                            dltLog.hlog(systemInfo.iLOG_INFO, "termsofUseRadioUse click => "
                                        + SceneController.nTermsAgreeCheck)
                            termsofUseRadio.isSelected = true
                            termsofUseRadioUse.isCheck = true
                            termsofUseRadioUnUse.isCheck = false
                            keepAnswers()
                        }
                    }
                    CustomRadioText {
                        id: termsofUseRadioUnUse
                        objectName: "termsofUseRadioUnUse"
                        text: idString.LID_PC_50400_07
                        enabled: true
                        isCheck: consent ? false : !termsofUseRadioUse.isCheck
                        checkTextWidth: 275
                        checkTextHeight: 20
                        width: contentWidth
                        onClicked: {
                            dltLog.hlog(systemInfo.iLOG_INFO, "termsofUseRadioUnUse click => "
                                        + SceneController.nTermsAgreeCheck)
                            termsofUseRadio.isSelected = true
                            termsofUseRadioUse.isCheck = false
                            termsofUseRadioUnUse.isCheck = true
                            keepAnswers()
                        }
                    }
                }
                Text { height: 10; text: " " }
                CustomIconArrowText {
                    id: arrowConsignmentAgree
                    arrowTextWidth: 680
                    arrowTextHeight: idString.LID_PC_50400_05.length > 34 ? 28 : 20
                    text: idString.LID_PC_50400_05
                }
                HtmlViewSmall {
                    id: consignmentAgreeText
                    objectName: "consignmentAgreeText"
                    sWidth: 680
                    sHeight: consignmentAgreeRadio.visible ? 80 : 105
                    htmlUrl: systemInfo.htmlPath + SceneController.nConsignmentAgreeDoc
                }
                Row {
                    id: consignmentAgreeRadio
                    objectName: "consignmentAgreeRadio"
                    property bool isSelected: !SceneController.nRegionInfoShow
                    spacing: 100
                    height: 22
                    visible: settingTermsAndCondViewKor.personalRows
                    CustomRadioText {
                        id: consignmentAgreeRadioUse
                        objectName: "consignmentAgreeRadioUse"
                        text: idString.LID_PC_50400_06
                        enabled: true
                        isCheck: consent ? false : SceneController.nConsignmentAgreeCheck
                        checkTextWidth: 275
                        checkTextHeight: 20
                        width: contentWidth
                        onClicked: {
                            dltLog.hlog(systemInfo.iLOG_INFO, "consignmentAgreeRadioUse click => "
                                        + SceneController.nConsignmentAgreeCheck)
                            consignmentAgreeRadio.isSelected = true
                            consignmentAgreeUnUse.isCheck = false
                            consignmentAgreeRadioUse.isCheck = true
                            keepAnswers()
                        }
                    }
                    CustomRadioText {
                        id: consignmentAgreeUnUse
                        objectName: "consignmentAgreeUnUse"
                        text: idString.LID_PC_50400_07
                        enabled: true
                        isCheck: consent ? false : !consignmentAgreeRadioUse.isCheck
                        checkTextWidth: 275
                        checkTextHeight: 20
                        width: contentWidth
                        onClicked: {
                            dltLog.hlog(systemInfo.iLOG_INFO, "consignmentAgreeUnUse click => "
                                        + SceneController.nConsignmentAgreeCheck)
                            consignmentAgreeRadio.isSelected = true
                            consignmentAgreeUnUse.isCheck = true
                            consignmentAgreeRadioUse.isCheck = false
                            keepAnswers()
                        }
                    }
                }
            }
        }
        Row {
            id: bottom_row
            width: settingTermsAndCondViewKor.width
            leftPadding: effectiveLayoutDirection === Qt.RightToLeft ? 0 : 350
            rightPadding: effectiveLayoutDirection === Qt.RightToLeft ? 350 : 0
            topPadding: idTermsAndCondViewKo.height
                        + (consignmentAgreeRadio.visible ? 30 : (settingTermsAndCondViewKor.longHeadings ? 35 : 25))
            CommonButtonType1 {
                id: button_yes
                objectName: "button_yes"
                btn_width: sizeInfo.w_BUTTON_WIDTH
                btn_height: sizeInfo.h_BUTTON_HEIGHT
                text: idString.LID_PC_50300_02
                onClicked: {
                    dltLog.hlog(systemInfo.iLOG_INFO, "SettingsTermsAndConditionsKor.qml onClicked "
                                + termsofUseRadioUse.isCheck + consignmentAgreeRadioUse.isCheck
                                + naviSystemSWLicenseRadioUse.isCheck)
                    dltLog.hlog(systemInfo.iLOG_INFO, "SettingsTermsAndConditionsKor.qml onClicked "
                                + SceneController.nBeforeSceneID + SceneController.nRegionInfoShow)
                    if (SceneController.nRegionInfoShow) {
                        if (naviSystemSWLicenseRadioUse.isCheck && termsofUseRadio.isSelected
                                && consignmentAgreeRadio.isSelected) {
                            SceneController.sendTermsAgree(licenceArgument(), termsofUseRadioUse.isCheck,
                                                           consignmentAgreeRadioUse.isCheck)
                            SceneController.nRegionInfoShow = false
                            stackView.clear()
                        } else {
                            SceneController.sendCurrentViewMode(systemInfo.scene_CLOSE_PROGRAM)
                        }
                    } else {
                        SceneController.sendTermsAgree(licenceArgument(), termsofUseRadioUse.isCheck,
                                                       consignmentAgreeRadioUse.isCheck)
                        stackView.pop()
                    }
                }
            }
        }
    }
}
