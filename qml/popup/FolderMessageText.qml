import QtQuick 2.9
import QtQuick.Controls 2.2

// A wrapped line of a folder popup's message, 850 wide.
PopupText {
    width: 850
    wrapMode: Label.Wrap
}
