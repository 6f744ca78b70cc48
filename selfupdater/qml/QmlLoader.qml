import QtQuick 2.9
import QtQuick.Controls 2.2

// Vantrel's root document: an invisible window whose loader holds the
// screen named by the scene controller. Every screen is a window of its
// own; a new address destroys the screen shown before.
ApplicationWindow {
    id: idAppWindow
    flags: Qt.FramelessWindowHint
    visible: true
    opacity: 0
    width: 0
    height: 0

    Loader {
        id: idLoader
    }

    Connections {
        target: SceneController
        function onSceneQmlUrlChanged() {
            idLoader.source = SceneController.qsSceneQmlUrl
        }
    }
}
