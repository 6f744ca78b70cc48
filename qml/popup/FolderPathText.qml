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
    text: fitted.elidedText

    TextMetrics {
        id: fitted
        font: folderPathText.font
        text: folderPathText.folder
        elide: Qt.ElideMiddle
        // Breaking anywhere loses up to a character's width a line; that
        // much is kept in hand on each line.
        elideWidth: Math.max(0, folderPathText.lines * (folderPathText.width - folderPathText.leftPadding
                                                      - folderPathText.rightPadding - (folderPathText.lines > 1 ? 24 : 0)))
    }
}
