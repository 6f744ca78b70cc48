/*
 * Translates key and section numbers to the names used in a settings file, and key names back to
 * numbers. One name table serves both directions, as keyIds() builds its reverse map from
 * keyNames() on first use. Unknown input gives an empty name or the number 0 instead of an error,
 * and callers have to check for that.
 */
#include "foundation/settings/IniKey.h"

#include <array>
#include <map>

namespace {

const std::string& emptyText()
{
    static const std::string empty;
    return empty;
}

// Index = key number; entry 0 is unused.
const std::array<std::string, kIniKeyCount + 1>& keyNames()
{
    // The order must follow eKeyOfINI: a name inserted here but not there shifts all later keys to
    // the wrong number. A name missing at the end still compiles and leaves a blank entry.
    static const std::array<std::string, kIniKeyCount + 1> names{
        "",
        "FirstRunning",
        "LastMode",
        "GUID",
        "SavedID",
        "SavedPassword",
        "Region",
        "Brand",
        "PreviousLoginBrand",
        "CurrentLanguage",
        "SaveLoginInfo",
        "AutoLogin",
        "isAllowToGuide",
        "StorageFolder",
        "TermsAgreeCheck",
        "NaviSoftwareLicenseCheck",
        "ConsignmentAgreeCheck",
        "NotificationSearchVersionRetryShowLustrem",
        "NotificationSearchVersionRetryShowZol",
        "NotificationSearchVersionRetryShowPravenu",
        "SDCardAllowInfo",
        "InstallPath",
        "VolumeName",
        "VolumePath",
        "VolumeLabel",
        "TotalSize",
        "FreeSize",
        "ReadOnly",
        "InstallerTempPath",
    };
    return names;
}

const std::map<std::string, int>& keyIds()
{
    static const std::map<std::string, int> ids = [] {
        std::map<std::string, int> m;
        // Starting at 1 keeps the blank entry out of the map, so empty text gives 0.
        for (int id = 1; id <= kIniKeyCount; ++id)
            m.emplace(keyNames()[id], id);
        return m;
    }();
    return ids;
}

} // namespace

const std::string& iniKeyName(int keyId)
{
    if (keyId < 1 || keyId > kIniKeyCount)
        return emptyText();
    return keyNames()[keyId];
}

int iniKeyId(const std::string& name)
{
    const auto it = keyIds().find(name);
    return it == keyIds().end() ? 0 : it->second;
}

const std::string& IniSection::name() const
{
    static const std::array<std::string, 5> names{"common", "GUID", "LM", "ZO", "PV"};
    if (id < 0 || id >= static_cast<int>(names.size()))
        return emptyText();
    return names[id];
}

std::string IniKey::name() const
{
    if (!text.empty())
        return text;
    return iniKeyName(id);
}
