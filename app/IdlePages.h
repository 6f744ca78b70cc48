#pragma once
// Pages of read-only files that the program's process holds resident
// without reading them again: the resource fonts' bytes once Qt has copied
// them (app/FontPages.h). They come in with a new page: its FontLoaders and
// the faces its texts open.
class QQuickWindow;

// After the first frame of `window`, and after each one that follows a
// change of the font database or a scene request, those pages are handed
// back.
void releaseIdlePagesAfterUse(QQuickWindow* window);
