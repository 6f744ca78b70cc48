import QtQuick 2.15

// The program's real main window for the page tests, made once per test
// file, and the ways into it a user has: its page stack, the page on top,
// and the stored settings to start each test from.
Item {
    id: harness

    property var window: null
    property var stack: null

    function open() {
        if (window)
            return
        var component = Qt.createComponent("qrc:/qml/QebHome.qml")
        if (component.status !== Component.Ready)
            throw new Error(component.errorString())
        window = component.createObject(null)
        stack = find(window.contentItem, "stackView")
    }

    function find(item, name) {
        if (!item)
            return null
        if (item.objectName === name)
            return item
        var kids = item.children
        for (var i = 0; kids && i < kids.length; ++i) {
            var found = find(kids[i], name)
            if (found)
                return found
        }
        return null
    }

    // The page or popup on top of every layer.
    function top() {
        return stack.currentItem
    }
    function topIs(document) {
        var name = top() ? String(top().objectName) : ""
        return name.substring(name.length - document.length) === document
    }

    // Stores `region`, `brand` and `language` as the saved settings and
    // returns to the first page with no layer open.
    function storeSettings(region, brand, language) {
        SceneController.nRegionInfoShow = false
        stack.clear()
        SceneController.nRegionType = region
        SceneController.sendCurrentLanguage(language)
        SceneController.sendSettingsSave(region, brand)
        SceneController.nRegionInfoShow = false
        SceneController.nBrandInfoShow = false
        SceneController.nRegionSearviceDisable = false
        stack.clear()
    }

    // Opens the settings page as the top bar's Settings icon does.
    function openSettings() {
        SceneController.nSettingBrandType = SceneController.nBrandType
        SceneController.sendCurrentViewMode(10)
        return top()
    }

    // Picks entry `index` of a combo as the user does.
    function pick(combo, index) {
        combo.currentIndex = index
        combo.activated(index)
    }

    // Every text shown below `item`.
    function texts(item, out) {
        out = out || []
        if (item.visible === false)
            return out
        if (item.text !== undefined && typeof item.text === "string" && item.text.length > 0)
            out.push(item.text)
        var kids = item.children
        for (var i = 0; kids && i < kids.length; ++i)
            texts(kids[i], out)
        return out
    }

    // Saves a picture of the pages as `name`.png where a gallery folder is
    // given (ORVANDO_GALLERY_DIR); `test` is the calling TestCase.
    function snap(test, name) {
        var folder = testProbe.galleryFolder()
        if (folder.length === 0)
            return
        test.waitForRendering(stack)
        var saved = null
        test.verify(stack.grabToImage(function(result) { saved = result.saveToFile(folder + "/" + name + ".png") }))
        test.tryVerify(function() { return saved !== null }, 10000, "picture taken")
        test.verify(saved, name)
    }
}
