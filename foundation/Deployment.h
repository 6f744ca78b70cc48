#pragma once
// Values of the deployment (server origins, brand web hosts, client ids,
// encryption keys, the extra CA file, ...). They come from the element
// "Deployment" of configInfo.xml, one child element per key; nothing of the
// kind is written into the code. Tests set them directly.
#include <map>
#include <string>

namespace deployment {

// The value of a key, or `fallback` when the deployment does not set it.
std::string value(const std::string& key, const std::string& fallback = std::string());
bool has(const std::string& key);

void setValue(const std::string& key, const std::string& value);
void setValues(const std::map<std::string, std::string>& values);
void clear();

} // namespace deployment
