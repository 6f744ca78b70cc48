#pragma once
// The text form of a settings file, apart from reading and writing it:
// "[section]" header lines and "key=value" lines, CR LF line ends.
#include <map>
#include <string>

namespace inifile {

// key name -> plain value (the stored form for IniValue::heldStored keys)
using KeyMap = std::map<std::string, std::string>;
using SectionMap = std::map<std::string, KeyMap>;       // section name -> keys

// Applies the file text to the sections and keys the map already holds:
// a known key takes the value of its last non-empty line (decoded when it is
// a secured key held plain), a service-region code is added to the section it stands in,
// anything else is ignored. Lines end in LF, a CR before it is dropped.
void parse(const std::string& text, SectionMap& sections);

// The whole file text: every section in byte order of the names, each with
// its keys in byte order, secured values in their stored form, lines ended
// by CR LF.
std::string format(const SectionMap& sections);

// False for bytes that cannot be a settings file (they hold a NUL byte).
bool isText(const std::string& bytes);

} // namespace inifile
