#pragma once
// Records each scene event the pages send, with the login form values the
// scene controller holds at that moment, as a listener of the real scene
// controller (in place of the feature managers, which these tests leave out),
// and the pages' update events, as the update scene controller's listener.
// It also keeps one timeline of what a page asked for, in order:
// "scene:<id>" for each scene request, "event:<filter>:<type>" for each
// scene event, "page:<page>:<action>" and "update:<state>:<type>" for the
// update actions.
#include "events/IHSceneListener.h"

#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariantMap>
#include <QVariantList>

class SceneEventRecorder : public QObject, public IHSceneListener {
    Q_OBJECT
public:
    SceneEventRecorder();
    ~SceneEventRecorder();

    // One map per event, oldest first: state, type, userType, userID,
    // userPW, saveUserInfo, autoLogin.
    Q_INVOKABLE QVariantList events() const { return mEvents; }
    Q_INVOKABLE void clear()
    {
        mEvents.clear();
        mTimeline.clear();
    }
    Q_INVOKABLE QStringList timeline() const { return mTimeline; }
    // The region code of the settings file ("KR", "US", ...), which decides
    // whether the program has a brand selection.
    Q_INVOKABLE void setStoredRegion(const QString& code);
    // What the login manager reports after a login (LoginConstants::eLoginType).
    Q_INVOKABLE void setLoginType(int type);
    // One of the vehicle manager's match states ("StoragePathState", ...)
    // as the scene controller hands them to the pages; reset() sets all to 0.
    Q_INVOKABLE void setMatchState(const QString& key, int value);
    Q_INVOKABLE void resetMatchStates();

    // The update events, oldest first: "page:<page>:<action>" and
    // "update:<state>:<type>".
    Q_INVOKABLE QStringList updateEvents() const { return mUpdateEvents; }
    Q_INVOKABLE void clearUpdateEvents() { mUpdateEvents.clear(); }
    // The drive chosen on the selected-vehicle page (disk index 1), as the
    // vehicle manager hands it over; an empty mount point chooses none.
    Q_INVOKABLE void selectDrive(const QString& mountPoint, const QString& label, double totalGB);
    // What the update manager publishes before a lack-of-space notice or a
    // copy error popup.
    Q_INVOKABLE void setRemovableSpace(double driveTotalBytes, double requiredBytes);
    Q_INVOKABLE void setCopyErrorFileName(const QString& name);
    // The other brand's vehicle found on the inserted drive, as the vehicle
    // manager writes it.
    Q_INVOKABLE void setMatchedVehicle(const QString& brandCode, const QString& model);
    // The space a dealer's download still lacks, as the update manager writes it.
    Q_INVOKABLE void setDealerFreeSize(const QString& shortfall);
    // Why the last transfer failed, as the managers write it before a
    // network or download error popup (SceneController::TransferFaultShown).
    Q_INVOKABLE void setTransferFault(int fault);
    // What the system's network check answers from now on; forget() gives
    // the check back to the system.
    Q_INVOKABLE void setNetworkConnected(bool connected);
    Q_INVOKABLE void forgetNetwork();
    // A folder of that name in the sandbox's home, made when missing.
    Q_INVOKABLE QString sandboxFolder(const QString& name) const;
    // What the update manager publishes, by name: "status", "progress",
    // "received", "total", "speed", "remain", "copyRemain", "copy", "unzip",
    // "format", "reconnecting" (0 or 1); the value as the manager hands it over.
    Q_INVOKABLE void publish(const QString& what, double value);
    // Makes a vehicle the selected one, as the vehicle manager does (the
    // selected-vehicle scene is asked for): the fields deviceName,
    // deviceNameEn, vehicleNameEn, commonInfoName (the INF name), type, platform, mapImageName,
    // platformImageName (the vehicle picture).
    Q_INVOKABLE void selectVehicle(const QVariantMap& fields);

    void onSceneState(int nState, int nType) override;
    void onUpdateSceneState(int nState, int nType) override;
    void onUpdatePageSceneState(int page, int action) override;

private:
    QVariantList mEvents;
    QStringList mUpdateEvents;
    QStringList mTimeline;
};
