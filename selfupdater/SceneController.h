#pragma once
// What Vantrel's screens show: the address of the current screen document,
// the two progress bars, and the user's region, brand, language and font.
// Every write emits the change signal, also when the value is unchanged,
// and happens on the GUI thread.
#include <QObject>
#include <QString>

namespace vantrel {

class SceneController : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString qsSceneQmlUrl READ sceneQmlUrl NOTIFY sceneQmlUrlChanged)
    Q_PROPERTY(QString nCurrentLanguage READ currentLanguage NOTIFY currentLanguageChanged)
    Q_PROPERTY(QString nFontInfo READ fontInfo NOTIFY fontInfoChanged)
    Q_PROPERTY(int nBrandType READ brandType NOTIFY brandChanged)
    Q_PROPERTY(int nRegionType READ regionType NOTIFY regionChanged)
    Q_PROPERTY(bool nLayoutMirroringEnabled READ layoutMirroringEnabled NOTIFY layoutMirroringEnabledChanged)
    Q_PROPERTY(int nDownloadProgressBar READ downloadProgressBar NOTIFY downloadProgressBarChanged)
    Q_PROPERTY(int nInstallProgressBar READ installProgressBar NOTIFY installProgressBarChanged)
public:
    static SceneController* getInstance();

    QString sceneQmlUrl() const { return mSceneQmlUrl; }
    QString currentLanguage() const { return mCurrentLanguage; }
    QString fontInfo() const { return mFontInfo; }
    int brandType() const { return mBrandType; }
    int regionType() const { return mRegionType; }
    bool layoutMirroringEnabled() const { return mLayoutMirroringEnabled; }
    int downloadProgressBar() const { return mDownloadProgressBar; }
    int installProgressBar() const { return mInstallProgressBar; }

    void setSceneQmlUrl(const QString& url);
    void setCurrentLanguage(const QString& language);
    void setFontInfo(const QString& font);
    void setBrandType(int brand);
    void setRegionType(int region);
    void setLayoutMirroringEnabled(bool on);
    void setDownloadProgressBar(int percent);
    void setInstallProgressBar(int percent);

    // Whether a window shows the screens. Without one nobody can answer a
    // notice, so the update's failure ends end the program by themselves.
    bool hasWindow() const { return mHasWindow; }
    void setHasWindow(bool on) { mHasWindow = on; }

public slots:
    void initialize();
    // Ends the program (the notices' close and cancel, and the end of a
    // successful update).
    void sendFinishComplete();
    // The failure notice's retry: the update runs again from its start.
    void sendRetryUpdate();

signals:
    void sceneQmlUrlChanged();
    void currentLanguageChanged();
    void languageChanged(QString languageId);
    void fontInfoChanged();
    void brandChanged();
    void regionChanged();
    void layoutMirroringEnabledChanged();
    void downloadProgressBarChanged();
    void installProgressBarChanged();

private:
    SceneController() = default;

    QString mSceneQmlUrl;
    QString mCurrentLanguage;
    QString mFontInfo = QStringLiteral("qrc:/Resource/fonts/LustremSansTextGlobal-Regular.otf");
    int mBrandType = 0;
    int mRegionType = 0;
    bool mLayoutMirroringEnabled = false;
    int mDownloadProgressBar = 0;
    int mInstallProgressBar = 0;
    bool mHasWindow = false;
};

} // namespace vantrel
