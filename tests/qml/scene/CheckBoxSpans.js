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
