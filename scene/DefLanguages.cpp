#include "scene/DefLanguages.h"

DefLanguages* DefLanguages::getInstance()
{
    static DefLanguages* instance = new DefLanguages();
    return instance;
}
