/*
 * Registers Qt resources once per process; concurrent callers wait until it completes.
 */
#include "selfupdater/VantrelResources.h"

#include <QtGlobal>

#include <mutex>

// Must stay global: Q_INIT_RESOURCE cannot be used inside a namespace.
void initVantrelResources()
{
    static std::once_flag once;
    std::call_once(once, [] {
        Q_INIT_RESOURCE(vantrel_qml);
        Q_INIT_RESOURCE(vantrel_resources);
        Q_INIT_RESOURCE(vantrel_translations);
    });
}
