import QtQuick 2.15
import QtTest 1.2
import "qrc:/qml/system"

// The close confirmation, reached through its scene from the page below it:
// over a download or a copy, running or paused, it says what the next
// update starts from before it asks; elsewhere it only asks.
TestCase {
    id: testCase
    name: "CloseProgram"
    when: windowShown
    visible: true
    width: 900
    height: 680

    Item { id: window; width: 900; height: 680 }

    SystemInfo { id: systemInfo }
    DLTLog { id: dltLog }

    // The page below is shown, then the question asked over it, as the top
    // bar and the window's close do.
    function openOver(below) {
        SceneController.sendCurrentViewMode(below)
        SceneController.sendCurrentViewMode(systemInfo.scene_CLOSE_PROGRAM)
        compare(SceneController.nBeforeSceneID, below)
        var component = Qt.createComponent(SceneController.nSceneQmlAddress)
        compare(component.status, Component.Ready, component.errorString())
        var popup = createTemporaryObject(component, testCase, { width: 900, height: 620 })
        verify(popup)
        waitForRendering(popup)
        return popup
    }

    function test_theQuestionSaysWhatIsKept_data() {
        return [
            { tag: "download", below: systemInfo.scene_UPDATE_DOWNLOAD, kept: idString.LID_PC_70002_09 },
            { tag: "paused download", below: systemInfo.scene_UPDATE_PAUSE, kept: idString.LID_PC_70002_09 },
            { tag: "copy", below: systemInfo.scene_PORTABLE_DEVICE_COPY, kept: idString.LID_PC_70002_10 },
            { tag: "paused copy", below: systemInfo.scene_PORTABLE_DEVICE_PAUSE, kept: idString.LID_PC_70002_10 },
            { tag: "no run", below: systemInfo.scene_VEHICLE_SELECT_INFO, kept: "" },
        ]
    }
    function test_theQuestionSaysWhatIsKept(data) {
        var popup = openOver(data.below)
        var body = findChild(popup, "bodyText")
        verify(body)
        compare(body.text, data.kept === "" ? idString.LID_PC_70002_02 : data.kept + "\n" + idString.LID_PC_70002_02)
        verify(idString.LID_PC_70002_09 !== "" && idString.LID_PC_70002_10 !== "")
    }
}
