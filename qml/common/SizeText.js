.pragma library

// The one reading of a size for the user: every page that shows a size in
// bytes asks here. A figure is written with the system locale's number
// format: whole units from one unit on, one decimal below one unit, each
// rounded half up. A value that is not a number, or negative, reads as 0.

const KB = 1024
const MB = 1048576

function bytesOrZero(value) {
    const number = Number(value)
    return isFinite(number) && number > 0 ? number : 0
}

// `bytes` in units of `unit` bytes, as a figure without its unit.
function figure(bytes, unit) {
    const units = bytesOrZero(bytes) / unit
    const shown = units >= 1 ? Math.round(units) : Math.round(units * 10) / 10
    return Number(shown).toLocaleString()
}

// "done / total (MB)", in KB while the total is below one MB: a package
// smaller than that never reads "0 / 0". Both figures share the unit.
// `compact` writes them without blanks, as "done/totalMB".
function capacity(doneBytes, totalBytes, compact) {
    const total = bytesOrZero(totalBytes)
    const small = total > 0 && total < MB
    const unit = small ? KB : MB
    const name = small ? "KB" : "MB"
    if (compact === true)
        return figure(doneBytes, unit) + "/" + figure(total, unit) + name
    return figure(doneBytes, unit) + " / " + figure(total, unit) + " (" + name + ")"
}

// A total in gigabytes of `gigabyte` bytes, from `gbText` with its "%d"
// ("%d GB"); below one gigabyte in MB, below one MB in KB, so that a small
// selection never reads "0 GB".
function total(bytes, gigabyte, gbText) {
    const size = bytesOrZero(bytes)
    if (size >= gigabyte || size === 0)
        return gbText.replace("%d", figure(size, gigabyte))
    if (size >= MB)
        return figure(size, MB) + " MB"
    return figure(size, KB) + " KB"
}
