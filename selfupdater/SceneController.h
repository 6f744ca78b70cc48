#pragma once
// What Vantrel's screens show and call: the address of the current screen
// document, the two progress bars, the user's region, brand, language and
// font, and the list of screens the tuning mode steps through. Every write
// emits the change signal, also when the value is unchanged. The screens'
// buttons and keys call the slots: end the program, open the brand's
// customer-service page, try the update again, step through the tuning list.
#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>

namespace vantrel {

class SceneController : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString qsSceneQmlUrl READ sceneQmlUrl WRITE setSceneQmlUrl NOTIFY sceneQmlUrlChanged)
    Q_PROPERTY(QString nCurrentLanguage READ currentLanguage WRITE setCurrentLanguage NOTIFY currentLanguageChanged)
    Q_PROPERTY(int nCurrentLanguageValue READ currentLanguageValue WRITE setCurrentLanguageValue
                   NOTIFY currentLanguageValueChanged)
    Q_PROPERTY(QString nFontInfo READ fontInfo WRITE setFontInfo NOTIFY fontInfoChanged)
    Q_PROPERTY(int nBrandType READ brandType WRITE setBrandType NOTIFY brandChanged)
    Q_PROPERTY(int nRegionType READ regionType WRITE setRegionType NOTIFY regionChanged)
    Q_PROPERTY(bool nLayoutMirroringEnabled READ layoutMirroringEnabled WRITE setLayoutMirroringEnabled
                   NOTIFY layoutMirroringEnabledChanged)
    Q_PROPERTY(int nDownloadProgressBar READ downloadProgressBar WRITE setDownloadProgressBar
                   NOTIFY downloadProgressBarChanged)
    Q_PROPERTY(int nInstallProgressBar READ installProgressBar WRITE setInstallProgressBar
                   NOTIFY installProgressBarChanged)
    // The update is installed and the new Orvando is awaited.
    Q_PROPERTY(bool bWaitingForStart READ waitingForStart NOTIFY waitingForStartChanged)
    Q_PROPERTY(int nTuningSceneIndex READ getTuningSceneIndex WRITE setTuningSceneIndex NOTIFY tuningSceneIndexChanged)
public:
    // The web pages sendOpenUrlRequest opens by number.
    enum eUrlType {
        UrlUpdateGuide = 0,
        UrlCustomerCenter = 1,
    };

    static SceneController* getInstance();

    // The screens of the tuning mode, in the order the page keys step.
    static const QStringList& tuningScenes();
    static const char* regionNumberToCode(int region);
    static const char* languageNumberToCode(int language);

    QString sceneQmlUrl() const { return mSceneQmlUrl; }
    QString currentLanguage() const { return mCurrentLanguage; }
    int currentLanguageValue() const { return mCurrentLanguageValue; }
    QString fontInfo() const { return mFontInfo; }
    int brandType() const { return mBrandType; }
    int regionType() const { return mRegionType; }
    bool layoutMirroringEnabled() const { return mLayoutMirroringEnabled; }
    int downloadProgressBar() const { return mDownloadProgressBar; }
    int installProgressBar() const { return mInstallProgressBar; }
    bool waitingForStart() const { return mWaitingForStart; }

    void setSceneQmlUrl(const QString& url);
    void setCurrentLanguage(const QString& language);
    void setCurrentLanguageValue(int language);
    void setFontInfo(const QString& font);
    void setBrandType(int brand);
    void setRegionType(int region);
    void setLayoutMirroringEnabled(bool on);
    void setDownloadProgressBar(int percent);
    void setInstallProgressBar(int percent);
    void setWaitingForStart(bool on);

    // Whether a window shows the screens. Without one nobody can answer a
    // notice, so the update's failure ends end the program by themselves.
    bool hasWindow() const { return mHasWindow; }
    void setHasWindow(bool on) { mHasWindow = on; }
    // What ending the program does: the application's event loop quits.
    // Test programs that must outlive a press of "OK" count the calls.
    void setQuitHandler(std::function<void()> quit) { mQuit = std::move(quit); }

public slots:
    void initialize();
    // Ends the program (the notices' close and cancel, the tuning key in
    // the tuning mode, and the end of a successful update).
    void sendFinishComplete();
    // Opens the brand's update guide or customer-service page (eUrlType) for
    // the region and language in the browser and returns its address;
    // empty (nothing opened) for another brand or type.
    QString sendOpenUrlRequest(int urlType);
    // The failure notice's retry: the download screen, and the update runs
    // again from its start.
    void sendRetryUpdate();

    int getTuningSceneIndex() const { return mTuningSceneIndex; }
    void setTuningSceneIndex(int tuningSceneIndex);
    // Shows entry `tuningSceneIndex` of the tuning list; outside the list
    // nothing happens. The next and previous steps stop at the list's ends
    // and do nothing while the tuning mode is off (index -1).
    void setTuningScene(int tuningSceneIndex);
    void setNextTuningScene();
    void setPrevTuningScene();

    // The width in pixels of the text in the application's default font.
    int getStringWidth(const QString& srcString, int fontPixelSize, bool bold);
    int getStringWidth(const QString& srcString, int fontPixelSize);

signals:
    void sceneQmlUrlChanged();
    void currentLanguageChanged();
    void currentLanguageValueChanged();
    void languageChanged(QString languageId);
    void fontInfoChanged();
    void brandChanged();
    void regionChanged();
    void layoutMirroringEnabledChanged();
    void downloadProgressBarChanged();
    void installProgressBarChanged();
    void waitingForStartChanged();
    void tuningSceneIndexChanged();

private:
    SceneController();

    QString mSceneQmlUrl;
    QString mCurrentLanguage;
    int mCurrentLanguageValue = 0;
    QString mFontInfo;
    int mBrandType = 0;
    int mRegionType = 0;
    bool mLayoutMirroringEnabled = false;
    int mDownloadProgressBar = 0;
    int mInstallProgressBar = 0;
    bool mWaitingForStart = false;
    int mTuningSceneIndex = -1;
    bool mHasWindow = false;
    std::function<void()> mQuit;
};

} // namespace vantrel
