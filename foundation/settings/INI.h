#pragma once
// The settings store: one INI object per settings file ("qeb.ini", and
// "qeb_" + region code + ".ini" per region) in the application data folder.
// Every section and key lives in memory; the file is read once when the
// object is built and rewritten whole, atomically, when a value is stored
// with its write flag. Safe to use from several threads.
#include "foundation/settings/IniFormat.h"
#include "foundation/settings/IniKey.h"

#include <mutex>
#include <string>

class INI {
public:
    using KeyMap = inifile::KeyMap;

    // The common file, with its defaults, then read from disk.
    INI();
    // The file of a region id, with the region-file defaults, then read.
    explicit INI(int regionId);

    INI(const INI&) = delete;
    INI& operator=(const INI&) = delete;

    // The common file's path, fixed on first use.
    static std::string commonFilePath();
    // The file of a region id (qeb_.ini for an id without a code).
    static std::string getIniFilePath(int regionId);

    // Reads the file into the held sections. A missing file is created with
    // what memory holds. A file that exists but cannot be read, or is not a
    // settings file, is left as it is and never written by this object;
    // memory keeps its values. False in that case.
    bool load(const std::string& path);
    // Replaces the file with the held sections (temporary file in the same
    // folder, synced, then renamed over it; mode 0600). False, with an error
    // line, when that fails; the old file is then untouched.
    bool write(const std::string& path);

    // The plain value of a key in a section; empty when the section does not
    // hold the key.
    std::string get(int keyId, int sectionId) const;
    std::string get(eKeyOfINI key, int sectionId) const { return get(toInt(key), sectionId); }

    // Replaces the value of a key the section holds, then writes the file
    // when `writeNow`. A key the section does not hold, or a value with a CR
    // or LF, is refused with an error line (false).
    bool set(int keyId, const std::string& value, int sectionId, bool writeNow);
    bool set(eKeyOfINI key, const std::string& value, int sectionId, bool writeNow)
    {
        return set(toInt(key), value, sectionId, writeNow);
    }
    // The same for a key given as text; a key the section does not hold yet
    // is added (the GUID entries: region code -> GUID). Key texts with "=",
    // "[", "]", CR or LF are refused.
    bool set(const std::string& keyText, const std::string& value, int sectionId, bool writeNow);

    // A copy of a section's keys (name -> plain value, in key order).
    KeyMap section(int sectionId) const;

    const std::string& path() const { return mPath; }

private:
    INI(std::string path, inifile::SectionMap defaults);
    bool store(const std::string& key, const std::string& value, int sectionId, bool addMissing, bool writeNow);
    bool writeLocked(const std::string& path);

    const std::string mPath;
    mutable std::mutex mMutex;
    inifile::SectionMap mSections;
    // Set when the file exists but could not be read: it is kept as it is.
    bool mKeepFile = false;
};
