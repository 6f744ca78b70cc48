.pragma library
.import QtQuick 2.15 as QtQuick

// Where a tick box (CustomCheckBoxText) draws its tick and its label, in
// `frame`'s coordinates: { tick: [left, right], label: [left, right],
// lines, middle } (middle: the label's vertical middle), or null when the
// box holds no tick picture or no label.
function tickAndLabel(box, frame) {
    var picture = null
    var label = null
    var search = function(item) {
        for (var i = 0; i < item.children.length; ++i) {
            var kid = item.children[i]
            if (kid.paintedWidth !== undefined && kid.fillMode !== undefined)
                picture = kid
            else if (kid.lineCount !== undefined && kid.text === box.text)
                label = kid
            search(kid)
        }
    }
    search(box)
    if (!picture || !label)
        return null
    var p = picture.mapToItem(frame, 0, 0).x
    var pLeft = picture.horizontalAlignment === QtQuick.Image.AlignRight ? p + picture.width - picture.paintedWidth : p
    var t = label.mapToItem(frame, 0, 0).x
    var tLeft = label.effectiveHorizontalAlignment === QtQuick.Text.AlignRight
            ? t + label.width - label.rightPadding - label.contentWidth : t + label.leftPadding
    return { tick: [pLeft, pLeft + picture.paintedWidth], label: [tLeft, tLeft + label.contentWidth],
             lines: label.lineCount, middle: label.mapToItem(frame, 0, 0).y + label.height / 2 }
}

// What differs between `rtl`, a box's spans mirrored, and the mirror image
// of `ltr`, its spans left to right, in a frame `width` wide (1 px allowed);
// empty when it stands where its mirror image would.
function mirrorFaults(ltr, rtl, width) {
    var faults = []
    var check = function(what, got, expected) {
        if (Math.abs(got - expected) > 1)
            faults.push(what + " at " + got + ", its mirror image at " + expected)
    }
    check("the tick's left edge", rtl.tick[0], width - ltr.tick[1])
    check("the label's left edge", rtl.label[0], width - ltr.label[1])
    check("the label's right edge", rtl.label[1], width - ltr.label[0])
    if (rtl.lines !== ltr.lines)
        faults.push("the label on " + rtl.lines + " lines, " + ltr.lines + " left to right")
    return faults.join("; ")
}

// Measures `o.box` in `o.frame` left to right, switches `o.probe` to the
// mirrored language `o.mirrored`, then checks with `test` (the TestCase)
// that the box stands where its mirror image would and that a click on its
// `o.part` ("tick" or "label") makes `o.changed()` true. Switches back to
// `o.back` at the end, whatever happens.
function checkMirrored(test, o) {
    test.waitForRendering(o.frame)
    var ltr = tickAndLabel(o.box, o.frame)
    test.verify(ltr, "tick and label")
    o.probe.setLanguage(o.mirrored)
    try {
        test.waitForRendering(o.frame)
        var rtl = tickAndLabel(o.box, o.frame)
        test.compare(mirrorFaults(ltr, rtl, o.frame.width), "")
        var span = rtl[o.part]
        test.mouseClick(o.frame, (span[0] + span[1]) / 2, rtl.middle)
        test.verify(o.changed(), "a click on the " + o.part + " changes the box")
    } finally {
        o.probe.setLanguage(o.back)
    }
}
