import QtQuick 2.15
import QtQuick.Layouts 1.15
import "../system"

// The link line of a login popup: the label drawn as a link; a click
// anywhere on the 900-pixel line asks for the customer-service page.
LoginPopupLine {
    id: link

    property string label: ""

    SystemInfo { id: systemInfo }

    Layout.topMargin: 25
    text: "<a href='#'>" + label + "</a>"

    MouseArea {
        objectName: "linkArea"
        anchors.fill: parent
        cursorShape: Qt.PointingHandCursor
        onClicked: SceneController.sendOpenUrlRequest(systemInfo.siteCustomerCenter)
    }
}
