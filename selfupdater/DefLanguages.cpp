/*
 * Looks each text up by its id in the translation context "DefLanguages", through one shared
 * object whose languageChanged signal refreshes the bindings.
 */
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
        LOG_PRINT(LOG_INFO, "the text ids are made");
        return new DefLanguages;
    }();
    return instance;
}

} // namespace vantrel
