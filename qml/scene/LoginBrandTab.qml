import QtQuick 2.15
import "../common"

// A brand tab of the brand selection with login: grey text on nothing
// while not selected, white on the brand's picture while selected or
// pressed, the brand's colour under the pointer. The page sets `selected`
// and handles `clicked`.
BrandTabButton {
    id: tab

    property string focusImage: ""
    property string pressImage: ""
    property color brandColor: "black"

    background: selected ? focusImage : ""
    textColor: selected ? fontInfo.whiteColor : fontInfo.homeTitleFontColor

    states: [
        State {
            name: "normal"
            PropertyChanges { target: tab; textColor: fontInfo.homeTitleFontColor; background: "" }
        },
        State {
            name: "selected"
            PropertyChanges { target: tab; textColor: fontInfo.whiteColor; background: tab.focusImage }
        },
        State {
            name: "pressed"
            PropertyChanges { target: tab; textColor: fontInfo.whiteColor; background: tab.pressImage }
        },
        State {
            name: "hovering"
            PropertyChanges { target: tab; textColor: tab.brandColor }
        }
    ]
}
