#pragma once
// The object the QML pages talk to (context property "SceneController"):
// the current scene, the user's stored choices (region, brand, language,
// agreements, storage folder), the brand fonts and colour, the login form,
// the vehicle lists, the drives, and the hub that hands scene events to the
// feature managers by their filter bits.
//
// Everything QML sees is written on the GUI thread. The download threads
// read the selected target and drive through getSelectedDiskIndex and
// getSelectDrivePath, which are safe from any thread.
//
// The implementation is split by group: SceneController.cpp (life cycle,
// scenes, listeners), SceneControllerBrand.cpp (login, brand, fonts),
// SceneControllerRegion.cpp (region, language, documents, web pages),
// SceneControllerStorage.cpp (folders, drives), SceneControllerVehicles.cpp
// (vehicle and dealer lists), SceneControllerSettings.cpp (settings, SD card
// guide, error-log records) and SceneControllerTexts.cpp (text insertion).
#include "events/IHSceneListener.h"
#include "scene/LoginConstants.h"
#include "server/api/VehicleInfo.h"
#include "foundation/StorageDeviceInfo.h"

#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <QVariantMap>

#include <atomic>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

class HPlatformInterface;
class UpdateSceneController;

class SceneController : public QObject, public IHSceneListener {
    Q_OBJECT
    // --- scene and window
    Q_PROPERTY(int nSceneID READ getSceneId WRITE setSceneIdFromQml NOTIFY sceneIdChanged)
    Q_PROPERTY(int nBeforeSceneID READ getBeforeSceneId NOTIFY beforeSceneIdChanged)
    Q_PROPERTY(QString nSceneQmlAddress READ getSceneQmlAddress NOTIFY sceneQmlAddressChanged)
    Q_PROPERTY(QString nAppVersion READ getAppVersion CONSTANT)
    Q_PROPERTY(bool nQeBGlobalOn READ getQeBGlobalOn NOTIFY qeBGlobalOnChanged)
    Q_PROPERTY(int nNetworkState READ getNetworkState NOTIFY networkStateChanged)
    Q_PROPERTY(int nTransferFault READ getTransferFault NOTIFY transferFaultChanged)
    Q_PROPERTY(int nUpdateNotice READ getUpdateNotice NOTIFY updateNoticeChanged)
    // --- login and brand
    Q_PROPERTY(int nBrandType READ getBrandType WRITE setBrandType NOTIFY brandChanged)
    Q_PROPERTY(int nSettingBrandType READ getSettingBrandType WRITE setSettingBrandType NOTIFY settingBrandChanged)
    Q_PROPERTY(QString nFontInfo READ getFontInfo NOTIFY fontInfoChanged)
    Q_PROPERTY(QString nBoldFontInfo READ getBoldFontInfo NOTIFY boldFontInfoChanged)
    Q_PROPERTY(QStringList fontStyle READ getFontStyle NOTIFY fontStyleChanged)
    Q_PROPERTY(QString nBrandColor READ getBrandColor NOTIFY brandColorChanged)
    Q_PROPERTY(int nPreviousLoginBrand READ getPreviousLoginBrand WRITE setPreviousLoginBrand)
    Q_PROPERTY(int nUserType READ getUserType WRITE setUserType NOTIFY userTypeChanged)
    Q_PROPERTY(QString nUserID READ getUserID WRITE setUserID NOTIFY userIDChanged)
    Q_PROPERTY(QString nUserPW READ getUserPW WRITE setUserPW NOTIFY userPWChanged)
    Q_PROPERTY(bool nSaveUserInfo READ getSaveUserInfo WRITE setSaveUserInfo NOTIFY saveUserInfoChanged)
    Q_PROPERTY(bool nAutoLogin READ getAutoLogin WRITE setAutoLogin NOTIFY autoLoginChanged)
    Q_PROPERTY(LoginConstants::eLoginType nLoginType READ getLoginType NOTIFY loginTypeChanged)
    Q_PROPERTY(bool nJoinInfo READ getJoinInfo WRITE setJoinInfo NOTIFY joinInfoChanged)
    Q_PROPERTY(QString nAccountEMail READ getAccountEMail NOTIFY accountEMailChanged)
    Q_PROPERTY(QVariantList notices READ getNotices NOTIFY noticesChanged)
    // --- region, language, documents
    Q_PROPERTY(QString nCurrentLanguage READ getCurrentLanguage NOTIFY currentLanguageChanged)
    Q_PROPERTY(bool nLayoutMirroringEnabled READ getLayoutMirroringEnabled NOTIFY layoutMirroringEnabledChanged)
    Q_PROPERTY(QString nLocation READ getLocation NOTIFY locationChanged)
    Q_PROPERTY(int nRegionType READ getRegionType WRITE setRegionType NOTIFY regionChanged)
    Q_PROPERTY(bool nTermsAgreeCheck READ getTermsAgreeCheck WRITE setTermsAgreeCheck NOTIFY termsAgreeCheckChanged)
    Q_PROPERTY(bool nConsignmentAgreeCheck READ getConsignmentAgreeCheck WRITE setConsignmentAgreeCheck
                   NOTIFY consignmentAgreeCheckChanged)
    Q_PROPERTY(bool nNaviSoftwareLicenseCheck READ getNaviSoftwareLicenseCheck WRITE setNaviSoftwareLicenseCheck
                   NOTIFY naviSoftwareLicenseCheckChanged)
    Q_PROPERTY(QString nTermsofUseDoc READ getTermsofUseDoc NOTIFY termsofUseDocChanged)
    Q_PROPERTY(QString nConsignmentAgreeDoc READ getConsignmentAgreeDoc NOTIFY consignmentAgreeDocChanged)
    Q_PROPERTY(QString nNaviSoftwareLicenseDoc READ getNaviSoftwareLicenseDoc NOTIFY naviSoftwareLicenseDocChanged)
    Q_PROPERTY(QString termsOfUseCollectionPersonalInformation READ termsOfUseCollectionPersonalInformation CONSTANT)
    Q_PROPERTY(QString termsOfUseProcessingPersonalInformation READ termsOfUseProcessingPersonalInformation CONSTANT)
    Q_PROPERTY(QString nLicenseDoc READ getLicenseDoc NOTIFY licenseDocChanged)
    Q_PROPERTY(bool nRegionInfoShow READ getRegionInfoShow WRITE setRegionInfoShow NOTIFY regionInfoShowChanged)
    Q_PROPERTY(bool nBrandInfoShow READ getBrandInfoShow WRITE setBrandInfoShow NOTIFY brandInfoShowChanged)
    Q_PROPERTY(bool nRegionSearviceDisable READ getRegionSearviceDisable WRITE setRegionSearviceDisable
                   NOTIFY regionSearviceDisableChanged)
    // --- storage and folders
    Q_PROPERTY(int nTempFileDeletingStatus READ getTempFileDeletingStatus WRITE setTempFileDeletingStatus
                   NOTIFY tempFileDeletingStatusChanged)
    // What the last deletion did: 0 folders deleted, 1 nothing to delete,
    // 2 a folder could not be removed (named by nTempFileDeleteFailedFolder);
    // -1 before the first deletion ends. Set before the status becomes 1.
    Q_PROPERTY(int nTempFileDeleteResult READ getTempFileDeleteResult NOTIFY tempFileDeleteResultChanged)
    Q_PROPERTY(QString nTempFileDeleteFailedFolder READ getTempFileDeleteFailedFolder
                   NOTIFY tempFileDeleteResultChanged)
    Q_PROPERTY(QString nStorageFolder READ getStorageFolder NOTIFY storageFolderChanged)
    Q_PROPERTY(QString nStoragePath READ getStorageFolder NOTIFY storageFolderChanged)
    Q_PROPERTY(QString nTempStorageFolder READ getTempStorageFolder WRITE setTempStorageFolder
                   NOTIFY tempStorageFolderChanged)
    Q_PROPERTY(int nDiskIndex READ getDiskIndex WRITE setDiskIndex)
    Q_PROPERTY(int nSelectedDiskIndex READ getSelectedDiskIndex WRITE setSelectedDiskIndex)
    // --- vehicles and dealer
    Q_PROPERTY(QString strVehicleImagesPath READ getVehicleImagesPath NOTIFY vehicleImagesPathChanged)
    Q_PROPERTY(QString strSelectedVehicleNameEng READ getSelectedVehicleNameEng NOTIFY selectedVehicleNameEngChanged)
    Q_PROPERTY(bool nVehicleInfoChangeMode READ getVehicleInfoChangeMode WRITE setVehicleInfoChangeMode)
    Q_PROPERTY(int nAuthenticatedVehicle READ getAuthenticatedVehicle NOTIFY authenticatedVehicleChanged)
    Q_PROPERTY(QString nMatchedBrand READ getMatchedBrand)
    Q_PROPERTY(QString nMatchedModel READ getMatchedModel)
    Q_PROPERTY(QStringList nSameSoftwareVehicles READ getSameSoftwareVehicles WRITE setSameSoftwareVehicles)
    Q_PROPERTY(QStringList nSameSoftwareVehiclesEnglish READ getSameSoftwareVehiclesEnglish
                   WRITE setSameSoftwareVehiclesEnglish)
    Q_PROPERTY(int nSearchVersion READ getTrigger WRITE setSearchVersion NOTIFY searchVersionChanged)
    Q_PROPERTY(int nNewMap READ getTrigger WRITE setNewMap NOTIFY newMapChanged)
    // --- settings
    Q_PROPERTY(bool nAllowSDCardInfo READ getAllowSDCardInfo WRITE setAllowSDCardInfo NOTIFY sdCardInfoChanged)

public:
    // The web pages sendOpenUrlRequest opens by number (the pages know them
    // as systemInfo.site…).
    enum eUrlType {
        siteUpdateGuide = 0,
        sitePasswordSearch = 1, // password and account-data search
        siteAccountsJoin = 2,
        siteGuideFromServer = 3, // the address that came with the last refused login
        siteCustomerCenter = 4,
        siteDealerPasswordSearch = 5,
        siteDealerAccountsJoin = 6,
    };
    Q_ENUM(eUrlType)

    // The regions the pages offer, in nRegionType (systemInfo.region_…).
    enum eRegionType {
        region_KOREA = 0,
        region_UNITED_STATES = 1,
        region_CANADA = 2,
        region_EUROPE = 3,
        region_RUSSIA = 4,
        region_TURKEY = 5,
        region_AUSTRALIA = 6,
        region_NEW_ZEALAND = 7,
        region_BRAZIL = 8,
        region_MIDDLE_EAST = 9,
    };
    Q_ENUM(eRegionType)
    // Europe, Russia and Turkey: the regions the European service covers.
    static bool isEuropeanRegionType(int regionType)
    {
        return regionType == region_EUROPE || regionType == region_RUSSIA || regionType == region_TURKEY;
    }

    // The production instance, built on first use with the process-wide
    // facade (safe under concurrent first calls); never destroyed. Only the
    // program's wiring calls it; everything else gets the controller handed in.
    static SceneController* getInstance();

    // A controller on `platform` (not owned; null runs without services:
    // settings read empty, drives none).
    explicit SceneController(HPlatformInterface* platform, QObject* parent = nullptr);
    ~SceneController() override;

    SceneController(const SceneController&) = delete;
    SceneController& operator=(const SceneController&) = delete;

    void initialize();
    HPlatformInterface* platform() const { return mPlatform; }
    // The update scene controller registers itself here when it is built.
    void setUpdateSceneController(UpdateSceneController* update) { mUpdateScene = update; }

    // ---- scene listeners -------------------------------------------------------
    // Registered once (filter 0), then given their bits; a removed listener
    // receives nothing from the next event on.
    void addSceneListener(IHSceneListener* listener);
    void subscribeEvent(int filter, IHSceneListener* listener);
    void removeSceneListener(IHSceneListener* listener);

    // ---- scene and window ---------------------------------------------------------
    Q_INVOKABLE void sendCurrentViewMode(int sceneID);
    Q_INVOKABLE void sendBeforeSceneViewMode(int sceneID);
    Q_INVOKABLE void clickBack();
    Q_INVOKABLE void closePopup();
    Q_INVOKABLE void sendGotoBack(int sceneID);
    Q_INVOKABLE void sendFinishComplete();
    Q_INVOKABLE void sendFinishComplete(int region);
    // The region form of sendFinishComplete asked for a new start.
    bool restartRequested() const { return mRestartRequested; }
    Q_INVOKABLE void sendNetworkChecking();
    // Hands a user action to every listener whose filter shares a bit with nState.
    Q_INVOKABLE void onSceneState(int nState, int nType) override;
    // After the hidden-menu key sequence: no scene before.
    void resetBeforeSceneId();
    // Starts the self-updater in its tuning mode.
    Q_INVOKABLE void executeVantrelForTuning();

    // ---- login and brand -----------------------------------------------------------
    Q_INVOKABLE void selectBrand(int brand);
    Q_INVOKABLE bool hasBrandSelection();
    Q_INVOKABLE bool isNonMemberRegion();
    Q_INVOKABLE bool isAllowToGuide();
    Q_INVOKABLE void sendJoinInfo(bool check);
    Q_INVOKABLE void sendAutoLogin(bool check, bool save);
    // Written by the login manager.
    void setLoginType(LoginConstants::eLoginType type);
    void setAccountEMail(const QString& account);
    // A notice answer: rows of [title, date, page URL, all-notices URL].
    void setNotices(const QVariantList& notices);
    // The address that came with the last refused login answer (siteGuideFromServer).
    void setLoginGuideUrl(const QString& url) { mLoginGuideUrl = url; }
    QString getLoginGuideUrl() const { return mLoginGuideUrl; }

    // ---- web pages -------------------------------------------------------------------
    Q_INVOKABLE void sendOpenUrlRequest(int urlType);
    Q_INVOKABLE void sendOpenUrlRequest(const QString& url);
    Q_INVOKABLE void sendOpenUrlRequestInternal(int urlType);
    Q_INVOKABLE void sendSystemInfoUrl();
    Q_INVOKABLE QString getSystemInfoUrl() const;
    // The owner portal page where a member registers a vehicle ("" when the
    // deployment lacks it).
    Q_INVOKABLE QString getVehicleRegistrationUrl() const;
    void setSystemInfoUrl(const QString& url) { mSystemInfoUrl = url; }
    Q_INVOKABLE void sendSdUsbHelpUrl();
    Q_INVOKABLE void sendSetupDetailUrl();

    // ---- texts --------------------------------------------------------------------------
    Q_INVOKABLE QString sendInsertStringRequest(int kind, const QString& text);
    // The space the current download needs, in GB, as the download
    // service's check of the free space counts it (text kind 3 shows it
    // rounded up to whole GB).
    void setNeededDownloadSpace(double gb) { mNeededDownloadGb = gb; }
    // The free-size popup (scene 56) for a download that needs `neededGb`.
    void showLackOfSpace(double neededGb);

    // ---- folders and storage --------------------------------------------------------------
    Q_INVOKABLE int sendSaveFolderCheck(const QString& saveFolder, bool bSttingView, bool bFromSetting = false);
    Q_INVOKABLE void sendSaveFolder(const QString& saveFolder);
    Q_INVOKABLE void sendSaveFolderINI();
    Q_INVOKABLE QString getSaveFolderINI();
    Q_INVOKABLE void sendSaveFolderModify(const QString& saveFolder);
    Q_INVOKABLE void sendSelectSavePathInfo(const QString& folder);
    Q_INVOKABLE bool sendDownloadFolderOpen(const QString& folderName, bool findExistingDirectory = false);
    Q_INVOKABLE QVariantList getStorageFolderList();
    Q_INVOKABLE void setDiskIndex(int diskIndex);
    Q_INVOKABLE int getDiskIndex() const { return nDiskIndex; }
    Q_INVOKABLE void setSelectedDiskIndex(int selectDiskIndex);
    // Any thread.
    Q_INVOKABLE int getSelectedDiskIndex() const { return nSelectedDiskIndex.load(); }
    Q_INVOKABLE void setSelectDiskInfo();
    Q_INVOKABLE bool checkDownloadfileInVersion();
    Q_INVOKABLE bool existSelectedDrive();
    Q_INVOKABLE QString getSelectDrivePathInfo();
    // The first selected drive as the format confirmation names it: its
    // name and its capacity ("TESTSD (14.84 GB)"); empty when none is selected.
    Q_INVOKABLE QString getSelectedDriveCaption() const;
    Q_INVOKABLE bool getHardDiskFreeSize(qlonglong selectedTotalSize);
    Q_INVOKABLE void sendTempFileDelete();
    Q_INVOKABLE void sendTempFolderDelete();
    void setStorageFolder(const QString& folder);
    // The first selected removable drive without "file://"; empty when none.
    // Any thread.
    void getSelectDrivePath(std::string& path) const;
    // The drive list of the storage location list (0 the hard disk, then
    // the removable drives) and the drives the update writes to.
    StorageDeviceList getDriveList() const;
    void setDriveList(const StorageDeviceList& drives);
    StorageDeviceList getSelectedDriveList() const;
    void setSelectedDriveList(const StorageDeviceList& drives);
    // The selected drives by path only ("file://" optional).
    void setSelectedDrivePaths(const QStringList& paths);

    // ---- vehicles and dealer ----------------------------------------------------------------
    Q_INVOKABLE QString getSelectedDeviceName();
    Q_INVOKABLE void setSelectedDeviceName(const QString& deviceName);
    Q_INVOKABLE QVariantList getVehicleNameList(const QString& searchName);
    Q_INVOKABLE QVariantList getDeviceNameList(const QString& vehicleName, const QString& searchName);
    Q_INVOKABLE QStringList getOnlyVehicleNameList(const QString& deviceName);
    Q_INVOKABLE QVariantList getVehicleNameListSearch(const QString& searchName);
    Q_INVOKABLE void getVehicleModelSWList(const QString& searchName);
    Q_INVOKABLE QString getPlatformName();
    Q_INVOKABLE QString getPlatformFormat();
    Q_INVOKABLE QString getStorageType();
    // The selected vehicle's drive kind as a code, not a text: "SD", "USB",
    // "DVD" or "" (what a page decides by; getStorageType is what it shows).
    Q_INVOKABLE QString getStorageKind();
    Q_INVOKABLE QString getVehicleImageName();
    Q_INVOKABLE QString getDeviceImageName();
    Q_INVOKABLE QString getMapImageName();
    Q_INVOKABLE bool sendSelectVehicleInfo();
    Q_INVOKABLE QVariantList getDriveNameAllList();
    Q_INVOKABLE QVariantList getListGeneration();
    Q_INVOKABLE void setVehiclePlatformModelList(const QString& searchModel);
    // Written by the vehicle manager.
    void setSelectedVehicle(const VehicleInfo& vehicle, const StorageDeviceList& drives);
    void setVehicleInfoList(const std::vector<VehicleInfo>& vehicles);
    void setVehicleInfoListLastMode(const std::vector<VehicleInfo>& vehicles, const VehicleInfo& lastMode);
    void setDealerVehicleList(const std::vector<VehicleInfo>& vehicles);
    void setDriveNameAllList(const QVariantList& list);
    void setAuthenticatedVehicle(int brand);
    void setMatchedVehicle(const QString& brandCode, const QString& model);
    void setVehicleImagesPath(const QString& path);
    const std::vector<VehicleInfo>& vehicleInfoList() const { return mVehicleInfoList; }
    const VehicleInfo& selectedVehicle() const { return mSelectedVehicle; }

    // ---- SD-card guide -----------------------------------------------------------------------
    Q_INVOKABLE bool isAllowSDCardInfoUserGuideShowHide();
    Q_INVOKABLE void sendAllowSDCardInfo(bool check);
    Q_INVOKABLE void sendSaveAllowSDCardInfo();

    // ---- settings ---------------------------------------------------------------------------
    Q_INVOKABLE void sendSettingsSave(int region, int brand);
    Q_INVOKABLE void sendSettingsCancel();
    Q_INVOKABLE void sendCurrentLanguage(const QString& currentLanguage);
    Q_INVOKABLE void sendTermsAgree(bool SoftwareLicense, bool TermsAgree = false, bool ConsignmentAgree = false);
    Q_INVOKABLE void sendSettingDocReadeRequest();
    void setRegionType(int regionId);
    // nLocation := the display name of the region stored in the settings.
    void setLocationName(int regionId);
    // nLocation := the display name of `regionId`, stored or not (the
    // screen tour shows a region without saving it).
    void showLocationOf(int regionId);

    // ---- error-log records ---------------------------------------------------------------
    Q_INVOKABLE void settingErrorLogE1();
    Q_INVOKABLE void sendErrorLogE11Copy(const QString& drive);
    Q_INVOKABLE void sendErrorLogE11RemoveUsb(const QString& drive);
    Q_INVOKABLE void sendDebugLogD6(const QString& StorageType);
    Q_INVOKABLE void sendDebugLogD9();
    Q_INVOKABLE void sendDebugLogD10();
    Q_INVOKABLE void sendDebugLogD11();

    // ---- property readers -------------------------------------------------------------------
    int getSceneId() const { return nSceneID; }
    int getBeforeSceneId() const { return nBeforeSceneID; }
    QString getSceneQmlAddress() const { return nSceneQmlAddress; }
    QString getAppVersion() const { return nAppVersion; }
    bool getQeBGlobalOn() const { return nQeBGlobalOn; }
    int getNetworkState() const { return nNetworkState; }
    // Why the transfer the user waited for brought nothing, for the
    // network and download error popups to say: no network, the server's
    // certificate refused, or a wrong answer from the server.
    enum TransferFaultShown { FaultNoNetwork = 0, FaultCertificate = 1, FaultServer = 2 };
    int getTransferFault() const { return nTransferFault; }
    void setTransferFault(int fault) { store(nTransferFault, fault, &SceneController::transferFaultChanged); }
    // Why the start-up found a newer version and still starts this one, for
    // the main window to say once it shows: the update could not start, or
    // this installation cannot be replaced by this user.
    enum UpdateNoticeShown { NoUpdateNotice = 0, NoticeUpdateNotStarted = 1, NoticeNotReplaceable = 2 };
    int getUpdateNotice() const { return nUpdateNotice; }
    void setUpdateNotice(int notice) { store(nUpdateNotice, notice, &SceneController::updateNoticeChanged); }
    // The fault a result code of the API stands for (no network for any
    // code that is not a refused certificate or a wrong answer).
    static int transferFaultOfCode(int resultCode);
    int getBrandType() const { return nBrandType; }
    int getSettingBrandType() const { return nSettingBrandType; }
    QString getFontInfo() const { return nFontInfo; }
    QString getBoldFontInfo() const { return nBoldFontInfo; }
    QStringList getFontStyle() const { return fontStyle; }
    QString getBrandColor() const { return nBrandColor; }
    int getPreviousLoginBrand() const { return nPreviousLoginBrand; }
    int getUserType() const { return nUserType; }
    QString getUserID() const { return nUserID; }
    QString getUserPW() const { return nUserPW; }
    bool getSaveUserInfo() const { return nSaveUserInfo; }
    bool getAutoLogin() const { return nAutoLogin; }
    LoginConstants::eLoginType getLoginType() const { return nLoginType; }
    bool getJoinInfo() const { return nJoinInfo; }
    QString getAccountEMail() const { return nAccountEMail; }
    QVariantList getNotices() const { return notices; }
    QString getCurrentLanguage() const { return nCurrentLanguage; }
    bool getLayoutMirroringEnabled() const { return nLayoutMirroringEnabled; }
    QString getLocation() const { return nLocation; }
    int getRegionType() const { return nRegionType; }
    bool getTermsAgreeCheck() const { return nTermsAgreeCheck; }
    bool getConsignmentAgreeCheck() const { return nConsignmentAgreeCheck; }
    bool getNaviSoftwareLicenseCheck() const { return nNaviSoftwareLicenseCheck; }
    QString getTermsofUseDoc() const { return nTermsofUseDoc; }
    QString getConsignmentAgreeDoc() const { return nConsignmentAgreeDoc; }
    QString getNaviSoftwareLicenseDoc() const { return nNaviSoftwareLicenseDoc; }
    QString termsOfUseCollectionPersonalInformation() const;
    QString termsOfUseProcessingPersonalInformation() const;
    QString getLicenseDoc() const { return nLicenseDoc; }
    bool getRegionInfoShow() const { return nRegionInfoShow; }
    bool getBrandInfoShow() const { return nBrandInfoShow; }
    bool getRegionSearviceDisable() const { return nRegionSearviceDisable; }
    int getTempFileDeletingStatus() const { return nTempFileDeletingStatus; }
    int getTempFileDeleteResult() const { return nTempFileDeleteResult; }
    QString getTempFileDeleteFailedFolder() const { return nTempFileDeleteFailedFolder; }
    QString getStorageFolder() const;
    QString getTempStorageFolder() const;
    QString getVehicleImagesPath() const { return strVehicleImagesPath; }
    QString getSelectedVehicleNameEng() const;
    bool getVehicleInfoChangeMode() const { return nVehicleInfoChangeMode; }
    int getAuthenticatedVehicle() const { return nAuthenticatedVehicle; }
    QString getMatchedBrand() const;
    QString getMatchedModel() const { return nMatchedModel; }
    QStringList getSameSoftwareVehicles() const { return nSameSoftwareVehicles; }
    QStringList getSameSoftwareVehiclesEnglish() const { return nSameSoftwareVehiclesEnglish; }
    int getTrigger() const { return 0; }
    bool getAllowSDCardInfo() const { return nAllowSDCardInfo; }

    // ---- property writers (QML and C++) ----------------------------------------------------
    void setSceneIdFromQml(int sceneId);
    void setAppVersion(const QString& version) { nAppVersion = version; }
    void setQeBGlobalOn(bool on);
    void setBrandType(int brand);
    void setSettingBrandType(int brand);
    void setPreviousLoginBrand(int brand) { nPreviousLoginBrand = brand; }
    void setUserType(int type) { store(nUserType, type, &SceneController::userTypeChanged); }
    void setUserID(const QString& id) { store(nUserID, id, &SceneController::userIDChanged); }
    void setUserPW(const QString& password) { store(nUserPW, password, &SceneController::userPWChanged); }
    // Each write is announced: a box the user clicked takes the stored
    // choice back on each, also when the choice stays.
    void setSaveUserInfo(bool on) { store(nSaveUserInfo, on, &SceneController::saveUserInfoChanged, EveryWrite); }
    void setAutoLogin(bool on) { store(nAutoLogin, on, &SceneController::autoLoginChanged, EveryWrite); }
    void setJoinInfo(bool on) { store(nJoinInfo, on, &SceneController::joinInfoChanged); }
    void setCurrentLanguage(const QString& language);
    void setLayoutMirroringEnabled(bool on);
    void setTermsAgreeCheck(bool on);
    void setConsignmentAgreeCheck(bool on);
    void setNaviSoftwareLicenseCheck(bool on);
    void setRegionInfoShow(bool on);
    void setBrandInfoShow(bool on);
    void setRegionSearviceDisable(bool on);
    void setTempFileDeletingStatus(int status);
    void setTempStorageFolder(const QString& folder);
    void setVehicleInfoChangeMode(bool on) { nVehicleInfoChangeMode = on; }
    void setSameSoftwareVehicles(const QStringList& names) { nSameSoftwareVehicles = names; }
    void setSameSoftwareVehiclesEnglish(const QStringList& names) { nSameSoftwareVehiclesEnglish = names; }
    void setSearchVersion(int value);
    void setNewMap(int value);
    void setAllowSDCardInfo(bool on);
    void setFontInfo(const QString& font);
    void setBrandColor(const QString& color);
    // Fonts, styles and colour of the current brand and language.
    void applyBrandFonts();
    void applyBrandFonts(int brand);

    // ---- announcements the managers make through the controller ------------------------------
    // A removable drive came or went (removableDetect).
    void announceRemovableDetect() { emit removableDetect(); }
    // The vehicle information the pages show was replaced (vehicleInfoChanged).
    void announceVehicleInfoChanged() { emit vehicleInfoChanged(); }
    // The selected vehicle is one of another brand (otherBrandVehicleUpdateChanged).
    void announceOtherBrandVehicleUpdate() { emit otherBrandVehicleUpdateChanged(); }
    // The dealer page's progress bar (dealerDownLoadProgressBar).
    void showDealerDownloadProgress(int state, qlonglong bytesReceived, qlonglong bytesTotal, float speed,
                                    int progress)
    {
        emit dealerDownLoadProgressBar(state, bytesReceived, bytesTotal, speed, progress);
    }
    // The portable copy page's progress bar (portableFileCopyProgressBar).
    void showPortableCopyProgress(qlonglong bytesReceived, qlonglong bytesTotal, float speed, int progress, int remain)
    {
        emit portableFileCopyProgressBar(bytesReceived, bytesTotal, speed, progress, remain);
    }

signals:
    // The system could not open a folder (`folder` true) or a web page:
    // the path or address, for the window to show the user.
    void openFailed(const QString& target, bool folder);
    // notify signals
    void sceneIdChanged();
    void beforeSceneIdChanged();
    void sceneQmlAddressChanged();
    void qeBGlobalOnChanged();
    void networkStateChanged();
    void transferFaultChanged();
    void updateNoticeChanged();
    void brandChanged();
    void settingBrandChanged();
    void fontInfoChanged();
    void boldFontInfoChanged();
    void fontStyleChanged();
    void brandColorChanged();
    void userTypeChanged();
    void userIDChanged();
    void userPWChanged();
    void saveUserInfoChanged();
    void autoLoginChanged();
    void loginTypeChanged();
    void joinInfoChanged();
    void accountEMailChanged();
    void noticesChanged();
    void currentLanguageChanged();
    void layoutMirroringEnabledChanged();
    void locationChanged();
    void regionChanged();
    void termsAgreeCheckChanged();
    void consignmentAgreeCheckChanged();
    void naviSoftwareLicenseCheckChanged();
    void termsofUseDocChanged();
    void consignmentAgreeDocChanged();
    void naviSoftwareLicenseDocChanged();
    void licenseDocChanged();
    void regionInfoShowChanged();
    void brandInfoShowChanged();
    void regionSearviceDisableChanged();
    void tempFileDeletingStatusChanged();
    void tempFileDeleteResultChanged();
    void storageFolderChanged();
    void tempStorageFolderChanged();
    void vehicleImagesPathChanged();
    void selectedVehicleNameEngChanged();
    void authenticatedVehicleChanged();
    void searchVersionChanged();
    void newMapChanged();
    void sdCardInfoChanged();
    // events
    void backClicked();
    void closingPopupRequested();
    // The user picked a language.
    void languageChanged(QString language);
    void vehicleInfoSetting();
    void vehicleInfoChanged();
    void vehicleModeSwListChanged(QStringList swModelList, QStringList deviceList, QVariantList vehicleList);
    void vehicleTextFieldOff();
    void updateSelectedVehicleInfoScreen();
    void removableDetect();
    void dealerDriveNameAllList(QVariantList list);
    void dealerDownLoadProgressBar(int state, qlonglong bytesReceived, qlonglong bytesTotal, float speed,
                                   int progress);
    void portableFileCopyProgressBar(qlonglong bytesReceived, qlonglong bytesTotal, float speed, int progress,
                                     int remain);
    void storagePathChanged();
    void networkInfoChanged();
    void downloadInfoChanged();
    void updatePreparationChanged();
    void otherBrandVehicleUpdateChanged();

private:
    // OnChange for a value; EveryWrite only where a page acts on each write
    // as on a request (a scene asked for again, a check's answer).
    enum NotifyRule { OnChange, EveryWrite };

    // Stores a value and emits its notify signal: on a real change, or on
    // every write where the property's rule says so. Every writer of a
    // property with a notify signal stores through here.
    template <class T, class V>
    void store(T& member, const V& value, void (SceneController::*signal)(), NotifyRule rule = OnChange)
    {
        if (rule == OnChange && member == value)
            return;
        member = value;
        (this->*signal)();
    }

    // Settings of the "common" section and of the current region's file.
    std::string readIni(int key, int section) const;
    std::string readRegionIni(int key, int section) const;
    void writeIni(int key, const std::string& value, int section);
    void writeRegionIni(int key, const std::string& value, int section);

    // The three agreement documents of the current region and language.
    void refreshDocuments();
    // Loads the agreements of the current region's file (keys 14, 16, 15).
    void loadAgreements();
    // The address of a url type; empty when there is none.
    std::string urlFor(int urlType) const;
    // The brand's update site with its path, through ProcessUtils (https only).
    void openUpdateSitePath(const QString& path) const;
    // The region and language codes of the update site's paths.
    QString siteRegionCode() const;
    QString siteLanguageCode() const;
    // The device name in the current language.
    QString displayDeviceName(const VehicleInfo& vehicle) const;
    QString displayVehicleName(const VehicleInfo& vehicle) const;
    bool koreanNames() const;
    void stopTempFileDeletion();

    HPlatformInterface* mPlatform = nullptr;
    UpdateSceneController* mUpdateScene = nullptr;

    int nSceneID = 0;
    int nBeforeSceneID = 0;
    QString nSceneQmlAddress;
    QString nAppVersion;
    bool nQeBGlobalOn = false;
    int nNetworkState = 0;
    int nTransferFault = FaultNoNetwork;
    int nUpdateNotice = NoUpdateNotice;
    int nBrandType = 3;
    int nSettingBrandType = 3;
    QString nFontInfo;
    QString nBoldFontInfo;
    QStringList fontStyle;
    QString nBrandColor;
    int nPreviousLoginBrand = 3;
    int nUserType = 0;
    QString nUserID;
    QString nUserPW;
    bool nSaveUserInfo = false;
    bool nAutoLogin = false;
    LoginConstants::eLoginType nLoginType = LoginConstants::Idle;
    bool nJoinInfo = false;
    QString nAccountEMail;
    QVariantList notices;
    QString nCurrentLanguage;
    bool nLayoutMirroringEnabled = false;
    QString nLocation;
    int nRegionType = -1;
    bool nTermsAgreeCheck = false;
    bool nConsignmentAgreeCheck = false;
    bool nNaviSoftwareLicenseCheck = false;
    QString nTermsofUseDoc;
    QString nConsignmentAgreeDoc;
    QString nNaviSoftwareLicenseDoc;
    QString nLicenseDoc;
    bool nRegionInfoShow = false;
    bool nBrandInfoShow = false;
    bool nRegionSearviceDisable = false;
    int nTempFileDeletingStatus = -1;
    int nTempFileDeleteResult = -1;
    QString nTempFileDeleteFailedFolder;
    QString nStorageFolder;
    QString nTempStorageFolder;
    int nDiskIndex = 0;
    std::atomic<int> nSelectedDiskIndex{0};
    QString strVehicleImagesPath;
    bool nVehicleInfoChangeMode = false;
    int nAuthenticatedVehicle = 3;
    QString mMatchedBrandCode;
    QString nMatchedModel;
    QStringList nSameSoftwareVehicles;
    QStringList nSameSoftwareVehiclesEnglish;
    bool nAllowSDCardInfo = false;

    QString mSystemInfoUrl;
    QString mLoginGuideUrl;
    double mNeededDownloadGb = 0;
    bool mRestartRequested = false;

    std::vector<VehicleInfo> mVehicleInfoList;
    std::vector<VehicleInfo> mDealerVehicleList;
    VehicleInfo mSelectedVehicle;
    QVariantList mDriveNameAllList;

    // The drive lists; the selected one is read by the download threads.
    mutable std::mutex mDriveMutex;
    StorageDeviceList mDriveList;
    StorageDeviceList mSelectedDriveList;

    // Scene listeners and their filters.
    mutable std::mutex mListenerMutex;
    std::vector<std::pair<IHSceneListener*, int>> mSceneListeners;

    // The temporary-file deletion: one thread at a time, stopped and joined
    // before the next and at teardown.
    std::thread mTempFileDeleteThread;
    std::atomic<bool> mTempFileDeleteEnabled{false};
    int mTempFileDeleteThreadId = 0;
};
