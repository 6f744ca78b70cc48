// A settings file ("qeb.ini") as the settings store reads it. A file that
// cannot be a settings file changes nothing; any other gives sections that
// write to text which reads back to the same sections.
#include "fuzz/FuzzTarget.h"

#include <string>

#include "foundation/settings/INI.h"
#include "foundation/settings/IniFormat.h"
#include "foundation/settings/IniKey.h"
#include "foundation/settings/IniValue.h"

namespace {

constexpr int kSections[] = {IniSection::COMMON, IniSection::GUID, IniSection::LM, IniSection::ZO, IniSection::PV};

inifile::SectionMap sectionsOf(const INI& ini)
{
    inifile::SectionMap sections;
    for (int id : kSections)
        sections[IniSection(id).name()] = ini.section(id);
    return sections;
}

// The common file with its defaults only: read once, never written here.
const INI& defaults()
{
    static const INI ini;
    return ini;
}

// The store hands the secured values out in plain; the file holds them in
// their stored form. `toStored` chooses which of the two `sections` is made.
inifile::SectionMap securedAs(inifile::SectionMap sections, bool toStored)
{
    for (auto& section : sections)
        for (auto& entry : section.second) {
            const IniKey key(entry.first);
            if (IniValue::heldStored(key))
                entry.second = toStored ? IniValue(entry.second, key).toStored() : IniValue(entry.second, key).toPlain();
        }
    return sections;
}

} // namespace

ORVANDO_FUZZ_TARGET(ini_store)
{
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    const std::string path = fuzz::freshDir("ini") + "/qeb.ini";
    fuzz::writeFile(path, data, size);
    const inifile::SectionMap fresh = sectionsOf(defaults());

    INI ini;
    const inifile::SectionMap before = sectionsOf(ini);
    const bool loaded = ini.load(path);
    const inifile::SectionMap read = sectionsOf(ini);
    fuzz::require(loaded == inifile::isText(bytes), "a settings file is read exactly when it is text");
    if (!loaded)
        fuzz::require(read == before, "a file that is no settings file changes nothing");
    for (const auto& section : fresh) {
        const auto& held = read.at(section.first);
        for (const auto& key : section.second)
            fuzz::require(held.count(key.first) == 1, "every known key stays in its section");
    }

    const std::string text = inifile::format(securedAs(read, true));
    inifile::SectionMap stored = fresh;
    inifile::parse(text, stored);
    // Keys left empty by the file keep their defaults on reading; the
    // written text holds them empty.
    for (auto& section : stored) {
        for (auto& key : section.second) {
            const auto& held = read.at(section.first);
            const auto it = held.find(key.first);
            if (it != held.end() && it->second.empty())
                key.second.clear();
        }
    }
    // A secured value this deployment cannot store (it has no key for it)
    // is written empty.
    const inifile::SectionMap expected = securedAs(securedAs(read, true), false);
    const inifile::SectionMap again = securedAs(stored, false);
    fuzz::require(again == expected, "written settings read back to the same sections");
    fuzz::require(inifile::format(stored) == text, "written settings write to the same text");
    return 0;
}
