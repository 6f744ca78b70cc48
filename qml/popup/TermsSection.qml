import QtQuick 2.9
import "../system"
import "../common"

// One document of the terms pages: its heading, the document itself and,
// while `answerable`, an Accept/Decline pair. The page decides what the
// boxes start with; a click ticks one box, clears the other, marks the
// section answered and reports `answered()`.
Column {
    id: section
    spacing: 7

    property alias heading: arrow.text
    property int headingTextWidth: 680
    property int headingHeight: 20
    property int headingWidth: headingTextWidth
    property string documentUrl: ""
    property string documentName: ""
    // The document's height with the answers below it and without them.
    property int answeringHeight: 80
    property int readingHeight: 105
    // The smaller popups' document frame, and the layout of the pages that
    // centre the document and its answers in their width.
    property bool small: true
    property bool centred: false
    property bool answerable: true
    property string rowName: ""
    property int rowHeight: 22
    property int rowSpacing: 100
    property string useName: ""
    property string unUseName: ""
    // A box's width; 0 is its label's.
    property int boxWidth: 0
    property bool boxMirroring: false
    property bool useChecked: false
    property bool unUseChecked: false
    // The agreement the controller holds, for the click log.
    property bool agreed: false
    property alias isSelected: answerRow.isSelected
    readonly property alias use: useBox
    readonly property alias unUse: unUseBox
    readonly property alias row: answerRow

    signal answered()

    function answer(accepted) {
        dltLog.hlog(systemInfo.iLOG_INFO, (accepted ? useBox : unUseBox).objectName + " click => " + agreed)
        answerRow.isSelected = true
        useBox.isCheck = accepted
        unUseBox.isCheck = !accepted
        answered()
    }

    SystemInfo { id: systemInfo }

    Component {
        id: smallView
        HtmlViewSmall {
            objectName: section.documentName
            sWidth: 680
            sHeight: answerRow.visible ? section.answeringHeight : section.readingHeight
            htmlUrl: section.documentUrl
        }
    }
    Component {
        id: largeView
        HtmlView {
            objectName: section.documentName
            sWidth: 680
            sHeight: answerRow.visible ? section.answeringHeight : section.readingHeight
            htmlUrl: section.documentUrl
        }
    }

    CustomIconArrowText {
        id: arrow
        arrowTextWidth: section.headingTextWidth
        arrowTextHeight: section.headingHeight
        width: section.headingWidth
        anchors.left: documentView.left
    }
    Loader {
        id: documentView
        sourceComponent: section.small ? smallView : largeView
        anchors.horizontalCenter: section.centred ? parent.horizontalCenter : undefined
    }
    Row {
        id: answerRow
        objectName: section.rowName
        property bool isSelected: false
        spacing: section.centred ? 0 : section.rowSpacing
        height: section.rowHeight
        visible: section.answerable
        width: section.centred ? documentView.width : implicitWidth
        anchors.horizontalCenter: section.centred ? documentView.horizontalCenter : undefined
        CustomRadioText {
            id: useBox
            objectName: section.useName
            text: idString.LID_PC_50400_06
            enabled: true
            isCheck: section.useChecked
            checkTextWidth: 275
            checkTextHeight: 20
            width: section.boxWidth > 0 ? section.boxWidth : contentWidth
            LayoutMirroring.enabled: section.boxMirroring
            onClicked: section.answer(true)
        }
        CustomRadioText {
            id: unUseBox
            objectName: section.unUseName
            text: idString.LID_PC_50400_07
            enabled: true
            isCheck: section.unUseChecked
            checkTextWidth: 275
            checkTextHeight: 20
            width: section.boxWidth > 0 ? section.boxWidth : contentWidth
            LayoutMirroring.enabled: section.boxMirroring
            onClicked: section.answer(false)
        }
    }
}
