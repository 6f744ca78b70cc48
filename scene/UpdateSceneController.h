#pragma once
// The object the download and copy pages talk to. Their actions go to one
// scene listener, the update manager. Lives on the GUI thread.
#include "platform/IHSceneListener.h"

#include <QObject>

class UpdateSceneController : public QObject {
    Q_OBJECT
public:
    // Created on the heap by the first call; never destroyed.
    static UpdateSceneController* getInstance();

    // The listener that receives the pages' actions (the update manager).
    void setEventListener(IHSceneListener* listener) { mEventListener = listener; }
    IHSceneListener* eventListener() const { return mEventListener; }

    Q_INVOKABLE void onUpdatePageSceneState(int page, int action);
    Q_INVOKABLE void onUpdateSceneState(int state, int type);

public slots:
    // The download service's HEAD check of the system-information page
    // (SceneController::getSystemInfoUrl), answered unchanged; the pages show
    // their failure picture on false. Waits for the answer (up to 10 s).
    bool requestUrlResposeStatus();

private:
    UpdateSceneController() = default;

    IHSceneListener* mEventListener = nullptr;
};
