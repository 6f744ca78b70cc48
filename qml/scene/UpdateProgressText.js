.pragma library

// The texts of the download page's progress lines, from the values the
// update controller publishes. A value that is not a number, or negative,
// reads as 0: the page never shows NaN, Infinity or a negative figure.

function finiteOrZero(value) {
    const number = Number(value)
    return isFinite(number) && number > 0 ? number : 0
}

// Arrow, caption, separator and value, in this order in both directions.
function line(mirrored, caption, value) {
    return (mirrored ? qsTr("◀ ") : qsTr("▶ ")) + caption + qsTr(": ") + value
}

// Below 1 MB/s (taken to one decimal) in whole kilobytes, else in megabytes
// with one decimal at most.
function speed(megabytesPerSecond, kbUnit, mbUnit) {
    const value = finiteOrZero(megabytesPerSecond)
    const rounded = Math.round(value * 10) / 10
    if (rounded < 1)
        return Math.round(value * 1000) + kbUnit
    return rounded + mbUnit
}

// "Calculating" until a time is known (or from 90 % on, 0 seconds); whole
// seconds below a minute, whole minutes below 30, then "More than 30 Mins".
function remaining(seconds, progress, texts) {
    const t = finiteOrZero(seconds)
    if (t <= 0 && finiteOrZero(progress) < 90)
        return texts.LID_PC_30000_09
    const minutes = t / 60
    if (minutes >= 30)
        return texts.LID_PC_30000_32
    if (minutes >= 1)
        return Math.round(minutes) + " " + texts.LID_PC_30000_07
    return Math.round(t) + " " + texts.LID_PC_30000_08
}

// A percentage for the bar: 0 to 100.
function percent(value) {
    return Math.min(100, finiteOrZero(value))
}
