// The bridge as the pages see it: context properties, singletons and
// enumerations are reachable from QML, invokables answer, read-only
// properties refuse writes, and a language switch re-reads the texts.
import QtQuick 2.15
import QtTest 1.15
import LoginConstants 1.0
import QmlNetworkResponse 1.0
import QmlSceneController 1.0
import Screenshot 1.0
import TopIconStateModel 1.0

TestCase {
    id: testCase
    name: "Bridge"

    Text { id: loginText; text: idString.LID_PC_10000_08 }
    Item { id: mirrored; LayoutMirroring.enabled: SceneController.nLayoutMirroringEnabled }
    Text { id: fontUser; font.family: "sans"; text: SceneController.nFontInfo }

    SignalSpy { id: sceneSpy; target: SceneController; signalName: "sceneIdChanged" }
    SignalSpy { id: textSpy; target: idString; signalName: "languageChanged" }

    function test_sceneController() {
        sceneSpy.clear()
        SceneController.sendCurrentViewMode(2)
        compare(SceneController.nSceneID, 2)
        compare(SceneController.nSceneQmlAddress, "qrc:/qml/scene/VehicleInfoList.qml")
        compare(sceneSpy.count, 1)
        compare(SceneController.sendInsertStringRequest(4, "no vehicle"), "no vehicle")
        SceneController.nUserType = 1
        compare(SceneController.nUserType, 1)
        SceneController.nUserType = 0
        compare(SceneController.nLoginType, LoginConstants.Idle)
        compare(SceneController.getSelectDrivePathInfo(), "")
        verify(Array.isArray(SceneController.getVehicleNameList("")))
        verify(SceneController.nFontInfo.indexOf("qrc:/Resource/fonts/") === 0)
        compare(SceneController.fontStyle.length, 2)
        let refused = false
        try { SceneController.nCurrentLanguage = "xx_XX" } catch (e) { refused = true }
        verify(refused)
        verify(SceneController.nCurrentLanguage !== "xx_XX")
    }

    function test_enumerations() {
        compare(QmlSceneController.LOGINM, 4)
        compare(QmlSceneController.VEHICLEM, 32)
        compare(QmlSceneController.VMSS_SelectedVehicleInfo + QmlSceneController.VMA_StartRequestUpdateLimited, 907)
        compare(QmlSceneController.UMA_COPY, 40)
        compare(QmlSceneController.RemovableStorageChanged, 2)
        compare(LoginConstants.InDealer, 3)
        compare(LoginConstants.Logout, 6)
    }

    function test_updateSceneController() {
        UpdateSceneController.nUpdateStatus = 3
        compare(UpdateSceneController.nUpdateStatus, 3)
        UpdateSceneController.nUpdateStatus = 0
        UpdateSceneController.setMapFolderError(7, 2)
        compare(UpdateSceneController.getMapFolderError()[0].page, 7)
        compare(UpdateSceneController.getMapFolderError()[0].action, 2)
        compare(UpdateSceneController.downloadErrorCode, "6: ERR_DOWNLOAD")
        compare(UpdateSceneController.getVehicleMatchInfoState().MatchState, 0)
        compare(UpdateSceneController.nDealerModeJoin, false)
    }

    function test_singletons() {
        compare(typeof QmlNetworkResponse.isServiceSupportedRegion, "function")
        compare(typeof Screenshot.takeScreens, "function")
        TopIconStateModel.homeEnabled = true
        verify(TopIconStateModel.homeEnabled)
        TopIconStateModel.homeEnabled = false
    }

    function test_languageSwitch() {
        SceneController.sendCurrentLanguage("en_US")
        compare(loginText.text, "Log In")
        compare(mirrored.LayoutMirroring.enabled, false)
        textSpy.clear()
        // A locale without a translation file: the test's own translator,
        // which the loaded files otherwise shadow, answers.
        SceneController.sendCurrentLanguage("xx_XX")
        compare(textSpy.count, 1)
        compare(loginText.text, "Anmelden")
        SceneController.sendCurrentLanguage("ar_ME")
        compare(loginText.text, "Log In")
        compare(mirrored.LayoutMirroring.enabled, true)
        SceneController.sendCurrentLanguage("ko_KR")
        compare(mirrored.LayoutMirroring.enabled, false)
        compare(textSpy.count, 3)
    }
}
