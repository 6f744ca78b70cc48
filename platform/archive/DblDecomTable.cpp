/*
 * Looks up the file name of a path, cut from its folders and with ASCII letters raised to
 * capitals, in a fixed table, whose keys must therefore be in capitals.
 */
#include "platform/archive/DblDecomTable.h"

#include <map>

namespace {

const std::map<std::string, std::string>& table()
{
    static const std::map<std::string, std::string> folders = {
        {"VKT.EXE", ""}, {"MAP.EXE", "MAP"}, {"HTML.EXE", "HTML"}, {"SPOT.EXE", "SPOT"}, {"IMAGE.EXE", "IMAGE"},
    };
    return folders;
}

std::string upperFileName(const std::string& path)
{
    // Both separators count, so "a/b\map.exe" is cut to "map.exe" and becomes "MAP.EXE".
    const std::size_t slash = path.find_last_of("/\\");
    std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    for (char& c : name) {
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    }
    return name;
}

} // namespace

namespace dbldecom {

bool isDblDecomFile(const std::string& path)
{
    return table().count(upperFileName(path)) != 0;
}

std::string getDblDecomFolderName(const std::string& path)
{
    const auto it = table().find(upperFileName(path));
    return it == table().end() ? std::string() : it->second;
}

} // namespace dbldecom
