#include "foundation/XmlUtils.h"

#include <tinyxml2.h>

std::string getXmlElementText(const tinyxml2::XMLElement* element)
{
    if (!element)
        return {};
    const tinyxml2::XMLNode* first = element->FirstChild();
    const tinyxml2::XMLText* text = first ? first->ToText() : nullptr;
    if (!text || !text->Value())
        return {};
    return text->Value();
}

FILE* xmlFileOpen(const char* path, const char* mode)
{
    if (!path || !mode)
        return nullptr;
    // Paths are UTF-8 on this system, which is what the file system takes.
    return std::fopen(path, mode);
}
