.pragma library

// Puts `values` in place of the first markers ("%s", "%d") of `text`, in
// order, each taken literally: names from the server are shown as they
// are, whatever signs they hold, and a marker inside a name is not filled
// again. Markers beyond the values stay; a text without one comes back
// unchanged.
function fill(text, marker, values) {
    var parts = String(text).split(marker)
    var out = parts[0]
    for (var i = 1; i < parts.length; ++i) {
        var value = i - 1 < values.length ? values[i - 1] : undefined
        out += (value === undefined ? marker : String(value === null ? "" : value)) + parts[i]
    }
    return out
}

function fillFirst(text, marker, value) {
    return fill(text, marker, [value])
}
