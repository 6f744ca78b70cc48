// The model and software search of the vehicle list page. Imported without
// a library pragma, so the code sees the page's ids: idControl, listview,
// mymodel, findmodelListview, findmodelListviewAera, findmodelListviewImage,
// selectVehicleInfomodel, deviceInfomodel, deviceInfoListView, the panel
// texts, vehicle_image, button_ok, vehicleInfoList, systemInfo and dltLog.

function withoutSeparators(text) {
    return text.replace(/[._]/g, "")
}

function checkSpace(str) {
    return str.search(/\s/) !== -1
}

// Texts from the vehicle data go into rich text: their markup characters
// are shown as they are, never read as markup.
function escaped(text) {
    return text.replace(/&/g, "&amp;").replace(/</g, "&lt;").replace(/>/g, "&gt;").replace(/"/g, "&quot;")
}

// What a search compares: the text without ".", "_", "|" and blanks, in
// capitals (the scene controller's search compares the same way).
function searchKey(text) {
    return text.replace(/[._|\s]/g, "").toUpperCase()
}

// Where the coloured front part of the shown text `text` ends for the search
// `search`: just after the character that completes it, the separators and
// blanks on the way skipped. 0 when the text does not begin with the search
// (a model found through its software version pattern): nothing of it
// matched, nothing is coloured.
function highlightEnd(text, search) {
    var key = searchKey(search)
    if (key === "" || searchKey(text).indexOf(key) !== 0)
        return 0
    var seen = 0
    for (var p = 0; p < text.length; ++p) {
        seen += searchKey(text.charAt(p)).length
        if (seen >= key.length)
            return p + 1
    }
    return text.length
}

function displayText(text, search) {
    var p = highlightEnd(text, search)
    if (p === 0)
        return escaped(text)
    return "<font color=\"%1\">%2</font>%3".replace("%1", SceneController.nBrandColor)
            .replace("%2", escaped(text.substring(0, p))).replace("%3", escaped(text.substring(p)))
}

function compareNames(a, b) {
    if (a.name < b.name)
        return -1
    if (a.name > b.name)
        return 1
    return 0
}

// Rebuilds the find list and the page's lists from one search answer.
function modelListSwView(swList, modelList, vehicleList) {
    mymodel.clear()
    if (swList.length === 0) {
        mymodel.append({ name: idString.LID_PC_20303_07 })
        mymodel.append({ name: idString.LID_PC_20303_08 })
        findmodelListviewAera.border.width = 1
        listview.visible = true
        listview.enabled = false
        vehicleInfoList.hightlightBar = 0
        findmodelListviewImage.visible = true
        vehicleInfoList.modelSwSearch = idControl.text
    } else {
        findmodelListview.visible = true
        if (listview.visible === false) {
            findmodelListviewAera.border.width = 1
            listview.visible = true
        }
        findmodelListviewImage.visible = false
        listview.enabled = true
        vehicleInfoList.hightlightBar = 1
        var entries = []
        for (var i = 0; i < swList.length; ++i) {
            vehicleInfoList.modelSwSearch = withoutSeparators(idControl.text)
            entries.push({ name: swList[i], value: modelList[i],
                           color: displayText(swList[i], vehicleInfoList.modelSwSearch) })
        }
        entries.sort(compareNames)
        for (var j = 0; j < entries.length; ++j)
            mymodel.append({ name: entries[j].color, value: entries[j].value })
        listview.currentIndex = -1
    }
    if (swList.length === 0 && idControl.text !== "") {
        deviceInfomodel.clear()
        selectVehicleInfomodel.clear()
        selectVehicleInfomodel.append({ isRegister: false, name: idString.LID_PC_20303_07,
                                        value: idString.LID_PC_20303_07 })
        vehicle_image.source = ""
        pc20300_H.text = ""
        pc20300_I1.text = ""
        pc20300_I2.text = ""
        platformFormat.text = ""
        button_ok.enabled = false
    } else {
        button_ok.enabled = true
        vehicleInfoList.getVehicleNameList(vehicleList)
    }
}

// Chooses row `index` of the find list. The message rows of an empty
// answer name no device: choosing one (by the keys) changes nothing.
function selectFindVehicleNameList(index) {
    dltLog.hlog(systemInfo.iLOG_INFO, "selectFindVehicleNameList " + index)
    listview.currentIndex = index
    var row = mymodel.get(index)
    if (!row || row.value === undefined)
        return
    vehicleInfoList.modelname = row.value
    getSelectVehicleNameList(vehicleInfoList.modelname)
}

function getSelectVehicleNameList(selectVehicle) {
    selectVehicleInfomodel.clear()
    var list = SceneController.getVehicleNameListSearch(selectVehicle)
    if (list.length === 0) {
        selectVehicleInfomodel.append({ isRegister: false, name: idString.LID_PC_20303_07,
                                        value: idString.LID_PC_20303_07 })
        return
    }
    for (var i = 0; i < list.length; ++i)
        selectVehicleInfomodel.append({ isRegister: list[i].isRegister === true,
                                        name: vehicleInfoList.shownName(list[i].vehicleName), value: list[i].vehicleName })
    selectVehicleInfoListView.forceLayout()
    var devices = SceneController.getDeviceNameList(list[0].vehicleName, "")
    deviceInfomodel.clear()
    for (var j = 0; j < devices.length; ++j) {
        if (devices[j].deviceName === selectVehicle)
            deviceInfomodel.append({ isRegister: devices[j].isRegister, name: devices[j].deviceName })
    }
    deviceInfoListView.currentIndex = 0
    deviceInfoListView.forceLayout()
}

function findViewListHide() {
    if (listview.visible === true) {
        listview.visible = false
        findmodelListviewAera.border.width = 0
    }
    if (findmodelListviewImage.visible === false)
        findmodelListview.visible = false
}

function textFieldFocusDisable() {
    if (idControl.activeFocus)
        idControl.focus = false
    findViewListHide()
}

function getBorderColor() {
    if (!idControl.activeFocus)
        return "#E9E9E9"
    switch (SceneController.nBrandType) {
    case systemInfo.brand_LUSTREM: return "#a36b4f"
    case systemInfo.brand_ZOL: return "#05141f"
    case systemInfo.brand_PRAVENU: return "#002c5f"
    }
    return "#E9E9E9"
}

// The field keeps what the user typed; the search ignores case, blanks and
// separators, so a name is found as the list shows it.
function onTextChanged() {
    dltLog.hlog(systemInfo.iLOG_INFO, "onTextChanged : " + idControl.text)
    findmodelListview.visible = idControl.text !== ""
    SceneController.getVehicleModelSWList(idControl.text)
}

function onActiveFocusChanged() {
    dltLog.hlog(systemInfo.iLOG_INFO, "Active Focus changed : " + idControl.activeFocus)
    if (!idControl.activeFocus) {
        textFieldFocusDisable()
    } else if (idControl.text !== "") {
        findmodelListview.visible = true
        if (listview.visible === false) {
            findmodelListviewAera.border.width = 1
            listview.visible = true
        }
    }
}

function onKeyPressed(event) {
    if (!findmodelListview.visible)
        return
    if (event.key === Qt.Key_Up) {
        if (listview.currentIndex > 0)
            selectFindVehicleNameList(listview.currentIndex - 1)
        else if (listview.currentIndex === 0)
            listview.currentIndex = -1
    } else if (event.key === Qt.Key_Down) {
        if (listview.count - 1 > listview.currentIndex)
            selectFindVehicleNameList(listview.currentIndex + 1)
    }
}
