/*
 * Keeps the table of targets by name and gives them their working files: one private folder per
 * process, fresh subfolders in it, and a scene that shows whether an unpacking reached outside its
 * target. Targets enter the table during static initialization and are looked up afterwards.
 * UnpackScene records the surroundings at the end of its constructor, so the unpacking has to run
 * between construction and the checks.
 */
#include "fuzz/FuzzTarget.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <algorithm>
#include <fstream>
#include <iterator>
#include <map>

namespace fuzz {

namespace {

std::map<std::string, Entry>& registry()
{
    // A local static is built on first use, so registrations from other source files work whatever
    // order their static initializers run in.
    static std::map<std::string, Entry> targets;
    return targets;
}

} // namespace

bool registerTarget(const char* name, Entry entry)
{
    // A second registration under the same name replaces the first. The constant result lets a
    // static bool's initializer make the call.
    registry()[name] = entry;
    return true;
}

Entry findTarget(const std::string& name)
{
    const auto it = registry().find(name);
    return it == registry().end() ? nullptr : it->second;
}

void require(bool holds, const char* what)
{
    if (holds)
        return;
    std::fprintf(stderr, "fuzz: property broken: %s\n", what);
    std::fflush(stderr);
    std::abort();
}

const std::string& scratchDir()
{
    static const std::string dir = [] {
        const char* tmp = std::getenv("TMPDIR");
        std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/orvando-fuzz-XXXXXX";
        // mkdtemp replaces the six X's in place, so `pattern` holds the real path from here on.
        if (!mkdtemp(pattern.data())) {
            std::perror("fuzz: no scratch folder");
            std::abort();
        }
        // Removed at a normal exit; a crash leaves it for a look.
        static const std::string removeAtExit = pattern;
        // The handler cannot capture, hence the static string. Registering after that string is
        // constructed makes the handler run before its destruction.
        std::atexit([] {
            std::error_code ec;
            std::filesystem::remove_all(removeAtExit, ec);
        });
        return pattern;
    }();
    return dir;
}

std::string freshDir(const std::string& name)
{
    namespace fs = std::filesystem;
    const std::string dir = scratchDir() + "/" + name;
    std::error_code ec;
    // Folders an input made unreadable would stop remove_all.
    if (fs::exists(dir, ec)) {
        for (auto it = fs::recursive_directory_iterator(dir, fs::directory_options::skip_permission_denied, ec);
             !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
            // The iterator enters a folder on the next increment, so rights added here already
            // count for that step. Links are left out because fs::permissions would follow them
            // and change the folder they point to.
            if (it->is_directory(ec) && !it->is_symlink(ec))
                fs::permissions(it->path(), fs::perms::owner_all, fs::perm_options::add, ec);
        }
        fs::remove_all(dir, ec);
    }
    fs::create_directories(dir, ec);
    return dir;
}

bool writeFile(const std::string& path, const void* data, std::size_t size)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(static_cast<const char*>(data), static_cast<std::streamsize>(size));
    return static_cast<bool>(out);
}

std::string readFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

UnpackScene::UnpackScene(const std::string& name, const std::string& archiveName, const std::string& inner,
                         const std::uint8_t* data, std::size_t size)
    : mRoot(freshDir(name))
    , mArchive(mRoot + "/" + archiveName)
    , mOutside(mRoot + "/outside")
    , mTarget(mRoot + "/target")
{
    namespace fs = std::filesystem;
    writeFile(mArchive, data, size);
    fs::create_directories(mOutside);
    fs::create_directories(mTarget + "/" + inner);
    writeFile(mOutside + "/kept", "kept", 4);
    std::error_code ec;
    // Relative links resolve from the folder that holds them. With `inner` "a", target/a/link goes
    // up twice, through a and target, to reach outside; `inner` therefore has to be a single
    // folder level.
    fs::create_directory_symlink("../outside", mTarget + "/link", ec);
    fs::create_directory_symlink("../../outside", mTarget + "/" + inner + "/link", ec);
    fs::create_symlink("../../outside/kept", mTarget + "/" + inner + "/file", ec);
    // Must come after all the set-up above, or the scene's own files would count as changes.
    mBefore = entriesOutside();
}

bool UnpackScene::outsideUntouched() const
{
    // Compares paths only; changed content shows up in keptUntouched, and only for the one file.
    return entriesOutside() == mBefore;
}

bool UnpackScene::keptUntouched() const
{
    // A deleted file reads as an empty string, so removal fails this check as well.
    return readFile(mOutside + "/kept") == "kept";
}

// Every entry below the scene's folder but outside the target (links not
// followed), sorted.
std::vector<std::string> UnpackScene::entriesOutside() const
{
    namespace fs = std::filesystem;
    std::vector<std::string> entries;
    // The closing slash keeps the target folder itself and a sibling such as "target2" in the
    // list, while "target/x" is skipped.
    const std::string inside = mTarget + "/";
    std::error_code ec;
    for (auto it = fs::recursive_directory_iterator(mRoot, fs::directory_options::skip_permission_denied, ec);
         !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
        const std::string path = it->path().string();
        if (path.compare(0, inside.size(), inside) != 0)
            entries.push_back(path);
    }
    // Directory order is unspecified, so unsorted lists could differ without any change on disk.
    std::sort(entries.begin(), entries.end());
    return entries;
}

// `bytes` may be at most 4, since a larger shift would exceed the 32-bit value. The bytes 34 12
// (hex) with `bytes` 2 give 0x1234 and move both `data` and `size` on by 2; an input that is too
// short leaves both as they were.
std::uint32_t takeNumber(const std::uint8_t*& data, std::size_t& size, int bytes)
{
    std::uint32_t value = 0;
    if (size < static_cast<std::size_t>(bytes))
        return 0;
    for (int i = 0; i < bytes; ++i)
        value |= static_cast<std::uint32_t>(data[i]) << (8 * i);
    data += bytes;
    size -= static_cast<std::size_t>(bytes);
    return value;
}

} // namespace fuzz
