#pragma once
// Names of the settings: the 28 numbered keys, the numbered sections and the
// key record that addresses an entry either by number or by free text.
#include <string>
#include <utility>

// The settings keys. Scoped, so that the names (Region, Brand, GUID, ...) do
// not collide with the classes of the same name; INI takes them as numbers.
enum class eKeyOfINI : int {
    FirstRunning = 1,
    LastMode,
    GUID,
    SavedID,
    SavedPassword,
    Region,
    Brand,
    PreviousLoginBrand,
    CurrentLanguage,
    SaveLoginInfo,
    AutoLogin,
    isAllowToGuide,
    StorageFolder,
    TermsAgreeCheck,
    NaviSoftwareLicenseCheck,
    ConsignmentAgreeCheck,
    NotificationSearchVersionRetryShowLustrem,
    NotificationSearchVersionRetryShowZol,
    NotificationSearchVersionRetryShowPravenu,
    SDCardAllowInfo,
    InstallPath,
    VolumeName,
    VolumePath,
    VolumeLabel,
    TotalSize,
    FreeSize,
    ReadOnly,
    InstallerTempPath,
};

constexpr int kIniKeyCount = 28;

inline constexpr int toInt(eKeyOfINI key)
{
    return static_cast<int>(key);
}

// The key name of a number; empty for a number outside 1 to 28.
const std::string& iniKeyName(int keyId);
// The number of a key name (exact, case-sensitive); 0 when it has none.
int iniKeyId(const std::string& name);

// A section of a settings file, by number: 0 "common", 1 "GUID", and the
// brand sections 2 "LM", 3 "ZO", 4 "PV" (brand number + 2).
struct IniSection {
    static constexpr int COMMON = 0;
    static constexpr int GUID = 1;
    static constexpr int LM = 2;
    static constexpr int ZO = 3;
    static constexpr int PV = 4;

    int id = COMMON;

    explicit IniSection(int sectionId)
        : id(sectionId)
    {
    }
    // The section name; empty for any other number.
    const std::string& name() const;
};

// A key, either by number (no own name) or by text (number 0).
struct IniKey {
    int id = 0;
    std::string text;

    explicit IniKey(int keyId)
        : id(keyId)
    {
    }
    explicit IniKey(eKeyOfINI key)
        : id(toInt(key))
    {
    }
    explicit IniKey(std::string keyText)
        : text(std::move(keyText))
    {
    }
    // The own text when there is one, else the name of the number.
    std::string name() const;
};
