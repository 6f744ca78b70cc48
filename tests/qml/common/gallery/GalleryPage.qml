import QtQuick 2.15

// The frame of a gallery page: a title, the column heads and a column of
// rows. Each page declares the tables its controls reach through it.
Rectangle {
    id: page

    property string title
    default property alias rows: column.data

    width: 1300
    height: column.y + column.height + 20
    color: "#ffffff"

    Text {
        id: heading
        x: 20
        y: 12
        text: page.title + "    brand " + SceneController.nBrandType + "    " + SceneController.nCurrentLanguage
        font.pixelSize: 18
        font.bold: true
        color: "#222222"
    }
    Row {
        x: 220
        y: 44
        spacing: 10
        Repeater {
            model: ["normal", "pointer over", "pressed", "disabled"]
            Text { width: 250; text: modelData; font.pixelSize: 13; color: "#666666" }
        }
    }
    Column {
        id: column
        x: 20
        y: 70
        spacing: 8
    }
}
