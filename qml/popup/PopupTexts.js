.pragma library

// Puts `value` in place of the first `marker` ("%s", "%d") of `text`, taken
// literally: names from the server are shown as they are, whatever signs
// they hold. A text without the marker comes back unchanged.
function fillFirst(text, marker, value) {
    var source = String(text)
    var at = source.indexOf(marker)
    if (at < 0)
        return source
    return source.slice(0, at) + String(value === undefined || value === null ? "" : value)
            + source.slice(at + marker.length)
}
