.pragma library

// Folder addresses of the folder dialogs and the folders the popups show.

// The local path of a folder-dialog address ("file:///home/me/My%20Maps"
// gives "/home/me/My Maps"); a text that is no "file:" address is already a
// path and comes back as it is, so a path is never cut short.
function localPath(address) {
    var text = address === undefined || address === null ? "" : String(address)
    var match = /^file:\/\/(localhost)?(\/.*)?$/i.exec(text)
    if (!match)
        return text
    var path = match[2] === undefined ? "/" : match[2]
    try {
        return decodeURIComponent(path)
    } catch (e) {
        return path
    }
}

// The address of a local folder for a folder dialog to open at.
function dialogFolder(path) {
    var text = String(path === undefined || path === null ? "" : path)
    if (text === "")
        return ""
    return "file://" + text.split("/").map(encodeURIComponent).join("/")
}
