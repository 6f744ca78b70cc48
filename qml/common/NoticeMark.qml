import QtQuick 2.15

// The mark of a notice (a question, an alert, an error, an information),
// placed in the room its texts and buttons leave: in the bottom corner of
// `frame` on the end side, below the lowest of the items in `above` (the
// texts) and beside the end of `beside` (the button row), as large as that
// room allows up to `largest`. Where the room is smaller than `smallest`
// the mark is left out, so it never lies under a text or a control.
// Mirrored it stands in the other corner, never flipped (its mark is a
// character).
Image {
    id: mark

    property Item frame: parent
    property var above: []
    property Item beside: null
    property real margin: 20
    property real largest: 190
    property real smallest: 72

    readonly property bool mirrored: SceneController.nLayoutMirroringEnabled

    // The lowest point of what `item` shows, in the frame: the bottom of its
    // lowest shown child, or its own. (Its children are read one by one:
    // reading childrenRect inside a binding makes Qt report a loop.) Its
    // place and the frame's size are read so that the binding follows them.
    function bottomOf(item) {
        if (!item || !item.visible || !frame)
            return 0
        var bottom = item.children.length > 0 ? 0 : item.height
        for (var i = 0; i < item.children.length; ++i) {
            var kid = item.children[i]
            if (kid.visible)
                bottom = Math.max(bottom, kid.y + kid.height)
        }
        return item.y, frame.height, item.mapToItem(frame, 0, bottom).y
    }
    // The room beside the row's shown buttons on the mark's side.
    function roomBeside(item) {
        if (!item || !item.visible || !frame)
            return largest
        var start = item.width
        var end = 0
        for (var i = 0; i < item.children.length; ++i) {
            var kid = item.children[i]
            if (!kid.visible)
                continue
            start = Math.min(start, kid.x)
            end = Math.max(end, kid.x + kid.width)
        }
        if (end <= start)
            return largest
        var left = (item.x, frame.width, item.mapToItem(frame, start, 0).x)
        var right = item.mapToItem(frame, end, 0).x
        return mirrored ? left - 2 * margin : frame.width - right - 2 * margin
    }

    readonly property real freeTop: {
        var top = 0
        for (var i = 0; i < above.length; ++i)
            top = Math.max(top, bottomOf(above[i]))
        return top
    }
    readonly property real room: frame ? Math.min(largest, frame.height - freeTop - 2 * margin, roomBeside(beside)) : 0

    width: Math.max(0, room)
    height: width
    x: frame ? (mirrored ? margin : frame.width - margin - width) : 0
    y: frame ? frame.height - margin - height : 0
    visible: room >= smallest && String(source) !== ""
    fillMode: Image.PreserveAspectFit
    sourceSize.width: 340
    mirror: false
}
