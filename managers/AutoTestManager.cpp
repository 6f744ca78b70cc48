/*
 * Hands out the one shared listener, built at the first call.
 */
#include "managers/AutoTestManager.h"

AutoTestManager* AutoTestManager::getInstance()
{
    static AutoTestManager instance;
    return &instance;
}
