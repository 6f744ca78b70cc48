#pragma once
// The web engine comes into the program with the first document or guide
// view, never at the start; what it needs settled before that is settled
// here, before the application object exists:
//  - Shared OpenGL contexts, asked for only under the OpenGL scene graph,
//    where the web engine draws with OpenGL and needs them. Under the
//    software scene graph nothing of the program draws with OpenGL, the web
//    engine included; the platform is then started without OpenGL, as the
//    web engine would otherwise make a shared context of its own and load
//    the OpenGL driver (llvmpipe with its compiler: some 50 MiB) for it.
//  - The Chromium switches that keep the web engine small: one renderer
//    process for all the views (they show the program's own documents and
//    the update server's guide pages), in place of one for each view.
#include <string>

// Whether Qt Quick draws with its software renderer, as the environment
// asks (QMLSCENE_DEVICE, else QT_QUICK_BACKEND, as Qt reads them).
bool softwareSceneGraph();

// The Chromium switches to run with: those given (the user's own
// QTWEBENGINE_CHROMIUM_FLAGS, kept as given) and the program's, each of the
// program's left out where the given ones set that switch already.
std::string webEngineSwitches(const std::string& given);

// Call first in main, before the application object.
void prepareWebEngine();

// Call once the application object exists: the platform has read its
// switches, which are then taken back from the environment, so that the
// programs this one starts (a browser, a file manager) draw as they would.
void webEngineApplicationCreated();
