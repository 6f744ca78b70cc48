#pragma once
// The packages that hold an inner archive, unpacked in a second pass into a
// folder of its own: "MAP.EXE" into "MAP", and so on.
#include <string>

namespace dbldecom {

// True when the file name of `path` (any case, any folder) is one of them.
bool isDblDecomFile(const std::string& path);
// The folder its inner archive is unpacked into ("" for "VKT.EXE" and for
// any other file).
std::string getDblDecomFolderName(const std::string& path);

} // namespace dbldecom
