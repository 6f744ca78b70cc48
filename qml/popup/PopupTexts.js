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

// Whether `value` is something to show: not undefined or null, not a
// blank text, not a number that is none.
function present(value) {
    if (value === undefined || value === null)
        return false
    if (typeof value === "number")
        return isFinite(value)
    return String(value).trim().length > 0
}

// fill(), but the whole sentence or nothing: empty as soon as one of the
// values is missing, so a page without its data never shows "undefined",
// a gap or a figure without its number.
function fillAll(text, marker, values) {
    for (var i = 0; i < values.length; ++i) {
        if (!present(values[i]))
            return ""
    }
    return fill(text, marker, values)
}

// "label: value" (`separator` in place of ": " when given), or nothing
// without a value.
function labelled(label, value, separator) {
    return present(value) ? label + (separator === undefined ? ": " : separator) + value : ""
}

// What kept the answer away, for the popups that report a failed transfer:
// `fault` as SceneController.nTransferFault gives it (1 the server's
// certificate was refused, 2 the server answered wrongly); anything else
// is no network, said by `networkText`.
function transferFaultLine(texts, fault, networkText) {
    if (fault === 1)
        return texts.LID_PC_90002_01
    if (fault === 2)
        return texts.LID_PC_90002_02
    return networkText
}
