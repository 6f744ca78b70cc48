import QtQuick 2.9

// The colours and brand numbers of Vantrel's screens, the same values as
// Orvando's table of that name. Vantrel's screens set their pixel sizes
// themselves and load their font from the scene controller.
Item {
    id: fontInfo

    SystemInfo {
        id: systemInfo
    }

    readonly property string blackColor: "#000000"
    readonly property string whiteColor: "#ffffff"
    readonly property string titleHeaderColor: "#4B535D"
    readonly property string lustremTextColor: "#A36B4F"
    readonly property string zolTextColor: "#05141F"
    readonly property string pravenuTextColor: "#002C5F"
    readonly property string nonmemberTextColor: "#4B535D"
    readonly property string lustremFocusColor: "#91593D"
    readonly property string zolFocusColor: "#A50A1D"
    readonly property string pravenuFocusColor: "#001E41"
    readonly property string nonmemberFocusColor: "#4B454E"
    readonly property string logindisableColor: "#f0f0f1"
    readonly property string noticeBGColor: "#B4B9BE"
    readonly property string dimmingBGColor: "#7f7f7f"
    readonly property string homeTitleFontColor: "#7A7F85"
    readonly property string homeTitleBGColor: "#5D6369"
    readonly property string loginWebLinkNormalFontColor: "#A6ACB4"
    readonly property string loginWebLinkFocusFontColor: "#5E6C7D"
    readonly property string settingButtonTextColor: "#FFFFFF"
    readonly property string settingTextColorTypeA: "#5E6C7D"
    readonly property string settingTextColorTypeB: "#A4AAB1"
    readonly property string settingTextColorTypeC: "#5D6369"
    readonly property string topBGColor: "#4B535D"
    readonly property string topTextColor: "#B4B9BE"
    readonly property string bottomBGColor: "#4B535D"
    readonly property string bottomTextColor: "#EFF0F2"
    readonly property string popupTitleBGColor: "#DFDFDF"
    readonly property string popupTitleTextColor: "#5D6369"
    readonly property string type3ChangeTextColor: "#707376"
    readonly property string fPC20300_I_TextColor: "#a1a1a1"
    readonly property string downloadTextColor: "#707070"
    readonly property string downloadTextColor2: "#5E6C7D"

    readonly property int fType_LUSTREM: 0
    readonly property int fType_ZOL: 1
    readonly property int fType_PRAVENU: 2
    readonly property int fType_NOMEMVER: 3

    readonly property string bold: "bold"
    readonly property string normal: "normal"
}
