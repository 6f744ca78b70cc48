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

private:
    UpdateSceneController() = default;

    IHSceneListener* mEventListener = nullptr;
};
