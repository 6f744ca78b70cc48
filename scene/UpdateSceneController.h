#pragma once
// The object the download, unpack and copy pages talk to (context property
// "UpdateSceneController"): the progress of the running step, the state of
// the update, and the pages' actions, which go to one scene listener, the
// update manager. Lives on the GUI thread; the update manager writes the
// progress through the C++ setters below.
#include "events/IHSceneListener.h"

#include <QObject>
#include <QString>
#include <QVariantList>
#include <QVariantMap>

class HPlatformInterface;
class SceneController;

class UpdateSceneController : public QObject {
    Q_OBJECT
    Q_PROPERTY(int nUpdateStatus READ getUpdateStatus WRITE setUpdateStatus NOTIFY updateStatusChanged)
    Q_PROPERTY(int nDownloadPrograss READ getDownloadPrograss WRITE setDownloadPrograss NOTIFY downloadPrograssChanged)
    Q_PROPERTY(qulonglong nReceiveSize READ getReceiveSize NOTIFY receiveSizeChanged)
    Q_PROPERTY(qulonglong nTotalSize READ getTotalSize NOTIFY totalSizeChanged)
    Q_PROPERTY(float nDownloadSpeed READ getDownloadSpeed NOTIFY downloadSpeedChanged)
    Q_PROPERTY(int nDownRemainTime READ getRemainTime NOTIFY downRemainTimeChanged)
    // True while the download retries a host that sends nothing: the
    // page shows it reconnecting, with no speed or time left.
    Q_PROPERTY(bool nDownloadReconnecting READ getDownloadReconnecting NOTIFY downloadReconnectingChanged)
    Q_PROPERTY(int nCopyRemainTime READ getRemainTime WRITE setCopyRemainTime NOTIFY copyRemainTimeChanged)
    Q_PROPERTY(int nCopyPrograss READ getCopyPrograss NOTIFY copyPrograssChanged)
    Q_PROPERTY(bool nFormatState READ getFormatState NOTIFY formatStateChanged)
    Q_PROPERTY(bool nCopyPauseState READ getCopyPauseState)
    Q_PROPERTY(bool nPortableDeviceCompleteMode MEMBER nPortableDeviceCompleteMode)
    Q_PROPERTY(bool nOtherVehicleCompleteMode MEMBER nOtherVehicleCompleteMode)
    Q_PROPERTY(bool nTempFileDeleteCheck READ getTempFileDeleteCheck WRITE setTempFileDeleteCheck
                   NOTIFY tempFileDeleteCheckChanged)
    Q_PROPERTY(QVariantMap nUpdateCompleteData READ getUpdateCompleteData)
    Q_PROPERTY(bool nUpdateNetworkState READ getUpdateNetworkState WRITE setUpdateNetworkState
                   NOTIFY updateNetworkStateChanged)
    Q_PROPERTY(QString strDealerFreeSize READ getDealerFreeSize)
    Q_PROPERTY(bool nOtherBrandPortableJoin MEMBER nOtherBrandPortableJoin)
    Q_PROPERTY(QString nCopyErrorFileName READ getCopyErrorFileName)
    Q_PROPERTY(QString downloadErrorCode READ getDownloadErrorCode)
    Q_PROPERTY(QVariantMap nRemovableSpaece READ getRemovableSpace)
    Q_PROPERTY(QString nBTIDString READ getBTIDString NOTIFY bTIDStringChanged)
    Q_PROPERTY(bool nDealerModeJoin READ getDealerModeJoin WRITE setDealerModeJoin NOTIFY dealerModeJoinChanged)

public:
    // The steps of an update in nUpdateStatus (the pages know them as
    // systemInfo.status_UP_…).
    enum eUpdateStatus {
        status_UP_INIT = 0,
        status_UP_READY = 1,
        status_UP_DOWNLOADING = 2,
        status_UP_PAUSE = 3,
        status_UP_RESUEM = 4,
        status_UP_CANCEL = 5,
        status_UP_DOWNLOAD_DONE = 6,
        status_UP_UNZIP = 7,
        status_UP_UNZIP_DONE = 8,
        status_UP_COPY = 9,
        status_UP_COPY_DONE = 10,
        status_UP_COMPLETE = 11,
    };
    Q_ENUM(eUpdateStatus)

    // The production instance on the process-wide facade and scene
    // controller (safe under concurrent first calls); never destroyed.
    static UpdateSceneController* getInstance();

    // Registers itself with `scene` (which must outlive it).
    UpdateSceneController(HPlatformInterface* platform, SceneController* scene, QObject* parent = nullptr);

    // The listener that receives the pages' actions (the update manager);
    // null unregisters it.
    void setEventListener(IHSceneListener* listener) { mEventListener = listener; }
    IHSceneListener* eventListener() const { return mEventListener; }

    Q_INVOKABLE void onUpdatePageSceneState(int page, int action);
    Q_INVOKABLE void onUpdateSceneState(int nState, int nType);
    Q_INVOKABLE void sendDownloadPause();
    Q_INVOKABLE void sendDownloadResume();
    Q_INVOKABLE void setMapFolderError(int page, int action);
    Q_INVOKABLE QVariantList getMapFolderError() const;
    Q_INVOKABLE void setDealerPlayState(int page, int action);
    Q_INVOKABLE QVariantList getDealerPlayState() const;
    Q_INVOKABLE QVariantMap getVehicleMatchInfoState() const { return mVehicleMatchInfo; }
    Q_INVOKABLE void setLastMode();
    Q_INVOKABLE void setUpdateCompleteData();
    Q_INVOKABLE void sendDebugLogD4(const QString& deviceName);
    Q_INVOKABLE void setGuideModeJoin();
    Q_INVOKABLE bool getNetWorkState();
    Q_INVOKABLE int getStorageDeviceInfoRemoveState();
    Q_INVOKABLE int getRemovableExist();
    Q_INVOKABLE void setValueScene(int scene);
    Q_INVOKABLE bool sendOpenParentFolder(const QString& path);
    Q_INVOKABLE bool getSearchVersionCheckBoxState();
    Q_INVOKABLE void setSearchVersionCheckBoxState(bool isCheck);
    Q_INVOKABLE void getBTID();
    // The user paused the download or copy (the copy page keeps it here, so
    // that it outlives the popups shown over the page); stores only, no signal.
    Q_INVOKABLE void setCopyPauseState(bool paused) { nCopyPauseState = paused; }

public slots:
    // Whether the system-information page (SceneController::getSystemInfoUrl)
    // can be shown: true for a 2xx answer with a length. The HEAD request
    // (up to 10 s) runs on a worker while a local event loop keeps the
    // window painting.
    bool requestUrlResposeStatus();

public:
    // ---- written by the update manager ------------------------------------------------------
    // Text forms: a number in text; anything else is ignored.
    void sendDownloadPrograss(const QString& progress);
    void sendDownloadSpeed(qlonglong bytesPerSecond);
    void sendCopyPrograss(const QString& progress);
    void sendUnzipProgress(const QString& progress);
    void sendUnzipRequest();
    void sendDownloadStatus(int status);
    // In bytes.
    void setReceiveSize(qulonglong bytes);
    void setTotalSize(qulonglong bytes);
    void setDownloadSpeed(float megabytesPerSecond);
    void setDownRemainTime(int seconds);
    void setDownloadReconnecting(bool reconnecting);
    void setCopyRemainTime(int seconds);
    void setCopyPrograss(int progress);
    void setUnzipProgress(int progress);
    void setFormatState(bool finished);
    void setCopyErrorFileName(const QString& name) { nCopyErrorFileName = name; }
    void setDownloadErrorCode(const QString& code) { downloadErrorCode = code; }
    void setRemovableSpace(double driveTotalBytes, double requiredBytes);
    void setDealerFreeSize(const QString& shortfall) { strDealerFreeSize = shortfall; }
    void setVehicleMatchInfoState(const QVariantMap& state) { mVehicleMatchInfo = state; }

    // ---- property readers and writers ----------------------------------------------------------
    int getUpdateStatus() const { return nUpdateStatus; }
    Q_INVOKABLE void setUpdateStatus(int status);
    int getDownloadPrograss() const { return nDownloadPrograss; }
    void setDownloadPrograss(int progress);
    qulonglong getReceiveSize() const { return nReceiveSize; }
    qulonglong getTotalSize() const { return nTotalSize; }
    float getDownloadSpeed() const { return nDownloadSpeed; }
    int getRemainTime() const { return nRemainTime; }
    bool getDownloadReconnecting() const { return nDownloadReconnecting; }
    int getCopyPrograss() const { return nCopyPrograss; }
    bool getFormatState() const { return nFormatState; }
    bool getCopyPauseState() const { return nCopyPauseState; }
    bool getPortableDeviceCompleteMode() const { return nPortableDeviceCompleteMode; }
    void setPortableDeviceCompleteMode(bool on) { nPortableDeviceCompleteMode = on; }
    bool getOtherVehicleCompleteMode() const { return nOtherVehicleCompleteMode; }
    void setOtherVehicleCompleteMode(bool on) { nOtherVehicleCompleteMode = on; }
    bool getTempFileDeleteCheck() const { return nTempFileDeleteCheck; }
    void setTempFileDeleteCheck(bool on);
    QVariantMap getUpdateCompleteData() const { return nUpdateCompleteData; }
    bool getUpdateNetworkState() const { return nUpdateNetworkState; }
    void setUpdateNetworkState(int state);
    QString getDealerFreeSize() const { return strDealerFreeSize; }
    bool getOtherBrandPortableJoin() const { return nOtherBrandPortableJoin; }
    void setOtherBrandPortableJoin(bool on) { nOtherBrandPortableJoin = on; }
    QString getCopyErrorFileName() const { return nCopyErrorFileName; }
    QString getDownloadErrorCode() const { return downloadErrorCode; }
    QVariantMap getRemovableSpace() const { return nRemovableSpaece; }
    QString getBTIDString() const { return nBTIDString; }
    bool getDealerModeJoin() const { return nDealerModeJoin; }
    void setDealerModeJoin(bool on);

    // ---- announcements the update manager makes through the controller ---------------------
    // The removable drives changed while a portable page is shown.
    void announceRemovableDetectState() { emit removableDetectStateChanged(); }
    // The network came back for the vehicle selection.
    void announceSelectVehicleNetworkJoin() { emit selectVehicleNetWorkJoin(); }
    // The portable update starts over.
    void announceInitPortableUpdateStatus() { emit initPortableUpdateStatus(); }

signals:
    // The system could not open the folder: its path, for the window.
    void openFailed(const QString& target, bool folder);
    void updateStatusChanged();
    void downloadPrograssChanged();
    void receiveSizeChanged();
    void totalSizeChanged();
    void downloadSpeedChanged();
    void downRemainTimeChanged();
    void downloadReconnectingChanged();
    void copyRemainTimeChanged(int remainTime);
    void copyPrograssChanged();
    void unzipProgressChanged(int progress);
    void formatStateChanged();
    void tempFileDeleteCheckChanged();
    void updateNetworkStateChanged();
    void bTIDStringChanged();
    void dealerModeJoinChanged();
    void resumeCopyServiceJoin();
    void updateCompleteOpenFolder();
    void guideModeJoin();
    void selectVehicleNetWorkJoin();
    void initPortableUpdateStatus();
    void removableDetectStateChanged();

private:
    // OnChange for a value; EveryWrite only where a page acts on each write
    // (a step run again, a check's answer).
    enum NotifyRule { OnChange, EveryWrite };

    // Stores a value and emits its notify signal: on a real change, or on
    // every write where the property's rule says so. Every writer of a
    // property with a notify signal stores through here.
    template <class T, class V>
    void store(T& member, const V& value, void (UpdateSceneController::*signal)(), NotifyRule rule = OnChange)
    {
        if (rule == OnChange && member == value)
            return;
        member = value;
        (this->*signal)();
    }

    HPlatformInterface* mPlatform;
    SceneController* mScene;
    IHSceneListener* mEventListener = nullptr;

    int nUpdateStatus = 0;
    int nDownloadPrograss = 0;
    qulonglong nReceiveSize = 0;
    qulonglong nTotalSize = 0;
    float nDownloadSpeed = 0.0f;
    bool nDownloadReconnecting = false;
    // nDownRemainTime and nCopyRemainTime share one value.
    int nRemainTime = 0;
    int nCopyPrograss = 0;
    bool nFormatState = false;
    bool nCopyPauseState = false;
    bool nPortableDeviceCompleteMode = false;
    bool nOtherVehicleCompleteMode = false;
    bool nTempFileDeleteCheck = false;
    QVariantMap nUpdateCompleteData;
    bool nUpdateNetworkState = false;
    QString strDealerFreeSize;
    bool nOtherBrandPortableJoin = false;
    QString nCopyErrorFileName;
    QString downloadErrorCode = QStringLiteral("6: ERR_DOWNLOAD");
    QVariantMap nRemovableSpaece;
    QString nBTIDString;
    bool nDealerModeJoin = false;

    QVariantMap mMapFolderError{{QStringLiteral("page"), 0}, {QStringLiteral("action"), 0}};
    QVariantMap mDealerPlayState{{QStringLiteral("page"), 0}, {QStringLiteral("action"), 0}};
    QVariantMap mVehicleMatchInfo;
};
