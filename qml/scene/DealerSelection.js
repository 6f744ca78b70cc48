// The lists, ticks, totals and search of the dealer's multi-selection page.
// Imported without a library pragma, so the code sees the page's ids: the
// platform list mymodel (listview), the sixteen model lists
// modelListPlatFormN (one at a time in listview2), totalVehicleModelList,
// findModelList (findListView), idControl and the page root
// vehicleInfoListMultiSlectioin with its counters.
//
// A platform is a number 1 to 20 (1 is the "All" row); the drive list
// carries it as text. Several platforms share one group and one model list.

var groups = [
    { platform: 16, members: ["16", "13"], textId: "LID_PC_30000_23" },
    { platform: 15, members: ["15"], textId: "LID_PC_30000_25" },
    { platform: 14, members: ["14", "19", "20"], textId: "LID_PC_30000_24" },
    { platform: 12, members: ["12", "11", "9"], textId: "LID_PC_30000_21" },
    { platform: 10, members: ["10"], textId: "LID_PC_30000_22" },
    { platform: 8, members: ["8"], textId: "LID_PC_30000_20" },
    { platform: 7, members: ["7"], textId: "LID_PC_30000_19" },
    { platform: 6, members: ["6"], textId: "LID_PC_30000_18" },
    { platform: 5, members: ["5"], textId: "LID_PC_30000_17" },
    { platform: 4, members: ["4"], textId: "LID_PC_30000_16" },
    { platform: 3, members: ["3"], textId: "LID_PC_30000_15" },
    { platform: 2, members: ["2"], textId: "LID_PC_30000_14" }
]

// The display names of the platforms shown in the information area.
var platformNames = [
    [16, "LID_PC_30000_23"], [15, "LID_PC_30000_25"], [14, "LID_PC_30000_24"], [13, "LID_PC_30000_23"],
    [12, "LID_PC_30000_21"], [11, "LID_PC_30000_21"], [10, "LID_PC_30000_22"], [9, "LID_PC_30000_26"],
    [8, "LID_PC_30000_20"], [7, "LID_PC_30000_19"], [6, "LID_PC_30000_18"], [5, "LID_PC_30000_17"],
    [4, "LID_PC_30000_16"], [3, "LID_PC_30000_15"], [2, "LID_PC_30000_14"]
]

// The model list of a platform number (strictly a number); null for 1, 9,
// 11, 13 and anything else.
function modelListOf(platform) {
    var lists = [
        [20, modelListPlatForm20], [19, modelListPlatForm19], [18, modelListPlatForm18],
        [17, modelListPlatForm17], [16, modelListPlatForm16], [15, modelListPlatForm15],
        [14, modelListPlatForm14], [12, modelListPlatForm12], [10, modelListPlatForm10],
        [8, modelListPlatForm8], [7, modelListPlatForm7], [6, modelListPlatForm6],
        [5, modelListPlatForm5], [4, modelListPlatForm4], [3, modelListPlatForm3], [2, modelListPlatForm2]
    ]
    for (var i = 0; i < lists.length; ++i) {
        if (platform === lists[i][0])
            return lists[i][1]
    }
    return null
}

function groupOf(platform) {
    for (var i = 0; i < groups.length; ++i) {
        if (groups[i].platform === platform)
            return groups[i]
    }
    return null
}

function isPlatForm(elemnt, name) {
    for (var i = 0; i < elemnt.length; ++i) {
        if (elemnt[i].platformName === name)
            return false
    }
    return true
}

function getSelectedPlatFormList(driveList) {
    var present = {}
    for (var i = 0; i < driveList.length; ++i) {
        var code = driveList[i].platform
        for (var n = 20; n >= 2; --n) {
            if (code === String(n))
                present[n] = true
        }
    }
    var result = []
    for (var k = 20; k >= 2; --k) {
        if (present[k] !== true)
            continue
        for (var g = 0; g < groups.length; ++g) {
            if (groups[g].members.indexOf(String(k)) < 0)
                continue
            var name = idString[groups[g].textId]
            if (isPlatForm(result, name))
                result.push({ platform: groups[g].platform, platformName: name })
        }
    }
    result.sort(function (a, b) { return b.platform - a.platform })
    return result
}

function getPlatformName(selectPlatForm) {
    for (var i = 0; i < platformNames.length; ++i) {
        if (selectPlatForm === platformNames[i][0])
            return idString[platformNames[i][1]]
    }
    return undefined
}

function setVehiclePlatform(list) {
    mymodel.append({ name: idString.LID_PC_81000_11, platform: 1, selected: false })
    for (var i = 0; i < list.length; ++i)
        mymodel.append({ name: list[i].platformName, platform: list[i].platform, selected: false })
}

function onDealerDriveNameAllList(driveNameAllList) {
    totalVehicleModelList.clear()
    for (var i = 0; i < driveNameAllList.length; ++i) {
        var d = driveNameAllList[i]
        totalVehicleModelList.append({ name: d.currentDeviceName, platform: d.platform, totalSize: Number(d.totalSize),
                                       mapImageName: d.mapImageName, storageType: d.storageType, selected: true })
    }
}

function setVehiclePlatFormModelLists(platform, init) {
    var group = groupOf(platform)
    if (group === null)
        return
    var list = modelListOf(group.platform)
    for (var i = 0; i < totalVehicleModelList.count; ++i) {
        var m = totalVehicleModelList.get(i)
        if (group.members.indexOf(m.platform) < 0)
            continue
        var row = { name: m.name, platform: group.platform, totalSize: m.totalSize, mapImageName: m.mapImageName,
                    storageType: m.storageType, selected: false }
        if (init === true) {
            init = false
            list.append({ name: idString.LID_PC_81000_11, platform: group.platform, totalSize: m.totalSize,
                          mapImageName: m.mapImageName, storageType: m.storageType, selected: false })
        }
        list.append(row)
    }
}

function getVehiclePlatFormModelList(searchPlatform) {
    var list = modelListOf(searchPlatform)
    if (list !== null)
        listview2.model = list
    listview2.currentIndex = 1
}

// ---- ticks and totals -------------------------------------------------------------

function setAllCount(count) { vehicleInfoListMultiSlectioin.downloadModelCount = count }
function setAllTotalSize(size) { vehicleInfoListMultiSlectioin.downloadNeedSize = size }
function getAllCount() { return vehicleInfoListMultiSlectioin.downloadModelCount }
function getAllTotalSize() { return vehicleInfoListMultiSlectioin.downloadNeedSize }

function setCheckBoxPlatFormStatusChanged() {
    for (var i = 1; i < mymodel.count; ++i) {
        if (mymodel.get(i).selected === false) {
            mymodel.setProperty(0, "selected", false)
            return
        }
    }
    if (mymodel.count > 0)
        mymodel.setProperty(0, "selected", true)
}

// Sets every row of a model list alike and returns what it changed:
// {checked: number and size of the rows that were ticked, unchecked: the same
// of those that were not}.
function setAllRows(model, select) {
    var was = { checkedCount: 0, checkedSize: 0, uncheckedCount: 0, uncheckedSize: 0 }
    for (var i = 0; i < model.count; ++i) {
        var row = model.get(i)
        if (i >= 1) {
            if (row.selected === true) {
                was.checkedCount += 1
                was.checkedSize += row.totalSize
            } else {
                was.uncheckedCount += 1
                was.uncheckedSize += row.totalSize
            }
        }
        model.setProperty(i, "selected", select)
    }
    return was
}

function adjustTotals(was, select) {
    if (select === true) {
        setAllCount(getAllCount() + was.uncheckedCount)
        setAllTotalSize(getAllTotalSize() + was.uncheckedSize)
    } else {
        setAllCount(getAllCount() - was.checkedCount)
        setAllTotalSize(getAllTotalSize() - was.checkedSize)
    }
}

function selectedCheckboxPlatForm(model, selected) {
    adjustTotals(setAllRows(model, selected), selected)
    setCheckBoxPlatFormStatusChanged()
}

function selectedPlatForm(model, select) {
    var result = { count: 0, total: 0 }
    if (model.count > 0)
        model.setProperty(0, "selected", select)
    for (var i = 1; i < model.count; ++i) {
        if (select === true) {
            result.count += 1
            result.total += model.get(i).totalSize
        }
        model.setProperty(i, "selected", select)
    }
    return result
}

function selectedCheckboxPlatFormAll(select) {
    var total = 0
    var count = 0
    for (var i = 0; i < mymodel.count; ++i) {
        var p = mymodel.get(i).platform
        var list = modelListOf(p)
        if (list !== null) {
            mymodel.setProperty(i, "selected", select)
            var r = selectedPlatForm(list, select)
            total += r.total
            count += r.count
        } else if (p === 1) {
            mymodel.setProperty(i, "selected", select)
        }
    }
    setAllCount(count)
    setAllTotalSize(total)
}

function setCheckBoxVehiclePlatFormModelList(searchPlatform, selected) {
    if (searchPlatform === 1) {
        selectedCheckboxPlatFormAll(selected)
        return
    }
    var list = modelListOf(searchPlatform)
    if (list !== null)
        selectedCheckboxPlatForm(list, selected)
}

function setCheckBoxModelStatusChanged(model) {
    var all = true
    var any = false
    for (var i = 1; i < model.count; ++i) {
        if (model.get(i).selected === false)
            all = false
        if (model.get(i).selected === true)
            any = true
    }
    model.setProperty(0, "selected", all)
    var p = model.get(0).platform
    for (var j = 0; j < mymodel.count; ++j) {
        if (mymodel.get(j).platform === p)
            mymodel.setProperty(j, "selected", any)
    }
    setCheckBoxPlatFormStatusChanged()
}

function toggleSelectModel(model, currnetModelIndex, checked, devicename, totalSize) {
    var select = checked === false
    model.setProperty(currnetModelIndex, "selected", select)
    var size = model.get(currnetModelIndex).totalSize
    if (select === true) {
        setAllCount(getAllCount() + 1)
        setAllTotalSize(getAllTotalSize() + size)
    } else {
        setAllCount(getAllCount() - 1)
        setAllTotalSize(getAllTotalSize() - size)
    }
    setCheckBoxModelStatusChanged(model)
}

function toggleSelectModelAll(model, platform, currnetModelIndex, checked, devicename, totalSize) {
    var select = checked === false
    var was = setAllRows(model, select)
    for (var i = 0; i < mymodel.count; ++i) {
        if (mymodel.get(i).platform === platform)
            mymodel.setProperty(i, "selected", select)
    }
    adjustTotals(was, select)
    setCheckBoxPlatFormStatusChanged()
}

// The count and size of the ticked models, from the ticks themselves.
function recountTicks() {
    var count = 0
    var size = 0
    for (var i = 0; i < mymodel.count; ++i) {
        var list = modelListOf(mymodel.get(i).platform)
        if (list === null)
            continue
        for (var j = 1; j < list.count; ++j) {
            if (list.get(j).selected === true) {
                count += 1
                size += list.get(j).totalSize
            }
        }
    }
    setAllCount(count)
    setAllTotalSize(size)
}

function selectedModelExtraction(model, list) {
    for (var i = 1; i < model.count; ++i) {
        var row = model.get(i)
        if (row.selected === true)
            list.push({ name: row.name, totalSize: row.totalSize })
    }
}

function getSelectDriveNameList() {
    var list = []
    for (var i = 0; i < mymodel.count; ++i) {
        if (mymodel.get(i).selected === false)
            continue
        var models = modelListOf(mymodel.get(i).platform)
        if (models !== null)
            selectedModelExtraction(models, list)
    }
    return list
}

// ---- search ------------------------------------------------------------------------

function findModelListShowHide(bshow) {
    findmodelListviewAera.border.width = bshow === true ? 1 : 0
    findListView.visible = bshow === true
}

function setSearchModelList(model, searchName, list) {
    for (var i = 1; i < model.count; ++i) {
        var row = model.get(i)
        if (row.name.substring(0, searchName.length) === searchName)
            list.push({ name: row.name, platform: row.platform })
    }
}

function getSearchModelList(searchName) {
    findModelList.clear()
    var hits = []
    if (searchName === "") {
        if (findListView.visible === true)
            findModelListShowHide(false)
        return
    }
    if (findListView.visible === false)
        findModelListShowHide(true)
    for (var i = 0; i < mymodel.count; ++i) {
        var list = modelListOf(mymodel.get(i).platform)
        if (list !== null)
            setSearchModelList(list, searchName, hits)
    }
    if (hits.length <= 0) {
        findModelList.append({ name: idString.LID_PC_81000_08 })
        return
    }
    for (var j = 0; j < hits.length; ++j)
        findModelList.append({ name: hits[j].name, platform: hits[j].platform })
}

function selectFindVehicleCurrnetIndex(platformIndex, model, modelName) {
    for (var j = 1; j < model.count; ++j) {
        if (model.get(j).name !== modelName)
            continue
        if (listview.currentIndex !== platformIndex) {
            listview.currentIndex = platformIndex
            listview2.model = model
        }
        listview2.currentIndex = j
        return
    }
}

function selectFindVehicleName(platform, modelName) {
    var list = modelListOf(platform)
    if (list === null)
        return
    for (var i = 0; i < mymodel.count; ++i) {
        if (mymodel.get(i).platform === platform) {
            selectFindVehicleCurrnetIndex(i, list, modelName)
            return
        }
    }
}
