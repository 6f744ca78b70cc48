import QtQuick 2.0

// The constants the screen documents share with the scene controllers:
// folder and page addresses, scene ids, brands, regions, locales,
// documents, log levels, update states and storage folder results.
// Every document that needs them declares its own instance.
Item {
    id: systemInfo

    // folders (each ends in a slash)
    property string qmlPath: "qrc:/qml/"
    property string qmlScenePath: "qrc:/qml/scene/"
    property string qmlPopupPath: "qrc:/qml/popup/"
    property string htmlPath: "qrc:/Resource/doc/"

    // scene ids (the program names them in sceneid::SceneId)
    readonly property int scene_HOME: 0
    readonly property int scene_LOGIN: 1
    readonly property int scene_VEHICLE_SELECT: 2
    readonly property int scene_VEHICLE_SELECT_INFO: 3
    readonly property int scene_UPDATE_SD_CARD_INFO: 4
    readonly property int scene_UPDATE_SD_CARD_FORMAT_INFO: 5
    readonly property int scene_UPDATE_SAVE_PATH: 6
    readonly property int scene_UPDATE_DOWNLOAD: 7
    readonly property int scene_UPDATE_DOWNLOAD_COMPLETE: 8
    readonly property int scene_UPDATE_NETWORK_ERROR: 9
    readonly property int scene_SETTINGS: 10
    readonly property int scene_LOADING: 11
    readonly property int scene_DEALER_MODE: 12
    readonly property int scene_UPDATE_INFO: 13
    readonly property int scene_LOGIN_NETWORK_ERROR: 14
    readonly property int scene_LOGIN_INFORMATION_ERROR: 15
    readonly property int scene_LOGIN_PASSWORD_ERROR: 16
    readonly property int scene_LOGIN_INPUT_INFORMATION_ERROR: 17
    readonly property int scene_LOGIN_SYSTEM_ERROR: 18
    readonly property int scene_LOGIN_SYSTEM_UPDATE: 19
    readonly property int scene_LOGIN_CONNECTION_TIME_OUT: 20
    readonly property int scene_LOGIN_INACTIVE_ACCOUNT_ERROR: 21
    readonly property int scene_LOGIN_INTEGRATED_MEMBERSHIP: 22
    readonly property int scene_LOGIN_INITIAL_DEALER: 23
    readonly property int scene_INPUT_INFO_ERROR: 24
    readonly property int scene_UPDATE_STOP_CHECK: 25
    readonly property int scene_UPDATE_ERROR: 26
    readonly property int scene_SAVE_PATH: 27
    readonly property int scene_SAVE_PATH_HARDDISK_COMFIRMATION: 28
    readonly property int scene_SAVE_PATH_REMOVABLEDISK_FORMAT_COMFIRMATION: 29
    readonly property int scene_REGISTRATION: 30
    readonly property int scene_SETTINGS_LICENSE: 31
    readonly property int scene_SETTINGS_TERMS: 32
    readonly property int scene_NETWORK_ERROR: 33
    readonly property int scene_TEMPFILE_DELETE: 34
    readonly property int scene_TEMPFILE_DELETE_INFO: 35
    readonly property int scene_SETTINGS_BRAND_CHANGE_INFO: 36
    readonly property int scene_SETTINGS_REGION_CHANGE_INFO: 37
    readonly property int scene_SETTINGS_LANG_REGION_CONNECTION_ERROR: 38
    readonly property int scene_NO_IDLLING: 39
    readonly property int scene_SYSTEM_UPDATE_INFO: 40
    readonly property int scene_AUTHENTICATED_VEHICLE: 41
    readonly property int scene_STORAGE_PATH: 42
    readonly property int scene_LICENSE: 43
    readonly property int scene_SERCH_VERSION: 44
    readonly property int scene_TOP_MODEL_VEHICLE: 45
    readonly property int scene_OTHER_BRAND_VEHICLE_INFO: 46
    readonly property int scene_NEW_MAP: 47
    readonly property int scene_NETWORK_INFO: 48
    readonly property int scene_DOWNLOAD_INFO: 49
    readonly property int scene_PORTABLE_DEVICE_COPY_ERROR: 50
    readonly property int scene_PORTABLE_DEVICE_FORMAT_ERROR: 51
    readonly property int scene_DECOMPRESSION_ERROR3: 52
    readonly property int scene_DECOMPRESSION_ERROR4: 53
    readonly property int scene_HARDDISK_MAP_SAVEFOLDER_ERROR: 54
    readonly property int scene_HARDDISK_MAP_SAVEPATH_ERROR: 55
    readonly property int scene_HARDDISK_FREESIZE_ERROR: 56
    readonly property int scene_PORTABLE_DEVICE_NOT_SUPPORT_RU: 57
    readonly property int scene_VEHICLE_REMOVABLE_STORAGE_MEDIUM_SELECTION: 58
    readonly property int scene_VEHICLE_REMOVABLE_STORAGE_NOT_SUPPORT_16GB: 59
    readonly property int scene_VEHICLE_REMOVABLE_STORAGE_NOT_SUPPORT_32GB: 60
    readonly property int scene_VEHICLE_REMOVABLE_STORAGE_DRIVER_LOCK: 61
    readonly property int scene_VEHICLE_REMOVABLE_STORAGE_NOT_SUPPORT_NTFS: 62
    readonly property int scene_VEHICLE_REMOVABLE_STORAGE_NOT_SUPPORT_OS_EXTENTED: 63
    readonly property int scene_VEHICLE_LIST_MULTI_SELECTION: 64
    readonly property int scene_PORTABLE_DEVICE_COPY: 65
    readonly property int scene_SDCARD_AFTER_INSERT_CONFIRM: 66
    readonly property int scene_SDCARD_INSERT_CONFIRM: 67
    readonly property int scene_USB_AFTER_INSERT_CONFIRM: 68
    readonly property int scene_USB_INSERT_CONFIRM: 69
    readonly property int scene_PORTABLE_DEVICE_COPY_CANCEL: 70
    readonly property int scene_UPDATE_PAUSE: 71
    readonly property int scene_SETTING_HARDDISK_MAP_SAVEFOLDER_ERROR: 72
    readonly property int scene_SETTING_HARDDISK_MAP_SAVEPATH_ERROR: 73
    readonly property int scene_SETTING_HARDDISK_FREESIZE_ERROR: 74
    readonly property int scene_INF_DOWNLOAD_ERROR: 75
    readonly property int scene_UPDATE_DOWNLOAD_ABORT_INFO: 76
    readonly property int scene_PORTABLE_DEVICE_LACK_OF_SPACE_INFO: 77
    readonly property int scene_PORTABLE_DEVICE_PAUSE: 79
    readonly property int scene_AUTOTEST_LOGIN: 80
    readonly property int scene_DEALER_DOWNLOAD_COMPLETED_INFO: 81
    readonly property int scene_UPDATE_PREPARATION: 82
    readonly property int scene_NETWORK_VEHICLE_ERROR: 83
    readonly property int scene_PORTABLE_DEVICE_COPY_FILESIZE_ERROR: 84
    readonly property int scene_PORTABLE_DEVICE_COPY_CRC_ERROR: 85
    readonly property int scene_PORTABLE_DEVICE_COPY_REMOVE_ERROR: 86
    readonly property int scene_DEALER_INSUFFICIENT_HARDDISK_STORAGE_SPACE: 87
    readonly property int scene_CLOSE_PROGRAM: 99
    readonly property int scene_SETTING_FOLDER_SAVE_PATH_ERROR: 500
    readonly property int scene_SETTING_FOLDER_PATH_LENGTH_ERROR: 501
    readonly property int scene_HARDDISK_FOLDER_SAVE_PATH_ERROR: 200
    readonly property int scene_HARDDISK_FOLDER_PATH_LENGTH_ERROR: 201
    readonly property int scene_UPDATE_COMPLETE_SAVE_PATH_ERROR: 40106
    readonly property int scene_UPDATE_COMPLETE_DOWNLOAD_FOLDERNAME_ERROR: 40107
    readonly property int scene_SETTINGS_REGION_SERVICE_CHANGE_INFO: 50620
    readonly property int scene_SETTINGS_REGION_SERVICE_DISABLE_INFO: 50621
    readonly property int scene_SETTINGS_REGION_TERMS_CHANGE_INFO: 50622
    readonly property int scene_HIDDEN_MENU: 50623

    // page addresses
    property string qSCENE_HOME_QML: qmlPath + "QebHome.qml"
    property string qSCENE_LOGIN_QML: qmlScenePath + "Login.qml"
    property string qSCENE_VEHICLE_LIST_QML: qmlScenePath + "VehicleInfoList.qml"
    property string qSCENE_SELECTED_VEHICLE_INFO_QML: qmlScenePath + "SelectedVehicleinfo.qml"
    property string qSCENE_UPDATE_SD_CARD_INFO: qmlPopupPath + "SDCardInfo.qml"
    property string qSCENE_UPDATE_SD_CARD_FORMAT_INFO: qmlPopupPath + "SDCardFormatInfo.qml"
    property string qSCENE_UPDATE_SAVE_PATH_QML_QML: qmlScenePath + "UpdateSavePath.qml"
    property string qSCENE_UPDATE_DOWNLOAD_QML: qmlScenePath + "UpdateDownload.qml"
    property string qSCENE_UPDATE_DOWNLOAD_COMPLETE_QML: qmlScenePath + "UpdateDownloadComplete.qml"
    property string qSCENE_UPDATE_NETWORK_ERROR_QML: qmlPopupPath + "UpdateNetworkError.qml"
    property string qSCENE_SETTINGS_QML: qmlScenePath + "Settings.qml"
    property string qSCENE_LOADING_QML: qmlPopupPath + "Loading.qml"
    property string qSCENE_UPDATE_STOP_CHECK_QML: qmlScenePath + "UpdateDownloadCancel.qml"
    property string qSCENE_UPDATE_ERROR_QML: qmlPopupPath + "UpdateDownloadError.qml"
    property string qSCENE_REGISTRATION_QML: qmlPopupPath + "Registration.qml"
    property string qSCENE_SETTINGS_LICENSE_QML: qmlPopupPath + "SettingsLicense.qml"
    property string qSCENE_SETTINGS_TERTMS_KOR_QML: qmlPopupPath + "SettingsTermsAndConditionsKor.qml"
    property string qSCENE_SETTINGS_TERTMS_QML: qmlPopupPath + "SettingsTermsAndConditions.qml"
    property string qSCENE_NETWORK_ERROR_QML: qmlPopupPath + "NetworkError.qml"
    property string qSCENE_TEMPFILE_DELETE_QML: qmlPopupPath + "TempFileDelete.qml"
    property string qSCENE_TEMPFILE_DELETE_INFO_QML: qmlPopupPath + "TempFileDeleteInfo.qml"
    property string qSCENE_SETTINGS_BRAND_CHANGE_INFO: qmlPopupPath + "BrandChangeInfo.qml"
    property string qSCENE_SETTINGS_REGION_CHANGE_INFO: qmlPopupPath + "RegionChangeInfo.qml"
    property string qSCENE_SETTINGS_LANG_REGION_CONNECTION_ERROR: qmlPopupPath + "LangRegionConnectionError.qml"
    property string qSCENE_NO_IDLLING: qmlPopupPath + "NoIdling.qml"
    property string qSCENE_SYSTEM_UPDATE_INFO: qmlPopupPath + "SystemUpdateInfo.qml"
    property string qSCENE_AUTHENTICATED_VEHICLE_QML: qmlPopupPath + "NotificationAuthenticatedVehicle.qml"
    property string qSCENE_STORAGE_PATH_QML: qmlScenePath + "NotificationStoragePath.qml"
    property string qSCENE_LICENSE_QML: qmlPopupPath + "NotificationLicense.qml"
    property string qSCENE_SEARCH_VERSION_QML: qmlPopupPath + "NotificationSearchVersion.qml"
    property string qSCENE_TOP_MODEL_VEHICLE_QML: qmlPopupPath + "NotificationTopModelVehicle.qml"
    property string qSCENE_OTHER_BRAND_VEHICLE_INFO_QML: qmlPopupPath + "NotificationOtherBrandVehicleInfo.qml"
    property string qSCENE_NEW_MAP_QML: qmlPopupPath + "NotificationNewMap.qml"
    property string qSCENE_NETWORK_INFO_QML: qmlPopupPath + "NetworkInfo.qml"
    property string qSCENE_DOWNLOAD_INFO_QML: qmlPopupPath + "DownloadInfo.qml"
    property string qSCENE_PORTABLE_DEVICE_COPY_ERROR: qmlPopupPath + "PortableDeviceCopyError.qml"
    property string qSCENE_PORTABLE_DEVICE_FORMAT_ERROR: qmlPopupPath + "PortableDeviceFormatError.qml"
    property string qSCENE_DECOMPRESSION_ERROR3: qmlPopupPath + "DecompressionError3.qml"
    property string qSCENE_DECOMPRESSION_ERROR4: qmlPopupPath + "DecompressionError4.qml"
    property string qSCENE_HARDDISK_MAP_SAVEFOLDER_ERROR: qmlPopupPath + "HardDiskMapSaveFolderError.qml"
    property string qSCENE_HARDDISK_MAP_SAVEPATH_ERROR: qmlPopupPath + "HardDiskMapSavePathError.qml"
    property string qSCENE_HARDDISK_FREESIZE_ERROR: qmlPopupPath + "HardDiskFreeSizeError.qml"
    property string qSCENE_PORTABLE_DEVICE_NOT_SUPPORT_RU_QML: qmlPopupPath + "PortableDeviceNotSupportRU.qml"
    property string qSCENE_VEHICLE_REMOVABLE_STORAGE_MEDIUM_SELECTION_QML: qmlPopupPath + "VehicleRemovableStorageMediaSelection.qml"
    property string qSCENE_VEHICLE_REMOVABLE_STORAGE_NOT_SUPPORT_16GB_QML: qmlPopupPath + "VehicleRemovableStorageNotSupport16GB.qml"
    property string qSCENE_VEHICLE_REMOVABLE_STORAGE_NOT_SUPPORT_32GB_QML: qmlPopupPath + "VehicleRemovableStorageNotSupport32GB.qml"
    property string qSCENE_VEHICLE_REMOVABLE_STORAGE_DRIVER_LOCK_QML: qmlPopupPath + "VehicleRemovableStorageDriverLock.qml"
    property string qSCENE_VEHICLE_REMOVABLE_STORAGE_NOT_SUPPORT_NTFS_QML: qmlPopupPath + "VehicleRemovableStorageNotSupportNtfs.qml"
    property string qSCENE_VEHICLE_REMOVABLE_STORAGE_NOT_SUPPORT_OS_EXTENTED_QML: qmlPopupPath + "VehicleRemovableStorageNotSupportOsExtented.qml"
    property string qSCENE_VEHICLE_LIST_MULTI_SELECTION_QML: qmlScenePath + "VehicleInfoListMultiSelection.qml"
    property string qSCENE_PORTABLE_DEVICE_COPY_QML: qmlScenePath + "PortableDeviceCopy.qml"
    property string qSCENE_SDCARD_AFTER_INSERT_CONFIRM_QML: qmlPopupPath + "SDCardAfterInsertConfirm.qml"
    property string qSCENE_SDCARD_INSERT_CONFIRM_QML: qmlPopupPath + "SDCardInsertConfirm.qml"
    property string qSCENE_USB_AFTER_INSERT_CONFIRM_QML: qmlPopupPath + "USBAfterInsertConfirm.qml"
    property string qSCENE_USB_INSERT_CONFIRM_QML: qmlPopupPath + "USBInsertConfirm.qml"
    property string qSCENE_PORTABLE_DEVICE_COPY_CANCEL_QML: qmlScenePath + "PortableDeviceCopyCancel.qml"
    property string qSCENE_SETTING_HARDDISK_MAP_SAVEFOLDER_ERROR_QML: qmlPopupPath + "SettingHardDiskMapSaveFolderError.qml"
    property string qSCENE_SETTING_HARDDISK_MAP_SAVEPATH_ERROR_QML: qmlPopupPath + "SettingHardDiskMapSavePathError.qml"
    property string qSCENE_SETTING_HARDDISK_FREESIZE_ERROR_QML: qmlPopupPath + "SettingHardDiskFreeSizeError.qml"
    property string qSCENE_INF_DOWNLOAD_ERROR_QML: qmlPopupPath + "INFDownLoadError.qml"
    property string qSCENE_PORTABLE_DEVICE_LACK_OF_SPACE_INFO_QML: qmlPopupPath + "PortableDeviceLackOfSpaceInfo.qml"
    property string qSCENE_AUTOTEST_LOGIN_QML: qmlScenePath + "AutoTestLogin.qml"
    property string qSCENE_DEALER_DOWNLOAD_COMPLETED_INFO_QML: qmlPopupPath + "DealerDownloadCompletedInfo.qml"
    property string qSCENE_UPDATE_PREPARATION_QML: qmlPopupPath + "NotificationUpdatePreparation.qml"
    property string qSCENE_NETWORK_VEHICLE_ERROR_QML: qmlPopupPath + "NetworkVehicleError.qml"
    property string qSCENE_PORTABLE_DEVICE_COPY_FILESIZE_ERROR: qmlPopupPath + "PortableDeviceCopyFileSizeError.qml"
    property string qSCENE_PORTABLE_DEVICE_COPY_CRC_ERROR: qmlPopupPath + "PortableDeviceCopyCrcError.qml"
    property string qSCENE_PORTABLE_DEVICE_COPY_REMOVE_ERROR: qmlPopupPath + "PortableDeviceCopyRemoveError.qml"
    property string qSCENE_DEALER_INSUFFICIENT_HARDDISK_STORAGE_SPACE_QML: qmlPopupPath + "DealerInsufficientHarddiskStorageSpace.qml"
    property string qSCENE_CLOSE_PROGRAM_QML: qmlPopupPath + "CloseProgram.qml"
    property string qSCENE_HARDDISK_FOLDER_SAVE_PATH_ERROR_QML: qmlPopupPath + "HardDiskFolderSavePathError.qml"
    property string qSCENE_HARDDISK_FOLDER_PATH_LENGTH_ERROR_QML: qmlPopupPath + "HardDiskFolderPathLengthError.qml"
    property string qSCENE_UPDATE_COMPLETE_SAVE_PATH_ERROR_QML: qmlPopupPath + "UpdateCompleteSavePathError.qml"
    property string qSCENE_UPDATE_COMPLETE_DOWNLOAD_FOLDERNAME_ERROR_QML: qmlPopupPath + "UpdateCompleteDownLoadFolderNameError.qml"
    property string qSCENE_SETTINGS_REGION_SERVICE_CHANGE_INFO: qmlPopupPath + "RegionServiceChangeInfo.qml"
    property string qSCENE_SETTINGS_REGION_SERVICE_DISABLE_INFO: qmlPopupPath + "RegionServiceDisableInfo.qml"
    property string qSCENE_SETTINGS_REGION_TERMS_CHANGE_INFO: qmlPopupPath + "RegionTermsChangeInfo.qml"
    property string qSCENE_HIDDEN_MENU_QML: qmlScenePath + "HiddenMenu.qml"
    property string qSCENE_BRAND_SELECTION_QML: qmlScenePath + "BrandSelection.qml"
    property string qSCENE_BRAND_SELECTION_WITHOUT_LOGIN_QML: qmlScenePath + "BrandSelectionWithoutLogin.qml"

    // brands
    readonly property int brand_LUSTREM: 0
    readonly property int brand_ZOL: 1
    readonly property int brand_PRAVENU: 2
    readonly property int brand_NA: 3

    // web pages of the brands' sites (no page reads them; the program builds its links natively)
    property string sUPDATE_GUIDE_LUSTREM_KR_KO: "https://update.lustrem.invalid/KR/KO/updateGuide"
    property string sUPDATE_GUIDE_ZOL_KR_KO: "https://update.zol.invalid/KR/KO/updateGuide"
    property string sUPDATE_GUIDE_PRAVENU_KR_KO: "https://update.pravenu.invalid/KR/KO/updateGuide"
    property string sPASSWORD_SEARCH_LINK: "https://account.lustrem.invalid:8081/web/v1/user/password-search"

    // terms and licence documents
    property string sTermsOfUseEnAu: htmlPath + "TermsOfUse/TermsOfUse_enAU.html"
    property string sTermsOfUseEnMe: htmlPath + "TermsOfUse/TermsOfUse_enME.html"
    property string sTermsOfUseEnRu: htmlPath + "TermsOfUse/TermsOfUse_enRU.html"
    property string sTermsOfUseEnUs: htmlPath + "TermsOfUse/TermsOfUse_enUS.html"
    property string sTermsOfUseKoKr: htmlPath + "TermsOfUse/TermsOfUse_koKR.html"
    property string sTermsOfUseRuRu: htmlPath + "TermsOfUse/TermsOfUse_ruRU.html"
    property string sTermsOfUseBgBg: htmlPath + "TermsOfUse/TermsOfUse_bgBG.html"
    property string sTermsOfUseCsCz: htmlPath + "TermsOfUse/TermsOfUse_csCZ.html"
    property string sTermsOfUseDaDk: htmlPath + "TermsOfUse/TermsOfUse_daDK.html"
    property string sTermsOfUseDeDe: htmlPath + "TermsOfUse/TermsOfUse_deDE.html"
    property string sTermsOfUseElGr: htmlPath + "TermsOfUse/TermsOfUse_elGR.html"
    property string sTermsOfUseEnBr: htmlPath + "TermsOfUse/TermsOfUse_enBR.html"
    property string sTermsOfUseEnKr: htmlPath + "TermsOfUse/TermsOfUse_enKR.html"
    property string sTermsOfUseEsEu: htmlPath + "TermsOfUse/TermsOfUse_esEU.html"
    property string sTermsOfUseFiFi: htmlPath + "TermsOfUse/TermsOfUse_fiFI.html"
    property string sTermsOfUseFrEu: htmlPath + "TermsOfUse/TermsOfUse_frEU.html"
    property string sTermsOfUseHrHr: htmlPath + "TermsOfUse/TermsOfUse_hrHR.html"
    property string sTermsOfUseHuHu: htmlPath + "TermsOfUse/TermsOfUse_huHU.html"
    property string sTermsOfUseItIt: htmlPath + "TermsOfUse/TermsOfUse_itIT.html"
    property string sTermsOfUseKoUs: htmlPath + "TermsOfUse/TermsOfUse_koUS.html"
    property string sTermsOfUseLtLt: htmlPath + "TermsOfUse/TermsOfUse_ltLT.html"
    property string sTermsOfUseNbNo: htmlPath + "TermsOfUse/TermsOfUse_nbNO.html"
    property string sTermsOfUseNlNl: htmlPath + "TermsOfUse/TermsOfUse_nlNL.html"
    property string sTermsOfUsePlPl: htmlPath + "TermsOfUse/TermsOfUse_plPL.html"
    property string sTermsOfUsePtPt: htmlPath + "TermsOfUse/TermsOfUse_ptPT.html"
    property string sTermsOfUseRoRo: htmlPath + "TermsOfUse/TermsOfUse_roRO.html"
    property string sTermsOfUseSkSk: htmlPath + "TermsOfUse/TermsOfUse_skSK.html"
    property string sTermsOfUseSlSi: htmlPath + "TermsOfUse/TermsOfUse_slSI.html"
    property string sTermsOfUseSvSe: htmlPath + "TermsOfUse/TermsOfUse_svSE.html"
    property string sTermsOfUseTrTr: htmlPath + "TermsOfUse/TermsOfUse_trTR.html"
    property string sTermsOfUseUkUa: htmlPath + "TermsOfUse/TermsOfUse_ukUA.html"
    property string sTermsOfUseEnUk: htmlPath + "TermsOfUse/TermsOfUse_enUK.html"
    property string sTermsOfUseEtEe: htmlPath + "TermsOfUse/TermsOfUse_etEE.html"
    property string sTermsOfUseLvLV: htmlPath + "TermsOfUse/TermsOfUse_lvLV.html"
    property string sLicenseCEnKr: htmlPath + "License_C/License_C_enKR.html"
    property string sLicenseCEnUs: htmlPath + "License_C/License_C_enUS.html"
    property string sLicenseCKoKr: htmlPath + "License_C/License_C_koKR.html"
    property string sLicenseDEnKr: htmlPath + "License_D/License_D_enKR.html"
    property string sLicenseDEnUs: htmlPath + "License_D/License_D_enUS.html"
    property string sLicenseDKoKr: htmlPath + "License_D/License_D_koKR.html"
    property string sOpenLicenser: htmlPath + "License.html"

    // login kinds
    readonly property int user_nonmember: 0
    readonly property int user_member: 1

    // web page kinds (SceneController::eUrlType)
    readonly property int siteUpdateGuide: 0
    readonly property int sitePasswordSearch: 1
    readonly property int siteAccountsJoin: 2
    readonly property int siteGuideFromServer: 3
    readonly property int siteCustomerCenter: 4
    readonly property int siteDealerPasswordSearch: 5
    readonly property int siteDealerAccountsJoin: 6

    // regions (SceneController::eRegionType)
    readonly property int region_KOREA: 0
    readonly property int region_UNITED_STATES: 1
    readonly property int region_CANADA: 2
    readonly property int region_EUROPE: 3
    readonly property int region_RUSSIA: 4
    readonly property int region_TURKEY: 5
    readonly property int region_AUSTRALIA: 6
    readonly property int region_NEW_ZEALAND: 7
    readonly property int region_BRAZIL: 8
    readonly property int region_MIDDLE_EAST: 9

    // region parts of web addresses
    property string sRegion_KOREA: "KR/"
    property string sRegion_UNITED_STATES: "US/"
    property string sRegion_CANADA: "CA/"
    property string sRegion_EUROPE: "EU/"
    property string sRegion_RUSSIA: "RU/"
    property string sRegion_TURKEY: "TR/"
    property string sRegion_AUSTRALIA: "AU/"
    property string sRegion_NEW_ZEALAND: "NZ/"
    property string sRegion_BRAZIL: "BR/"
    property string sRegion_MIDDLE_EAST: "ME/"

    // language parts of web addresses
    property string sLanguage_Korean: "KO/"
    property string sLanguage_English: "EN/"
    property string sLanguage_French: "FR/"
    property string sLanguage_Spanish: "ES/"
    property string sLanguage_Portuguese: "PT/"
    property string sLanguage_German: "DE/"
    property string sLanguage_Italian: "IT/"
    property string sLanguage_Russian: "RU/"
    property string sLanguage_Arabic: "AR/"
    property string sLanguage_Turkish: "TR/"

    // locale codes (one translation file "navi_" + code + ".qm" each)
    property string lang_korean: "ko_KR"
    property string lang_english_us: "en_US"
    property string lang_english_uk: "en_UK"
    property string lang_french_ca: "fr_CA"
    property string lang_french_eu: "fr_EU"
    property string lang_spanish_eu: "es_EU"
    property string lang_portuguese: "pt_PT"
    property string lang_german: "de_DE"
    property string lang_italian: "it_IT"
    property string lang_russian: "ru_RU"
    property string lang_arabic: "ar_ME"
    property string lang_turkish: "tr_TR"
    property string lang_dutch: "nl_NL"
    property string lang_bulgarian: "bg_BG"
    property string lang_croatian: "hr_HR"
    property string lang_greeks: "el_GR"
    property string lang_czech: "cs_CZ"
    property string lang_danish: "da_DK"
    property string lang_estonian: "et_EE"
    property string lang_finnish: "fi_FI"
    property string lang_hungarian: "hu_HU"
    property string lang_latvian: "lv_LV"
    property string lang_lithuanian: "lt_LT"
    property string lang_polish: "pl_PL"
    property string lang_romanian: "ro_RO"
    property string lang_slovak: "sk_SK"
    property string lang_slovenian: "sl_SI"
    property string lang_swedish: "sv_SE"
    property string lang_icelandic: "is_IS"
    property string lang_norwegian: "nb_NO"
    property string lang_ukrainian: "uk_UA"

    // the first twelve locale codes under their second names
    property string lan_Korean: "ko_KR"
    property string lan_English_US: "en_US"
    property string lan_English_UK: "en_UK"
    property string lan_French_CA: "fr_CA"
    property string lan_French_EU: "fr_EU"
    property string lan_Spanish_EU: "es_EU"
    property string lan_Portuguese: "pt_PT"
    property string lan_German: "de_DE"
    property string lan_Italian: "it_IT"
    property string lan_Russian: "ru_RU"
    property string lan_Arabic: "ar_ME"
    property string lan_Turkish: "tr_TR"

    // file-URL prefixes of a folder dialog's start folder
    property string sTR_WINDOWS_FILEPATH: "file:///"
    property string sTR_MACOS_FILEPATH: "file://"

    // log levels
    readonly property int iLOG_FATAL: 0
    readonly property int iLOG_ERROR: 1
    readonly property int iLOG_WARN: 2
    readonly property int iLOG_INFO: 3

    // insert-string kinds
    readonly property int strBrand: 0
    readonly property int strRegion: 1
    readonly property int strDriveName: 2
    readonly property int strDiskFreeSize: 3

    // update states (UpdateSceneController::eUpdateStatus)
    readonly property int status_UP_INIT: 0
    readonly property int status_UP_READY: 1
    readonly property int status_UP_DOWNLOADING: 2
    readonly property int status_UP_PAUSE: 3
    readonly property int status_UP_RESUEM: 4
    readonly property int status_UP_CANCEL: 5
    readonly property int status_UP_DOWNLOAD_DONE: 6
    readonly property int status_UP_UNZIP: 7
    readonly property int status_UP_UNZIP_DONE: 8
    readonly property int status_UP_COPY: 9
    readonly property int status_UP_COPY_DONE: 10
    readonly property int status_UP_COMPLETE: 11

    // storage folder check results
    readonly property int settingFolderNormal: 0
    readonly property int settingFolderMapSavePathError: 1
    readonly property int settingFolderMapSaveFolderError: 2
    readonly property int settingFolderFreeSizeError: 3
    readonly property int settingFolderSavePathError: 4
    readonly property int settingFolderPathLengthError: 5
}
