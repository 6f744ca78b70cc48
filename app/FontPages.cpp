#include "app/FontPages.h"

#include "foundation/Log.h"

#include <QDirIterator>
#include <QResource>

#include <cstdint>
#include <cstdio>
#include <fstream>
#include <string>

#include <sys/mman.h>
#include <unistd.h>

namespace {

const char* const kFontFolder = ":/Resource/fonts";

// A mapping of /proc/self/maps.
struct Mapping {
    std::uintptr_t begin = 0, end = 0;
    bool readOnlyPrivateFile = false; // "r?-p" with an inode
};

std::vector<Mapping> ownMappings()
{
    std::vector<Mapping> mappings;
    std::ifstream maps("/proc/self/maps");
    std::string line;
    while (std::getline(maps, line)) {
        unsigned long long begin = 0, end = 0, offset = 0, inode = 0;
        char perms[5] = {};
        unsigned major = 0, minor = 0;
        if (std::sscanf(line.c_str(), "%llx-%llx %4s %llx %x:%x %llu", &begin, &end, perms, &offset, &major,
                        &minor, &inode)
            != 7)
            continue;
        Mapping m;
        m.begin = begin;
        m.end = end;
        m.readOnlyPrivateFile = perms[0] == 'r' && perms[1] == '-' && perms[3] == 'p' && inode != 0;
        mappings.push_back(m);
    }
    return mappings;
}

// Whether [data, data + size) lies in one read-only private mapping of a
// file: there the system refills a handed-back page from the file, so no
// byte is lost. (The compiled-in resources are constant data, never
// relocated, so their pages are the file's own.)
bool inReadOnlyFile(const std::vector<Mapping>& mappings, const unsigned char* data, std::size_t size)
{
    const auto begin = reinterpret_cast<std::uintptr_t>(data);
    for (const Mapping& m : mappings)
        if (m.begin <= begin && begin < m.end)
            return m.readOnlyPrivateFile && begin + size <= m.end;
    return false;
}

std::vector<FontResource> findFontResources()
{
    std::vector<FontResource> fonts;
    const std::vector<Mapping> mappings = ownMappings();
    QDirIterator files(QString::fromLatin1(kFontFolder), {QStringLiteral("*.ttf"), QStringLiteral("*.otf")},
                       QDir::Files);
    while (files.hasNext()) {
        const QString path = files.next();
        const QResource resource(path);
        if (!resource.isValid() || resource.compressionAlgorithm() != QResource::NoCompression || !resource.data()
            || resource.size() <= 0)
            continue;
        const auto size = static_cast<std::size_t>(resource.size());
        if (!inReadOnlyFile(mappings, resource.data(), size)) {
            LOG_PRINT(LOG_INFO, "%s stays resident: not in a read-only file mapping", qUtf8Printable(path));
            continue;
        }
        fonts.push_back({path, resource.data(), size});
    }
    return fonts;
}

} // namespace

const std::vector<FontResource>& releasableFontResources()
{
    static const std::vector<FontResource> fonts = findFontResources();
    return fonts;
}

std::size_t releaseFontPages()
{
    const auto page = static_cast<std::uintptr_t>(::sysconf(_SC_PAGESIZE));
    std::size_t released = 0;
    for (const FontResource& font : releasableFontResources()) {
        const auto begin = reinterpret_cast<std::uintptr_t>(font.data);
        const std::uintptr_t first = (begin + page - 1) / page * page;
        const std::uintptr_t last = (begin + font.size) / page * page;
        if (last <= first)
            continue;
        if (::madvise(reinterpret_cast<void*>(first), last - first, MADV_DONTNEED) == 0)
            released += last - first;
    }
    return released;
}
