.pragma library
// Small look-ups the control tests share.

// The file name at the end of a picture address.
function fileOf(url) {
    const text = String(url)
    return text.substring(text.lastIndexOf("/") + 1)
}

// The first child (depth first) for which `match` holds.
function findChild(item, match) {
    if (!item)
        return null
    const kids = item.children || []
    for (let i = 0; i < kids.length; ++i) {
        if (match(kids[i]))
            return kids[i]
        const found = findChild(kids[i], match)
        if (found)
            return found
    }
    return null
}

function isImage(item) {
    return item && item.hasOwnProperty("fillMode") && item.hasOwnProperty("sourceSize") && item.hasOwnProperty("mirror")
}

function isMouseArea(item) {
    return item && item.hasOwnProperty("hoverEnabled") && item.hasOwnProperty("containsMouse") && item.hasOwnProperty("pressAndHoldInterval")
}

function isText(item) {
    return item && item.hasOwnProperty("text") && item.hasOwnProperty("contentHeight") && item.hasOwnProperty("elide")
}
