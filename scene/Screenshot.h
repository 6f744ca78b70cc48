#pragma once
// The QML singleton "Screenshot" 1.0: the screen tour, a development aid
// that shows every scene in turn with sample data (ScreenTourData.h) and
// saves a picture of the window for each, as "<scene id>.png" in the
// folder "Screenshots" of the application data folder. Three rounds: in
// Korea; in Europe ("eu_<scene id>.png": the brand page and a guest's
// road through the update); in Arabic, right to left ("rtl_<scene id>.png").
// The hidden menu is opened by its key sequence from the home page, as a
// user opens it. Then the program quits.
#include <QObject>
#include <QString>
#include <QStringList>

#include <string>
#include <vector>

class SceneController;
class UpdateSceneController;

class Screenshot : public QObject {
    Q_OBJECT
    // The languages (locale codes) the settings page lists after the
    // region's own while the tour shows it: in the round right to left
    // Arabic, which Korea does not offer (the page would show no language
    // in use); none in the other rounds and outside the tour.
    Q_PROPERTY(QStringList addedLanguages READ addedLanguages NOTIFY addedLanguagesChanged)
public:
    Screenshot(SceneController* scene, UpdateSceneController* update, QObject* parent = nullptr);

    // Registers the singleton type on the bridge's controllers; each
    // engine gets its own object.
    static void registerOnQML();

    // Publishes the first round's sample data and shows the home page; the
    // pictures start a second later.
    Q_INVOKABLE void start();

    // Saves the current scene's picture, shows the next scene and repeats
    // a second later; after a round's last scene the next round begins,
    // after the last round the program quits.
    Q_INVOKABLE void takeScreens();

    // The scene the tour shows after `sceneId` in a round through every
    // scene (the hidden menu last); -1 after the last.
    static int nextScene(int sceneId);
    // The scenes of the round in Europe, in the order a guest meets them.
    static const std::vector<int>& europeScenes();

    // Where the pictures go.
    static QString folder();

    QStringList addedLanguages() const { return mAddedLanguages; }

signals:
    // The window presses the hidden menu's key sequence.
    void hiddenMenuKeysWanted();
    void addedLanguagesChanged();

private:
    SceneController* mScene;
    UpdateSceneController* mUpdate;
    // The scene the tour asked for last; a page may write another scene id
    // when it shows (the first page in Korea writes the home scene), and the
    // tour must still go on from the scene it asked for. -1 before the first.
    int mTourScene = -1;
    // The round: 0 Korea, 1 Europe, 2 right to left.
    int mRound = 0;
    // The region the settings held before the tour, put back at its end.
    std::string mStoredRegion;
    QStringList mAddedLanguages;

    // The scene after `sceneId` in this round; -1 after its last.
    int following(int sceneId) const;
    void show(int sceneId);
    void beginRound(int round);
    // Takes the next picture once `sceneId`'s page has settled.
    void scheduleNext(int sceneId);
};
