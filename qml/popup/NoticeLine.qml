import QtQuick 2.9

// A line of a one-button notice: as wide as the popup, broken anywhere,
// with a generous line pitch.
PopupText {
    width: 900
    wrapMode: Text.WrapAnywhere
    lineHeight: 1.8
}
