#pragma once
// The screen tour's sample data: what a real session would have published
// by the time each page shows (a logged-in account, its vehicles and the
// selected one, a drive with its name and free space, download and copy
// figures, the names and sizes the notices fill in), written through the
// same controller properties the managers write, on the GUI thread. Only
// the tour (--screen-tour) uses it; a normal start never does.
#include <QString>
#include <QStringList>

#include <string>

class SceneController;
class UpdateSceneController;

namespace screentour {

// The regions the tour shows the pages in.
enum class Setting {
    Korea,      // the sample server's own region, in English
    Europe,     // a guest in Europe with Europe's vehicle
    Mirrored,   // Korea's pages in Arabic, laid out right to left
};

// Switches region and language to `setting`'s and publishes that setting's
// sample data. The pages ask the settings for the region, so the region is
// stored as the settings page stores it; the language is not.
void stage(SceneController& scene, UpdateSceneController& update, Setting setting);

// The language of `setting`'s pictures: the one their texts are in. Every
// translation of the resources holds the English texts, so left to right
// that is the region's English entry of the settings page's list ("en_US"
// in Korea, "en_UK" in Europe), whatever language the program started in;
// right to left Arabic.
QString languageOf(Setting setting);

// The languages (locale codes) the settings page lists after the region's
// own in `setting`: the mirrored setting's Arabic, which Korea does not
// offer; none in the others.
QStringList addedLanguages(Setting setting);

// The region code the settings hold ("KR"), and a region code to put back
// there (the tour puts back the one it found when it ends).
std::string storedRegion(SceneController& scene);
void storeRegion(SceneController& scene, const std::string& code);

// A download midway, as the update manager reports it while the download
// page shows (the page takes its figures from the reports that come after
// it has started); `paused`: then paused by the user.
void publishDownload(UpdateSceneController& update, bool paused);

} // namespace screentour
