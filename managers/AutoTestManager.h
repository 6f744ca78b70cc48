#pragma once
// The scene listener of the automatic tests; it keeps the logging defaults.
#include "events/IHSceneListener.h"

class AutoTestManager : public IHSceneListener {
public:
    static AutoTestManager* getInstance();

private:
    AutoTestManager() = default;
};
