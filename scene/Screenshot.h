#pragma once
// The QML singleton "Screenshot" 1.0: the screen tour, a development aid
// that shows every scene in turn and saves a picture of the window for
// each, as "<scene id>.png" in the folder "Screenshots" of the
// application data folder, then quits the program.
#include <QObject>
#include <QString>

class SceneController;
class UpdateSceneController;

class Screenshot : public QObject {
    Q_OBJECT
public:
    Screenshot(SceneController* scene, UpdateSceneController* update, QObject* parent = nullptr);

    // Registers the singleton type on the bridge's controllers; each
    // engine gets its own object.
    static void registerOnQML();

    // Saves the current scene's picture, shows the next scene and repeats
    // a second later; quits once the ids are past the last scene.
    Q_INVOKABLE void takeScreens();

    // The scene the tour shows after `sceneId`.
    static int nextScene(int sceneId);
    // Where the pictures go.
    static QString folder();

private:
    SceneController* mScene;
    UpdateSceneController* mUpdate;
    // The scene the tour asked for last; a page may write another scene id
    // when it shows (the first page in Korea writes the home scene), and the
    // tour must still go on from the scene it asked for. -1 before the first.
    int mTourScene = -1;
};
