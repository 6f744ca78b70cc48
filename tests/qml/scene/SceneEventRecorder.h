#pragma once
// Records each scene event the pages send, with the login form values the
// scene controller holds at that moment, as a listener of the real scene
// controller (in place of the feature managers, which these tests leave out).
#include "events/IHSceneListener.h"

#include <QObject>
#include <QVariantList>

class SceneEventRecorder : public QObject, public IHSceneListener {
    Q_OBJECT
public:
    SceneEventRecorder();
    ~SceneEventRecorder();

    // One map per event, oldest first: state, type, userType, userID,
    // userPW, saveUserInfo, autoLogin.
    Q_INVOKABLE QVariantList events() const { return mEvents; }
    Q_INVOKABLE void clear() { mEvents.clear(); }
    // The region code of the settings file ("KR", "US", ...), which decides
    // whether the program has a brand selection.
    Q_INVOKABLE void setStoredRegion(const QString& code);
    // What the login manager reports after a login (LoginConstants::eLoginType).
    Q_INVOKABLE void setLoginType(int type);
    // One of the vehicle manager's match states ("StoragePathState", ...)
    // as the scene controller hands them to the pages; reset() sets all to 0.
    Q_INVOKABLE void setMatchState(const QString& key, int value);
    Q_INVOKABLE void resetMatchStates();

    void onSceneState(int nState, int nType) override;

private:
    QVariantList mEvents;
};
