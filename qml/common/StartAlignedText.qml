import QtQuick 2.15

// A line of text that starts where reading starts: at its left edge, and in
// the mirrored (right-to-left) layout at its right edge. Only the alignment
// follows the layout; the text itself is never drawn mirrored. (A plain Text
// keeps its default alignment under a mirrored layout, so a left-to-right
// line would stay at the left of a mirrored row.)
Text {
    horizontalAlignment: Text.AlignLeft
    LayoutMirroring.enabled: SceneController.nLayoutMirroringEnabled
}
