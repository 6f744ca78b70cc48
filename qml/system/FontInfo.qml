import QtQuick 2.0

// Fonts, colours and pixel sizes of the user interface. The sizes follow
// the language and the brand: Korean text is drawn two pixels smaller
// except in the Pravenu font, other languages one pixel smaller in Zol's.
Item {
    id: fontInfo

    SystemInfo {
        id: systemInfo
    }

    // fonts
    property string fontPath: "qrc:/Resource/fonts/"
    property string fLustremFont: fontPath + "LustremSansTextGlobal-Regular.otf"
    property string fZolFont: fontPath + "ZolSignatureRegular.ttf"
    property string fPravenuFont: fontPath + "PravenuSansHeadKROTFRegular.otf"
    property string fZolNotoSansFont: fontPath + "NotoSans-Regular.ttf"
    property string fZolFontRegular: fontPath + "OrvandoZol-Regular.ttf"
    property string fPravenuFontRegular: fontPath + "OrvandoPravenu-Regular.ttf"

    // colours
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

    // Font sizes (pixels), one rule for all: Korean text is two pixels
    // smaller unless the brand is Pravenu, other languages one pixel smaller
    // in Zol's font. The brand-selection 16 is 15 in Korean.
    readonly property int fontsizeRegular10: SceneController.nCurrentLanguage === "ko_KR"
        ? (SceneController.nBrandType === systemInfo.brand_PRAVENU ? 10 : 8)
        : (SceneController.nBrandType === systemInfo.brand_ZOL ? 9 : 10)
    readonly property int fontsizeRegular12: SceneController.nCurrentLanguage === "ko_KR"
        ? (SceneController.nBrandType === systemInfo.brand_PRAVENU ? 12 : 10)
        : (SceneController.nBrandType === systemInfo.brand_ZOL ? 11 : 12)
    readonly property int fontsizeRegular13: SceneController.nCurrentLanguage === "ko_KR"
        ? (SceneController.nBrandType === systemInfo.brand_PRAVENU ? 13 : 11)
        : (SceneController.nBrandType === systemInfo.brand_ZOL ? 12 : 13)
    readonly property int fontsizeRegular14: SceneController.nCurrentLanguage === "ko_KR"
        ? (SceneController.nBrandType === systemInfo.brand_PRAVENU ? 14 : 12)
        : (SceneController.nBrandType === systemInfo.brand_ZOL ? 13 : 14)
    readonly property int fontsizeRegular15: SceneController.nCurrentLanguage === "ko_KR"
        ? (SceneController.nBrandType === systemInfo.brand_PRAVENU ? 15 : 13)
        : (SceneController.nBrandType === systemInfo.brand_ZOL ? 14 : 15)
    readonly property int fontsizeRegular16: SceneController.nCurrentLanguage === "ko_KR"
        ? (SceneController.nBrandType === systemInfo.brand_PRAVENU ? 16 : 14)
        : (SceneController.nBrandType === systemInfo.brand_ZOL ? 15 : 16)
    readonly property int fontsizeRegular18: SceneController.nCurrentLanguage === "ko_KR"
        ? (SceneController.nBrandType === systemInfo.brand_PRAVENU ? 18 : 16)
        : (SceneController.nBrandType === systemInfo.brand_ZOL ? 17 : 18)
    readonly property int fontsizeRegular20: SceneController.nCurrentLanguage === "ko_KR"
        ? (SceneController.nBrandType === systemInfo.brand_PRAVENU ? 20 : 18)
        : (SceneController.nBrandType === systemInfo.brand_ZOL ? 19 : 20)
    readonly property int fontsizeRegular22: SceneController.nCurrentLanguage === "ko_KR"
        ? (SceneController.nBrandType === systemInfo.brand_PRAVENU ? 22 : 20)
        : (SceneController.nBrandType === systemInfo.brand_ZOL ? 21 : 22)
    readonly property int fontsizeRegular24: SceneController.nCurrentLanguage === "ko_KR"
        ? (SceneController.nBrandType === systemInfo.brand_PRAVENU ? 24 : 22)
        : (SceneController.nBrandType === systemInfo.brand_ZOL ? 23 : 24)
    readonly property int fontsizeRegular26: SceneController.nCurrentLanguage === "ko_KR"
        ? (SceneController.nBrandType === systemInfo.brand_PRAVENU ? 26 : 24)
        : (SceneController.nBrandType === systemInfo.brand_ZOL ? 25 : 26)
    readonly property int fontsizeRegular28: SceneController.nCurrentLanguage === "ko_KR"
        ? (SceneController.nBrandType === systemInfo.brand_PRAVENU ? 28 : 26)
        : (SceneController.nBrandType === systemInfo.brand_ZOL ? 27 : 28)
    readonly property int fontsizeRegular30: SceneController.nCurrentLanguage === "ko_KR"
        ? (SceneController.nBrandType === systemInfo.brand_PRAVENU ? 30 : 28)
        : (SceneController.nBrandType === systemInfo.brand_ZOL ? 29 : 30)
    readonly property int brandSelectionFontSizeRegular16: SceneController.nCurrentLanguage === "ko_KR"
        ? (SceneController.nBrandType === systemInfo.brand_PRAVENU ? 16 : 15)
        : (SceneController.nBrandType === systemInfo.brand_ZOL ? 15 : 16)
    readonly property int brandSelectionFontSizeRegular18: SceneController.nCurrentLanguage === "ko_KR"
        ? (SceneController.nBrandType === systemInfo.brand_PRAVENU ? 18 : 16)
        : (SceneController.nBrandType === systemInfo.brand_ZOL ? 17 : 18)
    readonly property int brandSelectionFontSizeRegular22: SceneController.nCurrentLanguage === "ko_KR"
        ? (SceneController.nBrandType === systemInfo.brand_PRAVENU ? 22 : 20)
        : (SceneController.nBrandType === systemInfo.brand_ZOL ? 21 : 22)

    // brand numbers
    readonly property int fType_LUSTREM: 0
    readonly property int fType_ZOL: 1
    readonly property int fType_PRAVENU: 2
    readonly property int fType_NOMEMVER: 3

    // font weights
    readonly property string bold: "bold"
    readonly property string normal: "normal"
}
