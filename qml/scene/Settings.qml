import QtQuick 2.9
import QtQuick.Controls 2.2
import QtQuick.Layouts 1.3
import FolderPicker 1.0
import TopIconStateModel 1.0
import LoginConstants 1.0
import QmlNetworkResponse 1.0
import Screenshot 1.0
import "../system"
import "../common"
import "SettingsLists.js" as Lists

// The settings page: region, brand and language, the download folder, the
// deletion of downloaded map data, the terms and the open-source licences,
// and auto-login (Korea, members). Every choice takes effect in the scene
// controller at once; Apply saves the set, Cancel and Back bring the stored
// one back.
Page {
    id: settingView

    width: sizeInfo.w_ORVANDO_WIDTH
    height: 620

    property int mRegioneValue: SceneController.nRegionType
    property int mBrandValue: SceneController.nSettingBrandType > 2 ? 0 : SceneController.nSettingBrandType
    property var _regionList: [systemInfo.region_KOREA, systemInfo.region_RUSSIA, systemInfo.region_EUROPE,
        systemInfo.region_TURKEY]
    property var _languageList: []
    property var _brandList: []
    property var initialRegion: -1
    // Languages listed after the region's own: the screen tour's language
    // where the region does not offer it; none outside the tour.
    property var addedLanguages: Screenshot.addedLanguages
    // The region the lists stand for: the country combo's entry.
    readonly property var chosenRegion: _regionList[country_combo.currentIndex]
    readonly property bool brandChoice: getBrandSelection(mRegioneValue)

    signal start()
    signal pause()
    signal backClicked()

    FontInfo { id: fontInfo }
    ImageInfo { id: imageInfo }
    SizeInfo { id: sizeInfo }
    SystemInfo { id: systemInfo }
    FontLoader {
        id: qebFont
        source: SceneController.nFontInfo
    }

    // ---- the lists -----------------------------------------------------

    function getRegionList(countryValue) {
        var texts = []
        for (var i = 0; i < Lists.regionTexts.length; ++i)
            texts.push(idString[Lists.regionTexts[i]])
        return texts
    }
    function getLanguageList(currentRegion) {
        var entries = Lists.languages(currentRegion, addedLanguages)
        var texts = []
        var codes = []
        for (var i = 0; i < entries.length; ++i) {
            texts.push(idString["LID_PI_10102_" + entries[i][0]])
            codes.push(entries[i][1])
        }
        _languageList = codes
        dltLog.hlog(systemInfo.iLOG_INFO, "LanguageList => " + texts.join(",") + " " + currentRegion + " "
                    + language_combobox.currentIndex)
        return texts
    }
    function getBrandList(region) {
        var entries = Lists.brands(region)
        var texts = []
        var values = []
        for (var i = 0; i < entries.length; ++i) {
            texts.push(idString[entries[i][0]])
            values.push(entries[i][1])
        }
        _brandList = values
        return texts
    }
    function getLanguageDefault(region) {
        return 0
    }
    function getBrandSelection(idxRegioneValue) {
        return Lists.hasBrandChoice(idxRegioneValue)
    }

    // ---- the combos' activation, also run by the page itself ------------

    function countryActivated(index) {
        if (!country_combo.indexChanged)
            return
        var region = _regionList[index]
        SceneController.nRegionType = region
        language_combobox.model = getLanguageList(region)
        language_combobox.currentIndex = getLanguageDefault(region)
        languageActivated(language_combobox.currentIndex)
        country_combo.indexChanged = false
    }
    function languageActivated(index) {
        var language = _languageList[index]
        // A language outside the region's list keeps the language in use;
        // the lists are still built for the region.
        if (language === undefined) {
            dltLog.hlog(systemInfo.iLOG_INFO, "no language at index " + index)
            reloadLists()
            return
        }
        SceneController.sendCurrentLanguage(language)
    }
    function reloadLists() {
        country_combo.reload()
        brand_combo.reload()
        language_combobox.reload()
    }
    // Chooses `region` (one of the list) and its first language, as the
    // user would.
    function chooseRegion(region) {
        country_combo.currentIndex = _regionList.indexOf(region)
        countryActivated(country_combo.currentIndex)
        language_combobox.model = getLanguageList(region)
        language_combobox.currentIndex = getLanguageDefault(region)
        languageActivated(language_combobox.currentIndex)
    }

    function backFunction() {
        dltLog.hlog(systemInfo.iLOG_INFO, "Settings.qml backFunction SceneController.nSceneID => "
                    + SceneController.nSceneID + " nBeforeSceneID => " + SceneController.nBeforeSceneID)
        dltLog.hlog(systemInfo.iLOG_INFO, "Settings Save Cancel => Start " + SceneController.nBeforeSceneID)
        SceneController.sendSettingsCancel()
        stackView.pop()
    }

    function folderUrl() {
        return (Qt.platform.os == "windows" ? systemInfo.sTR_WINDOWS_FILEPATH : systemInfo.sTR_MACOS_FILEPATH)
                + SceneController.nStorageFolder
    }

    // The folder the dialog accepted, checked before it is taken.
    function folderChosen(folder) {
        dltLog.hlog(systemInfo.iLOG_INFO, "Accepted: " + folder)
        SceneController.nTempStorageFolder = folder
        var result = SceneController.sendSaveFolderCheck(folder, true, true)
        if (result === systemInfo.settingFolderMapSavePathError)
            SceneController.sendCurrentViewMode(systemInfo.scene_SETTING_HARDDISK_MAP_SAVEPATH_ERROR)
        else if (result === systemInfo.settingFolderMapSaveFolderError)
            SceneController.sendCurrentViewMode(systemInfo.scene_SETTING_HARDDISK_MAP_SAVEFOLDER_ERROR)
        else if (result === systemInfo.settingFolderSavePathError)
            SceneController.sendCurrentViewMode(systemInfo.scene_SETTING_FOLDER_SAVE_PATH_ERROR)
        else if (result === systemInfo.settingFolderPathLengthError)
            SceneController.sendCurrentViewMode(systemInfo.scene_SETTING_FOLDER_PATH_LENGTH_ERROR)
        else if (result === systemInfo.settingFolderNormal)
            SceneController.sendSaveFolder(folder)
        else
            dltLog.hlog(systemInfo.iLOG_INFO, "sendSaveFolderCheck Fail : " + folder)
    }

    function apply() {
        if (!QmlNetworkResponse.isServiceSupportedRegion(SceneController.nRegionType)) {
            dltLog.hlog(systemInfo.iLOG_INFO, "isServiceSupportedRegion false")
            SceneController.sendCurrentViewMode(systemInfo.scene_SETTINGS_REGION_SERVICE_DISABLE_INFO)
            return
        }
        dltLog.hlog(systemInfo.iLOG_INFO, "isServiceSupportedRegion true")
        // Nothing chosen in the region list: there is no region to save.
        if (country_combo.currentIndex < 0) {
            dltLog.hlog(systemInfo.iLOG_INFO, "no region chosen")
            return
        }
        if (SceneController.nLoginType === LoginConstants.InMember)
            SceneController.sendAutoLogin(radioUse.isCheck, true)
        var brand = _brandList[brand_combo.currentIndex]
        SceneController.sendSettingsSave(chosenRegion, brand === undefined ? SceneController.nSettingBrandType : brand)
        if (SceneController.nRegionInfoShow === true) {
            dltLog.hlog(systemInfo.iLOG_INFO, "nRegionInfoShow true")
            SceneController.sendCurrentViewMode(systemInfo.scene_SETTINGS_REGION_CHANGE_INFO)
        } else if (SceneController.nBrandInfoShow === true) {
            dltLog.hlog(systemInfo.iLOG_INFO, "nBrandInfoShow true ")
            SceneController.nBrandInfoShow = false
            SceneController.sendCurrentViewMode(systemInfo.scene_SETTINGS_BRAND_CHANGE_INFO)
        } else {
            dltLog.hlog(systemInfo.iLOG_INFO, "nRegionInfoShow nBrandInfoShow false")
            stackView.pop()
        }
    }

    Component.onCompleted: {
        dltLog.hlog(systemInfo.iLOG_INFO, "Component.onCompleted currentIndex => " + country_combo.currentIndex + " "
                    + brand_combo.currentIndex + " " + language_combobox.currentIndex)
        dltLog.hlog(systemInfo.iLOG_INFO, "Component.onCompleted nRegionType => " + SceneController.nRegionType
                    + " nBrandType " + SceneController.nBrandType)
        country_combo.model = getRegionList(SceneController.nRegionType)
        country_combo.currentIndex = _regionList.indexOf(SceneController.nRegionType)
        country_combo.indexChanged = false
        language_combobox.model = getLanguageList(chosenRegion)
        language_combobox.currentIndex = _languageList.indexOf(SceneController.nCurrentLanguage)
        languageActivated(language_combobox.currentIndex)
        initialRegion = SceneController.nRegionType
    }

    onStart: {
        dltLog.hlog(systemInfo.iLOG_INFO, "Settings.qml onStart currentIndex => " + country_combo.currentIndex
                    + brand_combo.currentIndex + language_combobox.currentIndex)
        dltLog.hlog(systemInfo.iLOG_INFO, "Settings.qml onStart nRegionType = " + SceneController.nRegionType
                    + " nBrandType = " + SceneController.nBrandType)
        var serviceNotice = stackView.currentPopupID === systemInfo.scene_SETTINGS_REGION_SERVICE_DISABLE_INFO
        if (serviceNotice) {
            var served = QmlNetworkResponse.currentServiceRegion
            chooseRegion(_regionList.indexOf(served) < 0 ? systemInfo.region_EUROPE : served)
        }
        if (SceneController.nRegionSearviceDisable === true) {
            country_combo.model = getRegionList(SceneController.nRegionType)
            country_combo.currentIndex = _regionList.indexOf(SceneController.nRegionType)
            country_combo.indexChanged = false
            language_combobox.model = getLanguageList(SceneController.nRegionType)
            language_combobox.currentIndex = _languageList.indexOf(SceneController.nCurrentLanguage)
            languageActivated(language_combobox.currentIndex)
            SceneController.nRegionSearviceDisable = false
        }
        TopIconStateModel.homeEnabled = !serviceNotice
        TopIconStateModel.backEnabled = !serviceNotice
        TopIconStateModel.settingsEnabled = false
        TopIconStateModel.bottomsEnabled = true
        SceneController.vehicleTextFieldOff()
    }
    onPause: settingView.focus = false
    onBackClicked: {
        dltLog.hlog(systemInfo.iLOG_INFO, "Settings.qml onBackClicked SceneController.nSceneID => "
                    + SceneController.nSceneID + " nBeforeSceneID => " + SceneController.nBeforeSceneID)
        backFunction()
    }

    Connections {
        target: SceneController
        function onStorageFolderChanged() {
            dltLog.hlog(systemInfo.iLOG_INFO, "SceneController onStorageFolderChanged => "
                        + SceneController.nStorageFolder)
        }
        function onRegionChanged() {
            autologinDescrtion.visible = SceneController.nRegionType === systemInfo.region_KOREA
            autologinCheck.visible = SceneController.nRegionType === systemInfo.region_KOREA
        }
        function onRegionInfoShowChanged() {
            if (!SceneController.nRegionInfoShow)
                initialRegion = SceneController.nRegionType
        }
    }

    FolderPicker {
        id: folderDialog
        objectName: "folderDialog"
        title: idString.LID_PI_10104_12
        // The current folder; the user's choice once accepted.
        folder: settingView.folderUrl()
        onAccepted: settingView.folderChosen(folder.toString())
        onRejected: dltLog.hlog(systemInfo.iLOG_INFO, "Rejected")
    }

    Pane {
        id: pane
        anchors.fill: parent
        padding: 0

        ColumnLayout {
            id: settingbody
            objectName: "settingbody"
            width: 804
            spacing: 0
            anchors.top: parent.top
            anchors.left: parent.left
            anchors.leftMargin: 50
            LayoutMirroring.enabled: SceneController.nLayoutMirroringEnabled
            LayoutMirroring.childrenInherit: true

            Row {
                Layout.preferredWidth: 804
                Layout.preferredHeight: 18
                Layout.topMargin: 33
                spacing: 10
                Text {
                    objectName: "regionCaption"
                    width: settingView.brandChoice ? 261 : 397
                    color: fontInfo.settingTextColorTypeA
                    font.family: qebFont.name
                    font.pixelSize: fontInfo.fontsizeRegular18
                    wrapMode: Label.Wrap
                    horizontalAlignment: Text.AlignLeft
                    text: idString.LID_PC_50000_01
                }
                Text {
                    objectName: "brandCaption"
                    width: 261
                    visible: settingView.brandChoice
                    color: fontInfo.settingTextColorTypeA
                    font.family: qebFont.name
                    font.pixelSize: fontInfo.fontsizeRegular18
                    wrapMode: Label.Wrap
                    horizontalAlignment: Text.AlignLeft
                    text: idString.LID_PC_50000_02
                }
                Text {
                    objectName: "languageCaption"
                    width: settingView.brandChoice ? 261 : 397
                    color: fontInfo.settingTextColorTypeA
                    font.family: qebFont.name
                    font.pixelSize: fontInfo.fontsizeRegular18
                    wrapMode: Label.Wrap
                    horizontalAlignment: Text.AlignLeft
                    text: idString.LID_PC_50000_03
                }
            }

            Row {
                Layout.preferredWidth: 804
                Layout.preferredHeight: 42
                Layout.topMargin: 10
                spacing: 10
                CustomComboBox {
                    id: country_combo
                    objectName: "country_combo"
                    property bool indexChanged: false
                    width: settingView.brandChoice ? 261 : 397
                    model: getRegionList(mRegioneValue)
                    function reload() {
                        var kept = currentIndex
                        model = getRegionList(SceneController.nRegionType)
                        currentIndex = kept
                        indexChanged = false
                    }
                    onCurrentIndexChanged: {
                        indexChanged = true
                        dltLog.hlog(systemInfo.iLOG_INFO, "country onCurrentIndexChanged => " + currentIndex)
                        autologinDescrtion.visible = SceneController.nRegionType == systemInfo.region_KOREA
                        autologinCheck.visible = SceneController.nRegionType == systemInfo.region_KOREA
                    }
                    onActivated: settingView.countryActivated(index)
                    Connections {
                        target: SceneController
                        function onCurrentLanguageChanged() { country_combo.reload() }
                        function onRegionChanged() { country_combo.reload() }
                    }
                }
                CustomComboBox {
                    id: brand_combo
                    objectName: "brand_combo"
                    width: 261
                    visible: settingView.brandChoice
                    currentIndex: mBrandValue
                    function reload() {
                        model = getBrandList(settingView.chosenRegion)
                        var i = _brandList.indexOf(SceneController.nSettingBrandType)
                        currentIndex = i === -1 ? 0 : i
                    }
                    onActivated: {
                        SceneController.nSettingBrandType = _brandList[index]
                        dltLog.hlog(systemInfo.iLOG_INFO, "brand_combo nSettingBrandType => "
                                    + SceneController.nSettingBrandType)
                    }
                    Connections {
                        target: SceneController
                        function onCurrentLanguageChanged() { brand_combo.reload() }
                        function onRegionChanged() { brand_combo.reload() }
                    }
                }
                CustomComboBox {
                    id: language_combobox
                    objectName: "language_combobox"
                    width: settingView.brandChoice ? 261 : 397
                    model: []
                    function reload() {
                        var kept = currentIndex
                        model = getLanguageList(settingView.chosenRegion)
                        currentIndex = kept
                    }
                    onActivated: settingView.languageActivated(index)
                    onModelChanged: reload()
                    Connections {
                        target: SceneController
                        function onCurrentLanguageChanged() { language_combobox.reload() }
                        function onRegionChanged() { language_combobox.reload() }
                    }
                }
            }

            Column {
                Layout.topMargin: 32
                spacing: 4
                Text {
                    width: 650
                    height: 18
                    color: fontInfo.settingTextColorTypeA
                    font.family: qebFont.name
                    font.pixelSize: fontInfo.fontsizeRegular18
                    wrapMode: Text.WordWrap
                    horizontalAlignment: Text.AlignLeft
                    text: idString.LID_PC_50000_04
                }
                Text {
                    width: 650
                    height: 16
                    color: fontInfo.settingTextColorTypeB
                    font.family: qebFont.name
                    font.pixelSize: fontInfo.fontsizeRegular13
                    wrapMode: Text.WordWrap
                    horizontalAlignment: Text.AlignLeft
                    text: idString.LID_PC_50000_11
                }
            }

            Row {
                Layout.preferredWidth: 799
                Layout.preferredHeight: 40
                Layout.topMargin: 13
                spacing: 9
                SettingStorageFolder {
                    objectName: "storageFolder"
                    width: 650
                    height: 40
                    text: SceneController.nStorageFolder
                }
                SettingButton {
                    objectName: "changeFolderButton"
                    width: sizeInfo.w_SETTING_BUTTON_WIDTH
                    height: sizeInfo.h_SETTING_BUTTON_HEIGHT
                    anchors.verticalCenter: parent.verticalCenter
                    text: idString.LID_PC_50000_13
                    onClicked: {
                        dltLog.hlog(systemInfo.iLOG_INFO, "open Folder : " + SceneController.nStorageFolder)
                        folderDialog.folder = settingView.folderUrl()
                        folderDialog.folder = settingView.folderUrl()
                        folderDialog.open()
                    }
                }
            }

            Rectangle {
                Layout.preferredWidth: 799
                Layout.preferredHeight: 52
                Layout.topMargin: 20
                color: "transparent"
                Text {
                    id: deleteUpdateFilesDesc
                    width: 800
                    height: 22
                    color: fontInfo.settingTextColorTypeA
                    font.family: qebFont.name
                    font.pixelSize: fontInfo.fontsizeRegular18
                    wrapMode: Label.Wrap
                    horizontalAlignment: Text.AlignLeft
                    text: idString.LID_PC_50000_05
                }
                Text {
                    y: 22
                    width: 800
                    height: 29
                    color: fontInfo.settingTextColorTypeB
                    font.family: qebFont.name
                    font.pixelSize: fontInfo.fontsizeRegular13
                    wrapMode: Label.Wrap
                    horizontalAlignment: Text.AlignLeft
                    text: idString.LID_PC_50000_12
                }
                Image {
                    id: backgroundImage
                    y: 51
                    anchors.left: parent.left
                    width: 650
                    fillMode: Image.PreserveAspectFit
                    source: imageInfo.imgSettingBorder
                }
                SettingButton {
                    objectName: "deleteButton"
                    y: 10
                    width: sizeInfo.w_SETTING_BUTTON_WIDTH
                    height: sizeInfo.h_SETTING_BUTTON_HEIGHT
                    anchors.right: parent.right
                    anchors.bottom: parent.bottom
                    text: idString.LID_PC_50000_14
                    onClicked: {
                        dltLog.hlog(systemInfo.iLOG_INFO, "Delete Click..")
                        SceneController.sendCurrentViewMode(systemInfo.scene_TEMPFILE_DELETE)
                    }
                }
            }

            Row {
                Layout.preferredWidth: 804
                Layout.topMargin: 39
                spacing: 10
                SettingReaderButton {
                    objectName: "termsButton"
                    width: 398
                    height: 43
                    text: idString.LID_PC_50000_07
                    onClicked: {
                        dltLog.hlog(systemInfo.iLOG_INFO, "open 이용약관 nBeforeSceneID => "
                                    + SceneController.nBeforeSceneID)
                        SceneController.sendCurrentViewMode(systemInfo.scene_SETTINGS_TERMS)
                    }
                }
                SettingReaderButton {
                    objectName: "licenseButton"
                    width: 398
                    height: 43
                    text: idString.LID_PC_50000_06
                    onClicked: {
                        dltLog.hlog(systemInfo.iLOG_INFO, "open 라이센스")
                        SceneController.sendCurrentViewMode(systemInfo.scene_SETTINGS_LICENSE)
                    }
                }
            }

            Rectangle {
                Layout.preferredWidth: 650
                Layout.preferredHeight: 16
                Layout.topMargin: 3
                color: "transparent"
                Text {
                    id: vcrmText
                    objectName: "vcrmText"
                    property string schema: "BT/ID: "
                    width: 650
                    anchors.verticalCenter: parent.verticalCenter
                    visible: text !== schema
                    color: fontInfo.settingTextColorTypeB
                    font.family: qebFont.name
                    font.pixelSize: fontInfo.fontsizeRegular13
                    wrapMode: Text.WordWrap
                    // Declared, so that mirroring turns it to the right.
                    horizontalAlignment: Text.AlignLeft
                    text: schema + UpdateSceneController.nBTIDString
                }
            }

            Row {
                id: autologinDescrtion
                objectName: "autologinDescrtion"
                Layout.preferredWidth: 804
                Layout.topMargin: 13
                spacing: 5
                visible: mRegioneValue === systemInfo.region_KOREA
                Label {
                    width: 120
                    color: fontInfo.settingTextColorTypeA
                    font.family: qebFont.name
                    font.pixelSize: fontInfo.fontsizeRegular18
                    // Declared, so that mirroring turns it to the right (a
                    // text's own alignment follows its script instead).
                    horizontalAlignment: Text.AlignLeft
                    text: idString.LID_PC_50000_08
                }
                Text {
                    width: 554
                    anchors.verticalCenter: parent.verticalCenter
                    color: fontInfo.settingTextColorTypeB
                    font.family: qebFont.name
                    font.pixelSize: fontInfo.fontsizeRegular16
                    horizontalAlignment: Text.AlignLeft
                    text: idString.LID_PC_50000_17
                }
            }

            Row {
                id: autologinCheck
                objectName: "autologinCheck"
                Layout.preferredWidth: 804
                Layout.topMargin: 20
                Layout.leftMargin: 125
                spacing: 100
                visible: mRegioneValue === systemInfo.region_KOREA
                CustomRadioText {
                    id: radioUse
                    objectName: "radioUse"
                    checkTextWidth: 275
                    checkTextHeight: 20
                    width: contentWidth
                    isCheck: SceneController.nAutoLogin
                    enabled: SceneController.nLoginType === LoginConstants.InMember
                    text: idString.LID_PC_50000_15
                    onClicked: {
                        dltLog.hlog(systemInfo.iLOG_INFO, "radioUse onClicked=> ")
                        if (SceneController.nLoginType !== LoginConstants.InMember)
                            return
                        radioUse.isCheck = true
                        radioUnUse.isCheck = false
                        SceneController.sendAutoLogin(true, false)
                    }
                }
                CustomRadioText {
                    id: radioUnUse
                    objectName: "radioUnUse"
                    checkTextWidth: 275
                    checkTextHeight: 20
                    width: contentWidth
                    isCheck: !radioUse.isCheck
                    enabled: radioUse.enabled
                    text: idString.LID_PC_50000_16
                    onClicked: {
                        dltLog.hlog(systemInfo.iLOG_INFO, "radioUse onClicked => ")
                        if (SceneController.nLoginType !== LoginConstants.InMember)
                            return
                        radioUse.isCheck = false
                        radioUnUse.isCheck = true
                        SceneController.sendAutoLogin(false, false)
                    }
                }
            }
        }

        Row {
            id: bottom_row
            spacing: 10
            bottomPadding: sizeInfo.h_ORVANDO_POPUP_BUTTON_BOTTOM_MARGINE
            anchors.bottom: parent.bottom
            anchors.horizontalCenter: parent.horizontalCenter
            LayoutMirroring.enabled: SceneController.nLayoutMirroringEnabled
            CommonButtonType2 {
                id: button_no
                objectName: "button_no"
                text: idString.LID_PC_50000_10
                onClicked: settingView.backFunction()
            }
            CommonButtonType1 {
                id: button_yes
                objectName: "button_yes"
                width: sizeInfo.w_BUTTON_WIDTH
                height: sizeInfo.h_BUTTON_HEIGHT
                text: idString.LID_PC_50000_09
                onClicked: settingView.apply()
            }
        }
    }
}
