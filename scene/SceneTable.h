#pragma once
// The document of every scene id: the page or popup the window shows for
// it, as a "qrc:/qml/" address. Ids without a document (27, 28, 29, 78 and
// any unknown id) give "". Several ids share one document (7/71, 65/79,
// 12/13/24/25); the terms popup (32) depends on the region.
#include <QString>

#include <vector>

namespace scenetable {

constexpr int kHome = 0;
constexpr int kSettings = 10;
constexpr int kLoading = 11;
constexpr int kSettingsTerms = 32;
constexpr int kCloseProgram = 99;

// `korea`: the current region is Korea (only scene 32 depends on it).
QString documentOf(int sceneId, bool korea);
// Every id that has a document, ascending.
std::vector<int> sceneIds();

} // namespace scenetable
