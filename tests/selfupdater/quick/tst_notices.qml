import QtQuick 2.9
import QtTest 1.2
import "ScreenTools.js" as Tools

// The notices and the credential window: each button's one action, the
// link that opens the customer-service page and leaves the notice open,
// the texts that place each other by their line counts, the brand
// pictures of the buttons, and the tables' picture addresses.
TestCase {
    id: testCase
    name: "Notices"
    when: windowShown

    property var screen: null
    property var root: null

    function show(url) {
        const component = Qt.createComponent(url)
        compare(component.status, Component.Ready, component.errorString())
        screen = component.createObject(null)
        verify(screen)
        tryCompare(screen, "visible", true)
        return screen
    }

    // The program's root document, showing screens as the update sets them.
    function showRoot() {
        const component = Qt.createComponent("qrc:/qml/QmlLoader.qml")
        compare(component.status, Component.Ready, component.errorString())
        root = component.createObject(null)
        verify(root)
        return root
    }
    function shownScreen() {
        return root.contentItem.children[0].item
    }

    function init() {
        SceneController.nBrandType = 0
        SceneController.nRegionType = 3
        SceneController.nCurrentLanguageValue = 0
        SceneController.nTuningSceneIndex = -1
        vantrelProbe.clearOpened()
    }

    function cleanup() {
        if (screen)
            screen.destroy()
        screen = null
        if (root)
            root.destroy()
        root = null
        SceneController.qsSceneQmlUrl = ""
        wait(0)
    }

    function test_buttons_that_end_the_program_data() {
        return [
            { tag: "no network", url: "qrc:/qml/Noti_NoNetworkConnection.qml", button: "idCloseButton", text: "OK" },
            { tag: "no update file", url: "qrc:/qml/Noti_NoUpdateFile.qml", button: "idCloseButton", text: "OK" },
            { tag: "update stopped", url: "qrc:/qml/Noti_UpdateStopped.qml", button: "idCloseButton", text: "OK" },
            { tag: "retry's cancel", url: "qrc:/qml/Noti_UpdateFailRetry.qml", button: "idCancelButton", text: "Cancel" },
            { tag: "credentials' cancel", url: "qrc:///qml/Proc_InputAuth.qml", button: "idCloseButton", text: "" },
        ]
    }

    function test_buttons_that_end_the_program(data) {
        show(data.url)
        const button = Tools.child(screen, data.button)
        verify(button)
        if (data.text !== "")
            compare(button.text, data.text)
        const finishes = vantrelProbe.finishes
        mouseClick(button)
        compare(vantrelProbe.finishes, finishes + 1)
        compare(vantrelProbe.openedUrls().length, 0)
    }

    function test_retry_runs_the_update_again() {
        showRoot()
        SceneController.qsSceneQmlUrl = "qrc:/qml/Noti_UpdateFailRetry.qml"
        tryVerify(() => shownScreen() && Tools.child(shownScreen(), "idRetryButton"))
        const notice = shownScreen()
        const finishes = vantrelProbe.finishes
        mouseClick(Tools.child(notice, "idRetryButton"))
        // No package description is waiting: the update, run again from its
        // start, ends on the notice that no update file was found.
        compare(SceneController.qsSceneQmlUrl, "qrc:/qml/Noti_NoUpdateFile.qml")
        tryVerify(() => shownScreen() && Tools.child(shownScreen(), "idPopupInfo4"))
        compare(vantrelProbe.finishes, finishes)
    }

    function test_the_link_opens_the_customer_service_page_and_the_notice_stays() {
        showRoot()
        SceneController.nBrandType = 2
        SceneController.qsSceneQmlUrl = "qrc:/qml/Noti_NoUpdateFile.qml"
        tryVerify(() => shownScreen() && Tools.child(shownScreen(), "idLinkArea"))
        const notice = shownScreen()
        const link = Tools.child(notice, "idPopupInfo4")
        const area = Tools.child(notice, "idLinkArea")
        compare(link.text, "Visit the Customer Service Website")
        compare(area.width, link.contentWidth)
        // Beside the words on the same line: nothing opens. The clicks are
        // taken in order, so once the two on the link have opened their
        // pages, one beside it would have opened its own before them.
        mouseClick(link, 2, link.height / 2)
        mouseClick(area)
        mouseClick(area)
        tryVerify(() => vantrelProbe.openedUrls().length >= 2, 30000)
        compare(vantrelProbe.openedUrls().length, 2)
        compare(vantrelProbe.openedUrls()[0], "https://update.pv.invalid/EU/en/csCenter")
        compare(shownScreen(), notice)
        compare(SceneController.qsSceneQmlUrl, "qrc:/qml/Noti_NoUpdateFile.qml")
    }

    function test_no_update_file_texts_move_together_data() {
        return [
            { tag: "one line", text: "Please try again later.", y: [61, 95, 113, 157] },
            { tag: "two lines", text: "Please try again later.\nThank you.", y: [70, 111, 129, 156] },
            { tag: "three lines", text: "One.\nTwo.\nThree.", y: [61, 95, 113, 157] },
        ]
    }

    function test_no_update_file_texts_move_together(data) {
        show("qrc:/qml/Noti_NoUpdateFile.qml")
        Tools.child(screen, "idPopupInfo2").text = data.text
        const names = ["idPopupInfo", "idPopupInfo2", "idPopupInfo3", "idPopupInfo4"]
        for (let i = 0; i < names.length; ++i)
            compare(Tools.child(screen, names[i]).y, data.y[i], names[i])
    }

    function test_no_network_texts_place_each_other_data() {
        return [
            { tag: "shipped texts", first: null, second: null, y: [70, 139] },
            { tag: "first on one line", first: "No network.", second: "A\nB\nC\nD", y: [60, 111] },
            { tag: "first on one line, second short", first: "No network.", second: "Try again.", y: [70, 111] },
            { tag: "second on three lines", first: null, second: "A\nB\nC", y: [60, 125] },
        ]
    }

    function test_no_network_texts_place_each_other(data) {
        show("qrc:/qml/Noti_NoNetworkConnection.qml")
        const first = Tools.child(screen, "idPopupInfo")
        const second = Tools.child(screen, "idPopupInfo2")
        if (data.first !== null)
            first.text = data.first
        if (data.second !== null)
            second.text = data.second
        compare(first.y, data.y[0])
        compare(second.y, data.y[1])
    }

    function test_retry_notice_keeps_ok_left_of_cancel() {
        SceneController.nLayoutMirroringEnabled = true
        show("qrc:/qml/Noti_UpdateFailRetry.qml")
        const ok = Tools.child(screen, "idRetryButton")
        const cancel = Tools.child(screen, "idCancelButton")
        const okX = ok.mapToItem(null, 0, 0).x
        const cancelX = cancel.mapToItem(null, 0, 0).x
        compare(okX, 101)
        compare(cancelX, 101 + 144 + 10)
        SceneController.nLayoutMirroringEnabled = false
    }

    function test_button_pictures_follow_the_brand_data() {
        return [
            { tag: "Lustrem", brand: 0, ok: "btn_update02_x_n.png" },
            { tag: "Zol", brand: 1, ok: "btn_update02_z_n.png" },
            { tag: "Pravenu", brand: 2, ok: "btn_update02_v_n.png" },
            { tag: "no brand", brand: 3, ok: "btn_update02_x_n.png" },
            { tag: "unknown", brand: 42, ok: "btn_update02_x_n.png" },
        ]
    }

    function test_button_pictures_follow_the_brand(data) {
        SceneController.nBrandType = data.brand
        show("qrc:/qml/Noti_UpdateFailRetry.qml")
        const ok = Tools.child(screen, "idRetryButton")
        const cancel = Tools.child(screen, "idCancelButton")
        compare(String(ok.source), "qrc:/Resource/image/" + data.ok)
        compare(String(cancel.source), "qrc:/Resource/image/btn_updatecancel_n.png")
        verify(vantrelProbe.resourceExists(String(ok.source)))
    }

    function test_credential_window() {
        show("qrc:///qml/Proc_InputAuth.qml")
        const password = Tools.child(screen, "idPasswordEdit")
        const user = Tools.child(screen, "idUserNameEdit")
        compare(password.echoMode, TextInput.Password)
        compare(user.echoMode, TextInput.Normal)
        password.text = "secret"
        verify(password.displayText !== "secret")
        compare(Tools.child(screen, "idPopupInfo").text, "Orvando is ready to be updated.")
        // OK does nothing at all.
        const finishes = vantrelProbe.finishes
        SceneController.qsSceneQmlUrl = "qrc:///qml/Proc_InputAuth.qml"
        mouseClick(Tools.child(screen, "idSubmitButton"))
        compare(vantrelProbe.finishes, finishes)
        compare(SceneController.qsSceneQmlUrl, "qrc:///qml/Proc_InputAuth.qml")
        // The buttons stand centred, 20 apart.
        compare(Tools.child(screen, "idCloseButton").x, 110)
        compare(Tools.child(screen, "idSubmitButton").x, 260)
    }

    function test_picture_table_follows_its_own_folder() {
        const first = Qt.createComponent("qrc:/qml/system/ImageInfo.qml").createObject(testCase)
        const second = Qt.createComponent("qrc:/qml/system/ImageInfo.qml").createObject(testCase)
        const names = Object.keys(first).filter(k => k.startsWith("img") && k !== "imgPath" && typeof first[k] === "string")
        compare(names.length, 17)
        for (let i = 0; i < names.length; ++i)
            verify(vantrelProbe.resourceExists(first[names[i]]), names[i] + " " + first[names[i]])
        first.imgPath = "qrc:/elsewhere/"
        for (let i = 0; i < names.length; ++i) {
            verify(first[names[i]].startsWith("qrc:/elsewhere/"), names[i])
            verify(second[names[i]].startsWith("qrc:/Resource/image/"), names[i])
        }
        // Orvando's other pictures are not in Vantrel.
        verify(!vantrelProbe.resourceExists("qrc:/Resource/image/btn_next_x_n.png"))
        first.destroy()
        second.destroy()
    }
}
