.pragma library

// The file address of a local folder, for a folder dialog to start in:
// every part of the path percent-encoded, so that a "#", "?" or "%" in a
// folder name stays part of the path.
function of(path) {
    const text = String(path).replace(/\\/g, "/")
    if (text === "")
        return ""
    const parts = text.split("/").map(function(part) { return encodeURIComponent(part) })
    return "file://" + (text.charAt(0) === "/" ? "" : "/") + parts.join("/")
}
