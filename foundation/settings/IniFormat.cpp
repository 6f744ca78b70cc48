#include "foundation/settings/IniFormat.h"

#include "foundation/Region.h"
#include "foundation/settings/IniValue.h"

namespace inifile {

namespace {

// Handles one line (without its line end); `current` is the section that
// value lines go to, or null before the first known header.
void parseLine(const std::string& line, SectionMap& sections, KeyMap*& current)
{
    if (!line.empty() && line[0] == '[') {
        const size_t close = line.find(']');
        if (close != std::string::npos) {
            // A header of a section this file does not hold: its lines are
            // ignored rather than taken into the section before it.
            const auto it = sections.find(line.substr(1, close - 1));
            current = it == sections.end() ? nullptr : &it->second;
            return;
        }
    }
    const size_t eq = line.find('=');
    if (eq == std::string::npos || eq + 1 == line.size() || !current)
        return;
    const std::string key = line.substr(0, eq);
    const std::string value = line.substr(eq + 1);
    const auto it = current->find(key);
    if (it != current->end())
        it->second = IniValue::heldStored(IniKey(key)) ? value : IniValue(value, IniKey(key)).toPlain();
    else if (Region(key).isServiceRegion())
        current->emplace(key, value);
}

} // namespace

void parse(const std::string& text, SectionMap& sections)
{
    KeyMap* current = nullptr;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos)
            end = text.size();
        size_t len = end - start;
        if (len > 0 && text[start + len - 1] == '\r')
            --len;
        parseLine(text.substr(start, len), sections, current);
        start = end + 1;
    }
}

std::string format(const SectionMap& sections)
{
    std::string out;
    for (const auto& section : sections) {
        out += '[';
        out += section.first;
        out += "]\r\n";
        for (const auto& entry : section.second) {
            out += entry.first;
            out += '=';
            const IniKey key(entry.first);
            out += IniValue::heldStored(key) ? entry.second : IniValue(entry.second, key).toStored();
            out += "\r\n";
        }
    }
    return out;
}

bool isText(const std::string& bytes)
{
    return bytes.find('\0') == std::string::npos;
}

} // namespace inifile
