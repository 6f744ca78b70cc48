#pragma once
// The "common" section of the real settings files, read and written
// through the program's facade, as the scene tests set them up.
#include "foundation/settings/IniKey.h"
#include "platform/HPlatformInterface.h"

#include <string>

namespace testsupport {

inline HPlatformInterface* facade() { return HPlatformInterface::getInstance(); }

inline void setCommon(eKeyOfINI key, const std::string& value)
{
    facade()->setQebINI(toInt(key), value, IniSection::COMMON);
}

inline std::string common(eKeyOfINI key)
{
    std::string value;
    facade()->getQebINI(toInt(key), value, IniSection::COMMON);
    return value;
}

} // namespace testsupport
