#include "selfupdater/SystemService.h"

#include "foundation/Log.h"
#include "foundation/settings/IniKey.h"

namespace vantrel {

SystemService::SystemService()
{
    logPrint(LOG_INFO, "SystemService::SystemService", "...");
}

void SystemService::getQebINI(int key, std::string& value, int section)
{
    value = mIni.get(key, section);
    logPrint(LOG_INFO, "SystemService::getQebINI", "%s : [%s]", iniKeyName(key).c_str(), value.c_str());
}

} // namespace vantrel
