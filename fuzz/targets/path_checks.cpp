// The checks of names from outside input: package paths (INF values,
// journal lines), zip entry names, and the writes below a confined folder.
// The first byte chooses a planted link's place; the rest is the name.
// A name that passes resolves inside its folder; a file made from it lies
// inside the folder and nothing is written through a link.
#include "fuzz/FuzzTarget.h"

#include <algorithm>
#include <filesystem>
#include <cctype>
#include <string>
#include <vector>

#include "os/io/ConfinedDir.h"
#include "platform/archive/EntryName.h"
#include "server/inf/PackagePath.h"

namespace fs = std::filesystem;

namespace {

bool hasDotDot(const std::string& path)
{
    size_t start = 0;
    while (start <= path.size()) {
        size_t end = path.find('/', start);
        if (end == std::string::npos)
            end = path.size();
        if (path.compare(start, end - start, "..") == 0 && end - start == 2)
            return true;
        start = end + 1;
    }
    return false;
}

void checkPackagePath(const std::string& name)
{
    const std::optional<std::string> checked = packagepath::checkedRelativePath(name);
    if (packagepath::isPlainName(name))
        fuzz::require(checked && *checked == name, "a plain name is a path inside as it is");
    if (!checked)
        return;
    const std::string& p = *checked;
    fuzz::require(p.empty() || p.front() != '/', "a checked path is relative");
    fuzz::require(p.find_first_of(std::string("\\\0", 2)) == std::string::npos, "a checked path has no other separator");
    // A ':' inside a name is the drive's to refuse; a drive prefix never passes.
    fuzz::require(!(p.size() >= 2 && p[1] == ':' && std::isalpha(static_cast<unsigned char>(p[0]))),
                  "a checked path has no drive");
    fuzz::require(!hasDotDot(p), "a checked path has no \"..\"");
    fuzz::require(p.find("//") == std::string::npos && (p.empty() || p.back() != '/'), "a checked path is normal");
    fuzz::require(packagepath::checkedRelativePath(p) == checked, "a checked path checks as itself");
    const std::string base = "/base/folder";
    const std::optional<std::string> joined = packagepath::joinInside(base, name);
    fuzz::require(joined.has_value(), "a checked path joins");
    const std::string normal = fs::path(*joined).lexically_normal().string();
    fuzz::require(normal == base || normal == base + "/" || normal.compare(0, base.size() + 1, base + "/") == 0,
                  "a joined path lies inside its base");
}

std::vector<std::string> entriesOf(const std::string& dir)
{
    std::vector<std::string> entries;
    std::error_code ec;
    for (auto it = fs::recursive_directory_iterator(dir, ec); !ec && it != fs::recursive_directory_iterator();
         it.increment(ec))
        entries.push_back(it->path().string());
    std::sort(entries.begin(), entries.end());
    return entries;
}

void checkEntryName(const std::string& name, unsigned linkPlace)
{
    std::vector<std::string> components;
    std::string reason;
    if (!entryname::split(name, components, reason)) {
        fuzz::require(!reason.empty(), "a refused entry name says why");
        return;
    }
    fuzz::require(!components.empty(), "an accepted entry name has components");
    for (const std::string& c : components) {
        fuzz::require(!c.empty() && c != "." && c != "..", "a component is a name");
        fuzz::require(c.find_first_of(std::string("/\\\0", 3)) == std::string::npos, "a component has no separator");
    }

    // Deep names add nothing but time: each component is one more folder.
    if (components.size() > 32)
        return;
    const std::string root = fuzz::freshDir("confined");
    const std::string outside = root + "/outside";
    const std::string folder = root + "/folder";
    fs::create_directories(outside);
    fs::create_directories(folder + "/a");
    std::error_code ec;
    // A link to the outside folder where the name's first or second
    // component would go, and a link to a file.
    const std::string linkAt = (linkPlace & 1) && components.size() > 1 ? folder + "/a/" + components[1]
                                                                        : folder + "/" + components[0];
    if (linkPlace & 2)
        fs::create_symlink(outside + "/kept", linkAt, ec);
    else
        fs::create_directory_symlink(outside, linkAt, ec);
    fuzz::writeFile(outside + "/kept", "kept", 4);
    const std::vector<std::string> before = entriesOf(outside);

    os::ConfinedDir dir;
    fuzz::require(dir.open(folder) == 0, "the confined folder opens");
    os::OutputFile out;
    if (dir.createFile(components, out) == 0) {
        fuzz::require(out.write("new", 3) == 0, "a created file takes bytes");
        fuzz::require(out.close() == 0, "a created file closes");
        dir.renameFile(components, "renamed");
        dir.removeFile(components);
    }
    dir.makeDirs(components);
    dir.close();
    fuzz::require(entriesOf(outside) == before, "nothing is made outside the confined folder");
    fuzz::require(fuzz::readFile(outside + "/kept") == "kept", "nothing is written through a link");
}

} // namespace

ORVANDO_FUZZ_TARGET(path_checks)
{
    const unsigned linkPlace = fuzz::takeNumber(data, size, 1);
    const std::string name(reinterpret_cast<const char*>(data), size);
    checkPackagePath(name);
    packagepath::belowBase(name);
    checkEntryName(name, linkPlace);
    return 0;
}
