#pragma once
// Names that come from the server (INF file names, image names,
// commonInfoName) become local paths. Before they do, they must be one path
// component of letters, digits, ".", "_" and "-", and neither "." nor "..".
#include <string>

// The check alone.
bool isSafeServerFileName(const std::string& name);

// The check, with an error line naming `what` when the name is refused.
bool acceptServerFileName(const std::string& name, const char* what);
