import QtQuick 2.9

// A folder path as the folder popups show it: broken anywhere over up to
// `lines` lines, and a path too long for them shortened in the middle, so
// that both its start (the drive) and its end (the folder itself) stay
// visible and no other folder seems meant.
PopupText {
    id: folderPathText
    property string folder: ""
    property int lines: 1

    wrapMode: lines > 1 ? Text.WrapAnywhere : Text.NoWrap
    maximumLineCount: lines
    elide: lines > 1 ? Text.ElideNone : Text.ElideMiddle
    // A few pixels per line are kept for the breaks between characters.
    text: lines > 1 ? fitted.elidedText : folder

    TextMetrics {
        id: fitted
        font: folderPathText.font
        text: folderPathText.folder
        elide: Qt.ElideMiddle
        elideWidth: Math.max(0, folderPathText.lines * (folderPathText.width - folderPathText.leftPadding - folderPathText.rightPadding - 24))
    }
}
