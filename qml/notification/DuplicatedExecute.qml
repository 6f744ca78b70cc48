import QtQuick 2.15

// Shown at start instead of the main window while another instance runs.
// A small frameless panel that can be dragged; OK ends this program.
StartNoticeWindow {
    width: 520
    heading: idString.LID_PC_60000_03
    message.text: idString.LID_PC_60000_04
}
