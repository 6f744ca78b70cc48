#pragma once
// The document of every scene id (events/SceneIds.h): the page or popup the
// window shows for it, as a "qrc:/qml/" address. Ids without a document
// (27, 28, 29, 78 and any unknown id) give "". Several ids share one
// document (the download page and its pause, the copy page and its pause,
// the four cancel checks); the terms popup depends on the region.
#include <QString>

#include <vector>

namespace scenetable {

// `korea`: the current region is Korea (only the terms popup depends on it).
QString documentOf(int sceneId, bool korea);
// Every id that has a document, ascending.
std::vector<int> sceneIds();

} // namespace scenetable
