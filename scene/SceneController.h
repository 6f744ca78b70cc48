#pragma once
// The object the QML pages talk to: the current scene, the user's stored
// choices (region, brand, language, agreements, storage folder), the brand
// font and colour, and the hub that hands scene events to the feature
// managers by their filter bits. Lives on the GUI thread.
#include "platform/IHSceneListener.h"

#include <QObject>
#include <QString>
#include <QStringList>

#include <atomic>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

class SceneController : public QObject, public IHSceneListener {
    Q_OBJECT
    Q_PROPERTY(QString nAppVersion MEMBER nAppVersion CONSTANT)
    Q_PROPERTY(bool nQeBGlobalOn MEMBER nQeBGlobalOn NOTIFY qeBGlobalOnChanged)
    Q_PROPERTY(int nSceneID MEMBER nSceneID NOTIFY sceneIDChanged)
    Q_PROPERTY(int nBrandType MEMBER nBrandType NOTIFY brandChanged)
    Q_PROPERTY(int nSettingBrandType MEMBER nSettingBrandType NOTIFY settingBrandChanged)
    Q_PROPERTY(int nLoginType MEMBER nLoginType NOTIFY loginTypeChanged)
    Q_PROPERTY(int nRegionType MEMBER nRegionType NOTIFY regionChanged)
    Q_PROPERTY(QString nLocation MEMBER nLocation NOTIFY locationChanged)
    Q_PROPERTY(QString nCurrentLanguage MEMBER nCurrentLanguage NOTIFY currentLanguageChanged)
    Q_PROPERTY(bool nLayoutMirroringEnabled MEMBER nLayoutMirroringEnabled NOTIFY layoutMirroringEnabledChanged)
    Q_PROPERTY(bool nAutoLogin MEMBER nAutoLogin NOTIFY autoLoginChanged)
    Q_PROPERTY(bool nTermsAgreeCheck MEMBER nTermsAgreeCheck NOTIFY termsAgreeCheckChanged)
    Q_PROPERTY(bool nConsignmentAgreeCheck MEMBER nConsignmentAgreeCheck NOTIFY consignmentAgreeCheckChanged)
    Q_PROPERTY(bool nNaviSoftwareLicenseCheck MEMBER nNaviSoftwareLicenseCheck NOTIFY naviSoftwareLicenseCheckChanged)
    Q_PROPERTY(QString nFontInfo MEMBER nFontInfo NOTIFY fontInfoChanged)
    Q_PROPERTY(QString nBrandColor MEMBER nBrandColor NOTIFY brandColorChanged)
    Q_PROPERTY(QString nStorageFolder MEMBER nStorageFolder NOTIFY storageFolderChanged)
    Q_PROPERTY(int nSelectedDiskIndex READ getSelectedDiskIndex WRITE setSelectedDiskIndex NOTIFY selectedDiskIndexChanged)
    Q_PROPERTY(QString nLicenseCUrl MEMBER nLicenseCUrl NOTIFY settingDocChanged)
    Q_PROPERTY(QString nLicenseDUrl MEMBER nLicenseDUrl NOTIFY settingDocChanged)
public:
    // Created on the heap by the first call (made on the GUI thread at
    // start); never destroyed.
    static SceneController* getInstance();

    void initialize();

    QString getCurrentLanguage() const { return nCurrentLanguage; }
    QString getFontInfo() const { return nFontInfo; }
    QString getBrandColor() const { return nBrandColor; }
    // The address of the system-information page; empty until one is known.
    QString getSystemInfoUrl() const { return mSystemInfoUrl; }
    void setSystemInfoUrl(const QString& url) { mSystemInfoUrl = url; }
    // The first selected removable drive without "file://"; empty when none.
    // Any thread.
    void getSelectDrivePath(std::string& path) const;
    // The removable drives the user picked, as the pages give them.
    void setSelectedDrivePaths(const QStringList& paths);

    // Switches the user interface to a scene (99: close-program confirmation).
    Q_INVOKABLE void sendCurrentViewMode(int sceneId);
    Q_INVOKABLE void setStorageFolder(const QString& folder);
    void setRegionType(int regionId);
    // nLocation := the display name of the region stored in the settings.
    void setLocationName(int regionId);
    // Loads the licence documents of the current region and language.
    void sendSettingDocReadeRequest();
    // Opens a brand web page: 0 update guide, 1 find id, 2 join, 3 the guide
    // of the login answer, 4 customer centre, 5 dealer login, 6 dealer
    // registration. An address that is empty is not opened.
    Q_INVOKABLE void sendOpenUrlRequestInternal(int urlType);

    // Scene listeners: registered once (filter 0), then given their bits.
    void addSceneListener(IHSceneListener* listener);
    void subscribeEvent(int filter, IHSceneListener* listener);
    // Hands a user action to every listener whose filter holds a bit of nState.
    Q_INVOKABLE void onSceneState(int nState, int nType) override;

    // --- written by the start-up code; each setter signals a real change ----
    void setAppVersion(const QString& version) { nAppVersion = version; }
    void setQeBGlobalOn(bool on);
    void setBrandType(int brand);
    void setSettingBrandType(int brand);
    void setCurrentLanguage(const QString& language);
    void setLayoutMirroringEnabled(bool on);
    void setAutoLogin(bool on);
    void setTermsAgreeCheck(bool on);
    void setConsignmentAgreeCheck(bool on);
    void setNaviSoftwareLicenseCheck(bool on);
    void setFontInfo(const QString& font);
    void setBrandColor(const QString& color);

    int getSceneId() const { return nSceneID; }
    int getBrandType() const { return nBrandType; }
    int getRegionType() const { return nRegionType; }
    // The target of the download: 0 this computer, above 0 a removable
    // drive. Read from any thread; written on the GUI thread.
    int getSelectedDiskIndex() const { return nSelectedDiskIndex.load(); }
    void setSelectedDiskIndex(int index);
    bool getLayoutMirroringEnabled() const { return nLayoutMirroringEnabled; }
    QString getStorageFolder() const { return nStorageFolder; }
    QString getLocation() const { return nLocation; }

    // The address that came with the login answer (url type 3).
    void setLoginGuideUrl(const QString& url) { mLoginGuideUrl = url; }

signals:
    void qeBGlobalOnChanged();
    void sceneIDChanged();
    void brandChanged();
    void settingBrandChanged();
    void loginTypeChanged();
    void regionChanged();
    void locationChanged();
    void currentLanguageChanged();
    void layoutMirroringEnabledChanged();
    void autoLoginChanged();
    void termsAgreeCheckChanged();
    void consignmentAgreeCheckChanged();
    void naviSoftwareLicenseCheckChanged();
    void fontInfoChanged();
    void brandColorChanged();
    void storageFolderChanged();
    void selectedDiskIndexChanged();
    void settingDocChanged();
    // The user picked a language.
    void languageChanged(QString language);

private:
    SceneController() = default;

    // Stores a new value and signals it; an equal value changes nothing.
    template <class T, class V>
    void assign(T& member, const V& value, void (SceneController::*signal)())
    {
        if (member == value)
            return;
        member = value;
        (this->*signal)();
    }

    // The address for a url type; empty when there is none.
    std::string urlFor(int urlType) const;

    QString nAppVersion;
    bool nQeBGlobalOn = false;
    int nSceneID = 0;
    int nBrandType = 3;
    int nSettingBrandType = 3;
    int nLoginType = 0;
    int nRegionType = -1;
    QString nLocation;
    QString nCurrentLanguage;
    bool nLayoutMirroringEnabled = false;
    bool nAutoLogin = false;
    bool nTermsAgreeCheck = false;
    bool nConsignmentAgreeCheck = false;
    bool nNaviSoftwareLicenseCheck = false;
    QString nFontInfo;
    QString nBrandColor;
    QString nStorageFolder;
    std::atomic<int> nSelectedDiskIndex{0};
    QString nLicenseCUrl;
    QString nLicenseDUrl;

    QString mSystemInfoUrl;
    QString mLoginGuideUrl;
    // Read by the download threads.
    mutable std::mutex mDrivePathMutex;
    QStringList mSelectedDrivePaths;

    // Written while the managers are built at start, read on every scene event.
    mutable std::mutex mListenerMutex;
    std::vector<std::pair<IHSceneListener*, int>> mSceneListeners;
};
