#include "selfupdater/DefLanguages.h"

#include "foundation/Log.h"

#include <QCoreApplication>

QString VantrelTexts::text(int index)
{
    return QCoreApplication::translate("DefLanguages", id(index));
}

namespace vantrel {

DefLanguages* DefLanguages::getInstance()
{
    static DefLanguages* instance = [] {
        logPrint(LOG_INFO, "DefLanguages::getInstance", "%s", "");
        return new DefLanguages;
    }();
    return instance;
}

} // namespace vantrel
