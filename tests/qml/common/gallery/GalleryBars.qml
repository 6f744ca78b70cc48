import QtQuick 2.15
import "qrc:/qml/system"
import "qrc:/qml/common"

// Top-bar icons and bars, titles, text buttons and links, tabs, bodies
// and the notice bar.
GalleryPage {
    id: gallery
    title: "Bars, titles and text buttons"

    SystemInfo { id: systemInfo }
    DLTLog { id: dltLog }
    SizeInfo { id: sizeInfo }
    ImageInfo { id: imageInfo }
    FontInfo { id: fontInfo }
    FontLoader { id: qebFont; source: SceneController.nFontInfo }
    Item { id: header; height: 60 }
    QtObject { id: window; function showMinimized() {} }
    QtObject { id: stackView; property int depth: 1; function get(i) { return null } function clear() {} }

    function iconPress(item) { item.source = item.pressPicture }
    function switchOff(item) { item.isEnabled = false }

    GalleryRow { title: "CustomTopHomeButton"; cellHeight: 60; press: gallery.iconPress; disable: gallery.switchOff
        control: Component { CustomTopHomeButton { imgWidth: 26; imgHeight: 60 } }
    }
    GalleryRow { title: "CustomTopBackButton"; cellHeight: 60; press: gallery.iconPress; disable: gallery.switchOff
        control: Component { CustomTopBackButton { imgWidth: 26; imgHeight: 60 } }
    }
    GalleryRow { title: "CustomTopSettingButton"; cellHeight: 60; press: gallery.iconPress; disable: gallery.switchOff
        control: Component { CustomTopSettingButton { imgWidth: 26; imgHeight: 60 } }
    }
    GalleryRow { title: "CustomTopHelpButton"; cellHeight: 60; press: gallery.iconPress; disable: null
        control: Component { CustomTopHelpButton { imgWidth: 26; imgHeight: 60; source: imageInfo.imgIconHelpNormal } }
    }
    GalleryRow { title: "CustomTopHideButton"; cellHeight: 60; press: gallery.iconPress; disable: null
        control: Component { CustomTopHideButton { imgWidth: 20; imgHeight: 60; source: imageInfo.imgIconMiniNormal } }
    }
    GalleryRow { title: "CustomTopCloseButton"; cellHeight: 60; press: gallery.iconPress; disable: null
        control: Component { CustomTopCloseButton { imgWidth: 20; imgHeight: 60; source: imageInfo.imgIconCloseNormal } }
    }

    Row {
        spacing: 10
        Text { width: 190; height: 60; text: "CustomTopType / CustomTopTypeLogin (on the header colour)"; font.pixelSize: 13; wrapMode: Text.WordWrap; verticalAlignment: Text.AlignVCenter }
        Rectangle { width: 320; height: 60; color: fontInfo.topBGColor; CustomTopType { homeEnabled: true; backEnabled: false; settingsEnabled: true } }
        Rectangle { width: 340; height: 60; color: fontInfo.topBGColor; CustomTopTypeLogin {} }
    }

    GalleryRow { title: "CommonTitle (750 wide, scaled to a third)"; cellHeight: 26
                 control: Component { CommonTitle { width: 750; height: 60; scale: 0.32; transformOrigin: Item.TopLeft; text: "Notice"; bgcolor: fontInfo.popupTitleBGColor; textcolor: fontInfo.homeTitleBGColor } }
                 press: function (item) {}; disable: null }
    GalleryRow { title: "CommonButtonType2"; press: function (item) {}
        control: Component { CommonButtonType2 { text: "Cancel" } }
    }
    GalleryRow { title: "CommonButtonType2 (150 x 40)"; press: function (item) {}
        control: Component { CommonButtonType2 { text: "Change"; btn_width: 150; btn_height: 40 } }
    }
    GalleryRow { title: "CustomWeblinkText"; cellHeight: 30; press: function (item) {}; disable: null
        control: Component { CustomWeblinkText { text: "Forgot Email/Password"; width: contentWidth; height: contentHeight } }
    }
    GalleryRow { title: "CustomIconArrowText"; cellHeight: 30; hoverable: false
        control: Component { CustomIconArrowText { text: "Open source licences"; arrowTextWidth: 240; arrowTextHeight: 20 } }
    }
    GalleryRow {
        title: "BrandTabButton (page states)"; cellHeight: 94
        control: Component {
            BrandTabButton {
                id: tab
                text: "ZOL"
                textColor: fontInfo.homeTitleFontColor
                states: [
                    State { name: "hovering"; PropertyChanges { target: tabBg; color: "#eef0f2" } },
                    State { name: "pressed"; PropertyChanges { target: tabBg; color: "#dfe2e6" } },
                    State { name: "selected"; PropertyChanges { target: tabBg; color: fontInfo.zolTextColor } PropertyChanges { target: tab; textColor: fontInfo.whiteColor } }
                ]
                Rectangle { id: tabBg; anchors.fill: parent; z: -1; color: "#ffffff"; border.color: "#dfdfdf" }
            }
        }
        press: function (item) { item.state = "pressed" }
        disable: function (item) { item.selected = true }
    }
    GalleryRow { title: "CommonBodyType1 (scaled to half)"; cellHeight: 100; hoverable: false; disable: null
                 control: Component { CommonBodyType1 { width: 300; height: 190; scale: 0.5; transformOrigin: Item.TopLeft; text: "Completed" } } }
    GalleryRow { title: "NoticeMoreButton"; cellHeight: 40; press: function (item) {}
        control: Component { NoticeMoreButton { width: 51; height: 40; text: "" } }
    }

    Row {
        spacing: 10
        Text { width: 190; height: 40; text: "NoticeBar (with the current notices, scaled)"; font.pixelSize: 13; wrapMode: Text.WordWrap; verticalAlignment: Text.AlignVCenter }
        Item { width: 1040; height: 40; NoticeBar { width: 900; height: 40; scale: 1040 / 900 > 1 ? 1 : 1 } }
    }
}
