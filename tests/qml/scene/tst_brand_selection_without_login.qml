import QtQuick 2.15
import QtTest 1.2
import TopIconStateModel 1.0
import LoginConstants 1.0
import "qrc:/qml/system"
import "qrc:/qml/scene"

// The first page outside Korea: each logo hands its brand to the scene
// controller (which passes the choice on as a login event), every time it
// is clicked; a start leaves only settings and footer usable.
TestCase {
    id: testCase
    name: "BrandSelectionWithoutLogin"
    width: 900
    height: 620
    visible: true
    when: windowShown

    SystemInfo { id: systemInfo }
    DLTLog { id: dltLog }

    Component {
        id: pageComponent
        BrandSelectionWithoutLogin {}
    }

    property var page: null

    function init() {
        SceneController.nBrandType = systemInfo.brand_NA
        page = createTemporaryObject(pageComponent, testCase)
        verify(page !== null)
        sceneEvents.clear()
        testProbe.clearLog()
    }

    function test_logoChoosesItsBrand_data() {
        return [
            { tag: "Lustrem", button: "homeBrand_lustrem_btn", brand: systemInfo.brand_LUSTREM, log: "lustrem_brand Open", picture: "btn_login_non_x_n.png" },
            { tag: "Zol", button: "homeBrand_zol_btn", brand: systemInfo.brand_ZOL, log: "zol_brand Open", picture: "btn_login_non_z_n.png" },
            { tag: "Pravenu", button: "homeBrand_pravenu_btn", brand: systemInfo.brand_PRAVENU, log: "pravenu_brand Open", picture: "btn_login_non_v_n.png" },
        ]
    }
    function test_logoChoosesItsBrand(data) {
        var button = findChild(page, data.button)
        verify(button !== null)
        var source = String(button.source)
        compare(source.substring(source.lastIndexOf("/") + 1), data.picture)
        // A second click on the brand just chosen goes out again.
        mouseClick(button)
        mouseClick(button)
        compare(SceneController.nBrandType, data.brand)
        compare(testProbe.logCount(data.log), 2)
        var events = sceneEvents.events()
        compare(events.length, 2)
        for (var i = 0; i < events.length; ++i) {
            compare(events[i].state, 4)
            compare(events[i].type, LoginConstants.SelectBrand)
        }
    }

    function test_startLeavesNoWayBack() {
        TopIconStateModel.homeEnabled = true
        TopIconStateModel.backEnabled = true
        TopIconStateModel.settingsEnabled = false
        TopIconStateModel.bottomsEnabled = false
        page.start()
        compare(TopIconStateModel.homeEnabled, false)
        compare(TopIconStateModel.backEnabled, false)
        compare(TopIconStateModel.settingsEnabled, true)
        compare(TopIconStateModel.bottomsEnabled, true)
        // Return and back are not this page's: the shell finds no handler.
        compare(typeof page.returnKeyPressed, "undefined")
        compare(typeof page.backClicked, "undefined")
        compare(sceneEvents.events().length, 0)
    }
}
