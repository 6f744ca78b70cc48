#pragma once
// The two small helpers through which the program reads XML (tinyxml2).
#include <cstdio>
#include <string>

namespace tinyxml2 {
class XMLElement;
}

// The element's text: its first child node when that is text, unchanged
// (blanks kept, entities resolved); empty when the element is null, has no
// children or starts with something else.
std::string getXmlElementText(const tinyxml2::XMLElement* element);

// Opens a file by its UTF-8 path for the XML reader; null when it cannot be
// opened. The caller closes it.
FILE* xmlFileOpen(const char* path, const char* mode);
