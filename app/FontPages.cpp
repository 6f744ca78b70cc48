/*
 * Finds the compiled-in fonts whose memory pages can be given back, and gives them back on
 * request. The search runs once and its list is kept; releaseFontPages walks that list on each
 * call and may be repeated freely, since the fonts stay registered.
 */
#include "app/FontPages.h"

#include "foundation/Log.h"
#include "os/Memory.h"

#include <QDirIterator>
#include <QResource>

#include <string>

namespace {

const char* const kFontFolder = ":/Resource/fonts";

std::vector<FontResource> findFontResources()
{
    std::vector<FontResource> fonts;
    const std::vector<os::MemoryMapping> mappings = os::ownMappings();
    QDirIterator files(QString::fromLatin1(kFontFolder), {QStringLiteral("*.ttf"), QStringLiteral("*.otf")},
                       QDir::Files);
    while (files.hasNext()) {
        const QString path = files.next();
        const QResource resource(path);
        // data() of a compressed resource points at the packed bytes, and an empty one covers no
        // page, so both are passed over.
        if (!resource.isValid() || resource.compressionAlgorithm() != QResource::NoCompression || !resource.data()
            || resource.size() <= 0)
            continue;
        const auto size = static_cast<std::size_t>(resource.size());
        if (!os::inReadOnlyFile(mappings, resource.data(), size)) {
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
    // Filled on the first call and never again. The resources must be registered by then, or the
    // list stays empty for the whole run.
    static const std::vector<FontResource> fonts = findFontResources();
    return fonts;
}

std::size_t releaseFontPages()
{
    std::size_t released = 0;
    for (const FontResource& font : releasableFontResources())
        released += os::releaseFilePages(font.data, font.size);
    return released;
}
