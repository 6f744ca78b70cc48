import QtQuick 2.9

// The keys of the screen tuning mode, the same in every screen:
// Ctrl+Shift+F9 starts the mode on the first tuning screen, or ends the
// program while it is on; Page Up steps forward through the tuning list,
// Page Down back (the controller ignores steps past the ends and steps
// outside the mode).
Item {
    Shortcut {
        sequence: "Ctrl+Shift+F9"
        onActivated: {
            if (SceneController.nTuningSceneIndex !== -1) {
                SceneController.nTuningSceneIndex = -1
                SceneController.sendFinishComplete()
            } else {
                SceneController.setTuningScene(0)
            }
        }
    }
    Shortcut {
        sequence: StandardKey.MoveToPreviousPage
        onActivated: SceneController.setNextTuningScene()
    }
    Shortcut {
        sequence: StandardKey.MoveToNextPage
        onActivated: SceneController.setPrevTuningScene()
    }
}
