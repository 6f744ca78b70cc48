import QtQuick 2.9
import QtQuick.Controls 2.2
import "../system"

// A service page no control leads to, opened by a key sequence on the home
// scene: nine placeholder buttons that only answer the pointer with their
// colour, and a tenth that returns home. The labels are fixed and the
// layout is never mirrored.
Page {
    id: pageHiddenMenu

    // Laid out the same in every language, whatever the window mirrors.
    LayoutMirroring.enabled: false
    LayoutMirroring.childrenInherit: true

    signal start()

    FontInfo { id: fontInfo }
    ImageInfo { id: imageInfo }
    SizeInfo { id: sizeInfo }
    SystemInfo { id: systemInfo }
    FontLoader {
        id: fontLoader
        source: SceneController.nFontInfo
    }

    onStart: dltLog.hlog(systemInfo.iLOG_INFO, "Hidden Menu onStart: " + SceneController.nBeforeSceneID)

    Pane {
        id: paneBackGround
        width: parent ? parent.width : 0
        height: parent ? parent.height : 0

        Column {
            id: column
            anchors.fill: parent
            topPadding: 0
            spacing: 0

            property real ratioColumn1: 0.1
            property real ratioColumn2: 0.1
            property real ratioColumn3: 0.1
            property real ratioColumn4: 0.1
            property real ratioColumn5: 0.1
            property real ratioColumn6: 0.1
            property real ratioColumn7: 0.1
            property real ratioColumn8: 0.1
            property real ratioColumn9: 0.1
            property real ratioColumn10: 0.1
            property real ratioButtonWidth: 0.2
            property real ratioButtonHeight: 0.9
            property real ratioFontHeight: 0.4

            Repeater {
                model: [
                    { label: "Hidden Menu 1", ratio: column.ratioColumn1, offset: 0.2 },
                    { label: "Hidden Menu 2", ratio: column.ratioColumn2, offset: 0.2 },
                    { label: "Hidden Menu 3", ratio: column.ratioColumn3, offset: 0.2 },
                    { label: "Hidden Menu 4", ratio: column.ratioColumn4, offset: 0.2 },
                    { label: "Hidden Menu 5", ratio: column.ratioColumn5, offset: 0.2 },
                    { label: "Hidden Menu 6", ratio: column.ratioColumn6, offset: 0.2 },
                    { label: "Hidden Menu 7", ratio: column.ratioColumn7, offset: 0.2 },
                    { label: "Hidden Menu 8", ratio: column.ratioColumn8, offset: 0.2 },
                    { label: "Hidden Menu 9", ratio: column.ratioColumn9, offset: 0.2 },
                    { label: "확인", ratio: column.ratioColumn10, offset: 0.5 }
                ]
                Row {
                    objectName: "row" + (index + 1)
                    spacing: 0
                    width: column.width
                    height: column.height * modelData.ratio
                    leftPadding: (column.width - column.width * column.ratioButtonWidth) * modelData.offset
                    Button {
                        id: menuButton
                        objectName: "buttonHiddenMenu" + (index + 1)
                        width: parent.width * column.ratioButtonWidth
                        height: parent.height * column.ratioButtonHeight
                        anchors.verticalCenter: parent.verticalCenter
                        background: Rectangle {
                            objectName: "buttonBackground"
                            radius: 2
                            color: "gray"
                            anchors.fill: parent
                        }
                        Text {
                            anchors.fill: parent
                            color: "white"
                            font.bold: true
                            font.family: fontLoader.name
                            font.pixelSize: menuButton.height * column.ratioFontHeight
                            horizontalAlignment: Text.AlignHCenter
                            verticalAlignment: Text.AlignVCenter
                            text: modelData.label
                        }
                        MouseArea {
                            anchors.fill: parent
                            hoverEnabled: menuButton.enabled
                            onEntered: menuButton.background.color = "dimgray"
                            onExited: menuButton.background.color = "gray"
                            onPressed: menuButton.background.color = "gray"
                            onReleased: {
                                if (containsMouse === true)
                                    menuButton.background.color = "dimgray"
                            }
                            onClicked: {
                                if (index === 9)
                                    SceneController.sendCurrentViewMode(systemInfo.scene_HOME)
                            }
                        }
                    }
                }
            }
        }
    }
}
