import QtQuick 2.9
import TopIconStateModel 1.0
import "../system"
import "../common"

// A removable drive the update cannot use (its size or file system): the
// step band at the top, a title, a reason and an advice line, and one OK
// that, like the back icon, returns to the selected-vehicle page where
// another drive can be chosen. The popup checks nothing and keeps nothing.
StepBandNoticeFrame {
    id: removableStorageUnusable
    buttonsLeftPadding: (sizeInfo.w_ORVANDO_WIDTH - sizeInfo.w_BUTTON_WIDTH) / 2

    property string titleText: ""
    property string reasonText: ""
    property string adviceText: ""
    property string confirmText: ""
    property int adviceTopPadding: 40
    // The reason may be given its own width, margin, line pitch and a
    // smallest size it may shrink to (0 keeps it from shrinking).
    property int reasonWidth: sizeInfo.w_ORVANDO_WIDTH
    property int reasonLeftPadding: 0
    property real reasonLineHeight: 1.0
    property int reasonMinimumPixelSize: 0
    property real adviceLineHeight: 1.0

    FontInfo { id: fontInfo }
    ImageInfo { id: imageInfo }
    SizeInfo { id: sizeInfo }
    SystemInfo { id: systemInfo }

    function backToVehicle() {
        SceneController.sendCurrentViewMode(systemInfo.scene_VEHICLE_SELECT_INFO)
    }

    onStart: {
        TopIconStateModel.homeEnabled = true
        TopIconStateModel.backEnabled = true
        TopIconStateModel.settingsEnabled = true
        TopIconStateModel.bottomsEnabled = false
    }
    onBackClicked: backToVehicle()

    Text {
        objectName: "titleText"
        topPadding: 167
        width: sizeInfo.w_ORVANDO_WIDTH
        horizontalAlignment: Text.AlignHCenter
        color: fontInfo.settingTextColorTypeA
        font.family: fontName
        font.pixelSize: fontInfo.fontsizeRegular30
        text: removableStorageUnusable.titleText
    }
    // A reason narrower than the popup starts at its start edge (the
    // anchor follows the mirroring), its margin on that side.
    Text {
        objectName: "reasonText"
        readonly property bool mirrored: LayoutMirroring.enabled
        anchors.left: parent.left
        topPadding: 45
        leftPadding: mirrored ? 0 : removableStorageUnusable.reasonLeftPadding
        rightPadding: mirrored ? removableStorageUnusable.reasonLeftPadding : 0
        width: removableStorageUnusable.reasonWidth
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
        lineHeight: removableStorageUnusable.reasonLineHeight
        fontSizeMode: removableStorageUnusable.reasonMinimumPixelSize > 0 ? Text.Fit : Text.FixedSize
        minimumPixelSize: Math.max(1, removableStorageUnusable.reasonMinimumPixelSize)
        color: fontInfo.settingTextColorTypeA
        font.family: fontName
        font.pixelSize: fontInfo.fontsizeRegular20
        text: removableStorageUnusable.reasonText
    }
    Text {
        objectName: "adviceText"
        topPadding: removableStorageUnusable.adviceTopPadding
        width: sizeInfo.w_ORVANDO_WIDTH
        horizontalAlignment: Text.AlignHCenter
        lineHeight: removableStorageUnusable.adviceLineHeight
        color: fontInfo.settingTextColorTypeA
        font.family: fontName
        font.pixelSize: fontInfo.fontsizeRegular16
        text: removableStorageUnusable.adviceText
    }

    buttons: [
        CommonButtonType1 {
            id: button_yes
            objectName: "button_yes"
            width: sizeInfo.w_BUTTON_WIDTH
            height: sizeInfo.h_BUTTON_HEIGHT
            text: removableStorageUnusable.confirmText
            onClicked: removableStorageUnusable.backToVehicle()
        }
    ]
}
