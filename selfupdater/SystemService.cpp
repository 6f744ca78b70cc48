/*
 * Reads one key of a section from the settings store into the caller's string and logs it under
 * the key's name.
 */
#include "selfupdater/SystemService.h"

#include "foundation/Log.h"
#include "foundation/settings/IniKey.h"

namespace vantrel {

SystemService::SystemService()
{
    LOG_PRINT(LOG_INFO, "the settings access starts");
}

void SystemService::getQebINI(int key, std::string& value, int section)
{
    value = mIni.get(key, section);
    LOG_PRINT(LOG_INFO, "%s : [%s]", iniKeyName(key).c_str(), value.c_str());
}

} // namespace vantrel
