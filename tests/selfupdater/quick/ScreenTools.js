.pragma library
// Helpers of the screen tests: the item of a screen window by its object
// name, searched through the window's whole item tree.

function find(item, name) {
    if (!item)
        return null
    if (item.objectName === name)
        return item
    const children = item.children || []
    for (let i = 0; i < children.length; ++i) {
        const found = find(children[i], name)
        if (found)
            return found
    }
    return null
}

function child(window, name) {
    return find(window.contentItem.parent || window.contentItem, name)
}
