#pragma once
// The brand fonts are resources compiled into the program's read-only data.
// Qt reads a resource font whole each time it needs its bytes: the font
// database when a FontLoader adds it, and the font engine again for each
// face it opens (each keeps its own copy in memory). Every such read leaves
// the whole compiled-in file resident in the program's image (some 4 MiB a
// Hangul font), though nothing reads those pages again until the next copy.
// They are handed back to the system here; a later read refills them from
// the program's file (the system's file cache mostly holds them still).
#include <cstddef>
#include <vector>

#include <QString>

// One font of the resources, as its bytes lie in the program's image.
struct FontResource {
    QString path;                      // ":/Resource/fonts/..."
    const unsigned char* data = nullptr;
    std::size_t size = 0;
};

// The fonts of ":/Resource/fonts/" whose bytes lie uncompressed in a
// read-only mapping of a file; others (compressed, or registered at run
// time from memory) are never handed back. Read once, on first use.
const std::vector<FontResource>& releasableFontResources();

// Hands back the whole pages that the releasable fonts' bytes cover; the
// number of bytes those pages make up (resident or not).
std::size_t releaseFontPages();
