#pragma once
// The interface through which the feature managers receive scene events
// from the user interface. The defaults only log.
#include "foundation/Log.h"

class IHSceneListener {
public:
    virtual void onSceneState(int nState, int nType)
    {
        LOG_PRINT(LOG_INFO, "State[%d] nType[%d] ", nState, nType);
    }

    virtual void onUpdateSceneState(int nState, int nType)
    {
        LOG_PRINT(LOG_INFO, "State[%d] nType[%d] ", nState, nType);
    }

    virtual void onUpdatePageSceneState(int page, int action)
    {
        LOG_PRINT(LOG_INFO, "page[%d] action[%d] ", page, action);
    }

protected:
    // Listeners are never destroyed through this interface.
    ~IHSceneListener() = default;
};
