import QtQuick 2.9
import QtTest 1.2
import "ScreenTools.js" as Tools

// The progress windows and the screen frame every screen shares: the bar
// starts empty whatever the controller holds and follows its own value
// only; the window follows a drag; the tuning keys start, step and end the
// tuning mode.
TestCase {
    id: testCase
    name: "ProgressScreens"
    when: windowShown

    property var screen: null

    function show(url) {
        const component = Qt.createComponent(url)
        compare(component.status, Component.Ready, component.errorString())
        screen = component.createObject(null)
        verify(screen)
        tryCompare(screen, "visible", true)
        return screen
    }

    function cleanup() {
        if (screen)
            screen.destroy()
        screen = null
        SceneController.nTuningSceneIndex = -1
        wait(0)
    }

    function test_bars_start_empty_and_follow_their_own_value_data() {
        return [
            { tag: "download", url: "qrc:/qml/Proc_Downloading.qml", bar: "idDownloadProgressBar",
              own: "nDownloadProgressBar", other: "nInstallProgressBar" },
            { tag: "install", url: "qrc:/qml/Proc_Installing.qml", bar: "idInstallProgressBar",
              own: "nInstallProgressBar", other: "nDownloadProgressBar" },
        ]
    }

    function test_bars_start_empty_and_follow_their_own_value(data) {
        // The last attempt's value is still in the controller.
        SceneController[data.own] = 64
        show(data.url)
        const bar = Tools.child(screen, data.bar)
        verify(bar)
        compare(bar.value, 0)
        compare(bar.from, 0)
        compare(bar.to, 100)
        SceneController[data.other] = 80
        compare(bar.value, 0)
        SceneController[data.own] = 30
        compare(bar.value, 30)
        // The same value again is still shown (the write is announced).
        SceneController[data.own] = 30
        compare(bar.value, 30)
        SceneController[data.own] = 100
        compare(bar.value, 100)
    }

    function test_texts_and_frame() {
        show("qrc:/qml/Proc_Downloading.qml")
        compare(screen.width, 500)
        compare(screen.height, 250)
        compare(Tools.child(screen, "idTitleLabel").text, "Program Update")
        const info = Tools.child(screen, "idPopupInfo")
        compare(info.text, "Installation file(s) are downloading.")
        // A long text wraps inside its 460 pixels and stays centred.
        info.text = "Installation file(s) are downloading. ".repeat(6)
        verify(info.lineCount > 1)
        compare(info.width, 460)
        compare(info.horizontalAlignment, Text.AlignHCenter)
        const title = Tools.child(screen, "idTitleLabel")
        title.text = "Program Update ".repeat(10)
        compare(title.lineCount, 1)
    }

    function test_texts_follow_a_new_translation_without_a_reload() {
        show("qrc:/qml/Proc_Downloading.qml")
        const title = Tools.child(screen, "idTitleLabel")
        const info = Tools.child(screen, "idPopupInfo")
        compare(title.text, "Program Update")
        vantrelProbe.useEnglish(false)
        // Without a translation every text is its id.
        compare(title.text, "LID_PC_60000_01")
        compare(info.text, "LID_PC_60000_02")
        vantrelProbe.useEnglish(true)
        compare(title.text, "Program Update")
    }

    function test_drag_moves_the_window_with_the_pointer() {
        show("qrc:/qml/Proc_Installing.qml")
        const area = Tools.child(screen, "idDragArea")
        const x0 = screen.x
        const y0 = screen.y
        mousePress(area, 100, 100)
        mouseMove(area, 130, 120)
        tryCompare(screen, "x", x0 + 30)
        compare(screen.y, y0 + 20)
        mouseRelease(area, 130, 120)
    }

    function test_tuning_keys() {
        const finishes = vantrelProbe.finishes
        SceneController.nTuningSceneIndex = -1
        SceneController.qsSceneQmlUrl = "qrc:/qml/Proc_Installing.qml"
        show("qrc:/qml/Proc_Installing.qml")
        // Page keys do nothing outside the tuning mode.
        verify(vantrelProbe.keyClick(screen, Qt.Key_PageUp, Qt.NoModifier))
        verify(vantrelProbe.keyClick(screen, Qt.Key_PageDown, Qt.NoModifier))
        compare(SceneController.nTuningSceneIndex, -1)
        compare(SceneController.qsSceneQmlUrl, "qrc:/qml/Proc_Installing.qml")

        // Ctrl+Shift+F9 starts the mode on the download screen.
        verify(vantrelProbe.keyClick(screen, Qt.Key_F9, Qt.ControlModifier | Qt.ShiftModifier))
        compare(SceneController.nTuningSceneIndex, 0)
        compare(SceneController.qsSceneQmlUrl, "qrc:/qml/Proc_Downloading.qml")
        // Page Down at the first entry stays; Page Up steps forward.
        verify(vantrelProbe.keyClick(screen, Qt.Key_PageDown, Qt.NoModifier))
        compare(SceneController.nTuningSceneIndex, 0)
        verify(vantrelProbe.keyClick(screen, Qt.Key_PageUp, Qt.NoModifier))
        compare(SceneController.nTuningSceneIndex, 1)
        compare(SceneController.qsSceneQmlUrl, "qrc:/qml/Noti_NoNetworkConnection.qml")
        verify(vantrelProbe.keyClick(screen, Qt.Key_PageDown, Qt.NoModifier))
        compare(SceneController.nTuningSceneIndex, 0)
        compare(vantrelProbe.finishes, finishes)

        // Pressed again it leaves the mode and ends the program.
        verify(vantrelProbe.keyClick(screen, Qt.Key_F9, Qt.ControlModifier | Qt.ShiftModifier))
        compare(SceneController.nTuningSceneIndex, -1)
        compare(vantrelProbe.finishes, finishes + 1)
    }
}
