#pragma once
// Vantrel's access to Orvando's settings file: read through Orvando's own
// settings store, so the file keeps Orvando's shape and is only ever
// written by the store's atomic write. Vantrel reads single keys.
#include "foundation/settings/INI.h"

#include <string>

namespace vantrel {

class SystemService {
public:
    SystemService();
    void getQebINI(int key, std::string& value, int section);

private:
    INI mIni;
};

} // namespace vantrel
