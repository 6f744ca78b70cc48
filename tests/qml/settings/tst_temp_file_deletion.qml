import QtQuick 2.15
import QtTest 1.2
import TopIconStateModel 1.0
import "qrc:/qml/system"

// The deletion of downloaded map data from the settings page, on a real
// folder tree: the question, the wait, and a result that says what really
// happened; No and OK lead back to the settings page.
TestCase {
    id: testCase
    name: "TempFileDeletion"
    when: windowShown

    SystemInfo { id: systemInfo }
    MainWindow { id: shell }

    property var settingsPage: null
    property string folder: ""

    function initTestCase() {
        shell.open()
    }

    function init() {
        shell.storeSettings(systemInfo.region_EUROPE, systemInfo.brand_ZOL, systemInfo.lang_english_uk)
        folder = testFolders.freshFolder()
        SceneController.sendSaveFolder("file://" + folder)
        compare(SceneController.nStorageFolder, folder)
        settingsPage = shell.openSettings()
        mouseClick(shell.find(settingsPage, "deleteButton"))
        verify(shell.topIs("TempFileDelete.qml"), "question over the settings page")
        compare(SceneController.nSceneID, systemInfo.scene_TEMPFILE_DELETE)
        testProbe.clearLog()
    }

    function question() {
        return shell.top()
    }

    function test_questionFreesNothingOfTheTopBar() {
        compare(TopIconStateModel.homeEnabled, false)
        compare(TopIconStateModel.backEnabled, false)
        compare(TopIconStateModel.settingsEnabled, false)
        compare(TopIconStateModel.bottomsEnabled, false)
        compare(typeof question().returnKeyPressed, "undefined")
        compare(shell.find(question(), "spinner").visible, false)
        shell.snap(testCase, "tempfile_question")
    }

    function test_noDeletesNothing() {
        verify(testFolders.make(folder, ["LM_ASTER_NAV/LM_ASTER_NAV.ver"]))
        mouseClick(shell.find(question(), "button_no"))
        verify(shell.topIs("Settings.qml"), "back on the settings page")
        compare(TopIconStateModel.bottomsEnabled, true)
        verify(testFolders.exists(folder + "/LM_ASTER_NAV/LM_ASTER_NAV.ver"))
    }

    function test_resultSaysWhatHappened_data() {
        return [
            { tag: "map data deleted", files: ["LM_ASTER_NAV/LM_ASTER_NAV.ver", "LM_ASTER_NAV/data/map.bin",
                                               "Photos/holiday.jpg", "notes.txt"],
              gone: ["LM_ASTER_NAV"], kept: ["Photos/holiday.jpg", "notes.txt"], text: "LID_PC_50250_02" },
            { tag: "nothing to delete", files: ["Photos/holiday.jpg", "Other/LM_ASTER_NAV.ver"],
              gone: [], kept: ["Photos/holiday.jpg", "Other/LM_ASTER_NAV.ver"], text: "LID_PC_50250_04" },
        ]
    }
    function test_resultSaysWhatHappened(data) {
        verify(testFolders.make(folder, data.files))
        var popup = question()
        mouseClick(shell.find(popup, "button_yes"))
        tryVerify(function() { return shell.topIs("TempFileDeleteInfo.qml") }, 20000)
        compare(SceneController.nTempFileDeletingStatus, 1)
        compare(SceneController.nSceneID, systemInfo.scene_TEMPFILE_DELETE_INFO)
        var shown = shell.texts(shell.top()).join("\n")
        verify(shown.indexOf(idString[data.text]) >= 0, shown)
        shell.snap(testCase, "tempfile_result_" + data.tag.replace(/ /g, "_"))
        for (var i = 0; i < data.gone.length; ++i)
            verify(!testFolders.exists(folder + "/" + data.gone[i]), data.gone[i])
        for (var j = 0; j < data.kept.length; ++j)
            verify(testFolders.exists(folder + "/" + data.kept[j]), data.kept[j])
        // Return acts as OK and leads back to the settings page.
        shell.top().returnKeyPressed()
        verify(shell.topIs("Settings.qml"), "back on the settings page")
        compare(shell.stack.settings.depth, 1)
        // Asked again after a deletion ended: the question is shown as usual.
        mouseClick(shell.find(shell.top(), "deleteButton"))
        verify(shell.topIs("TempFileDelete.qml"), "the question again")
        compare(shell.find(shell.top(), "bodyText").visible, true)
    }

    function test_yesShowsOnlyTheSpinnerWhileDeleting() {
        var popup = question()
        // The end of the deletion is queued to this thread: it cannot
        // arrive before the test next lets events run.
        shell.find(popup, "button_yes").clicked()
        compare(testProbe.logCount("onTempFileDeletingStatusChanged: 0"), 1)
        compare(shell.find(popup, "bodyText").visible, false)
        compare(shell.find(popup, "bottom_row").visible, false)
        compare(shell.find(popup, "spinner").visible, true)
        compare(shell.find(popup, "common_title").visible, true)
        shell.snap(testCase, "tempfile_deleting")
        tryVerify(function() { return shell.topIs("TempFileDeleteInfo.qml") }, 20000)
        shell.top().returnKeyPressed()
    }
}
