import QtQuick 2.9
import QtQuick.Controls 2.2
import QtQuick.Layouts 1.3
import TopIconStateModel 1.0
import "../system"
import "../common"

// The frame of the download-folder popups: the error or information
// picture in the lower right corner, a head (the update step band, or a
// title bar when `titleText` is set), a column of texts and a button row,
// the picture and the row following the Arabic layout. The popup gives its
// texts (the default content), its buttons and where the row stands.
//
// The popup holds no state of its own: the folder it shows is the scene
// controller's, and every way out is a scene change or closing the popup.
Page {
    id: folderErrorFrame
    width: sizeInfo.w_ORVANDO_WIDTH
    height: sizeInfo.h_ORVANDO_POPUP_TYPE1_HEIGHT

    signal start()
    signal backClicked()

    // "" puts the update step band at the head, a text a title bar.
    property string titleText: ""
    property url backgroundSource: imageInfo.imgError
    property int bodyWidth: sizeInfo.w_ORVANDO_WIDTH
    property int bodyHeight: 520
    property int textsTopPadding: 0
    property int textsLeftPadding: 0
    property int textsRightPadding: 0
    property int textsSpacing: 0
    // The row stands right under the body (at its height) instead of 62
    // pixels above the bottom edge.
    property bool buttonsUnderBody: false
    // The folder path is drawn in the brand's own regular font.
    property bool folderFont: false
    readonly property string fontName: qebFont.name
    readonly property string folderFontName: qebFolderBandFont.name
    readonly property int bodyColumnHeight: body_column.height

    default property alias texts: textColumn.data
    property alias buttons: bottom_row.data

    FontInfo { id: fontInfo }
    ImageInfo { id: imageInfo }
    SizeInfo { id: sizeInfo }
    SystemInfo { id: systemInfo }
    FontLoader { id: qebFont; source: SceneController.nFontInfo }
    FontLoader { id: qebFolderBandFont; source: folderErrorFrame.folderFont ? folderErrorFrame.getBrandFont() : "" }

    // The font of the current brand for folder paths (Lustrem's for no or
    // an unknown brand).
    function getBrandFont() {
        dltLog.hlog(systemInfo.iLOG_INFO, "getBrandFont => " + SceneController.nBrandType)
        if (SceneController.nBrandType === systemInfo.brand_LUSTREM)
            return fontInfo.fLustremFont
        if (SceneController.nBrandType === systemInfo.brand_ZOL)
            return fontInfo.fZolFontRegular
        if (SceneController.nBrandType === systemInfo.brand_PRAVENU)
            return fontInfo.fPravenuFontRegular
        return fontInfo.fLustremFont
    }

    // Back to the page whose folder check failed: the selected-vehicle page
    // when it recorded itself last, the save path page otherwise.
    function sendToPreviewScreen() {
        var record = UpdateSceneController.getMapFolderError()
        if (record.length > 0 && record[0].page === systemInfo.scene_VEHICLE_SELECT_INFO)
            SceneController.sendCurrentViewMode(systemInfo.scene_VEHICLE_SELECT_INFO)
        else
            SceneController.sendCurrentViewMode(systemInfo.scene_UPDATE_SAVE_PATH)
    }

    // The top bar of a popup: home and back always react, the settings icon
    // as given, and the footer is hidden.
    function setTopBar(settings) {
        TopIconStateModel.homeEnabled = true
        TopIconStateModel.backEnabled = true
        TopIconStateModel.settingsEnabled = settings
        TopIconStateModel.bottomsEnabled = false
    }

    Pane {
        id: pane
        topPadding: 0
        leftPadding: 0
        rightPadding: 0
        bottomPadding: 0
        anchors.topMargin: 0
        anchors.leftMargin: 0
        anchors.rightMargin: 0
        width: parent.width

        Item {
            width: sizeInfo.w_ORVANDO_WIDTH
            height: sizeInfo.h_ORVANDO_POPUP_TYPE1_HEIGHT

            Image {
                id: backgroundImage
                objectName: "backgroundImage"
                source: folderErrorFrame.backgroundSource
                fillMode: Image.PreserveAspectFit
                anchors.bottom: parent.bottom
                anchors.right: parent.right
                LayoutMirroring.enabled: SceneController.nLayoutMirroringEnabled
            }

            Column {
                id: body_column
                width: folderErrorFrame.bodyWidth
                height: folderErrorFrame.bodyHeight
                anchors.horizontalCenter: parent.horizontalCenter

                Image {
                    id: update_step
                    objectName: "update_step"
                    visible: folderErrorFrame.titleText === ""
                    width: parent.width
                    height: 56
                    horizontalAlignment: Image.AlignHCenter
                    verticalAlignment: Image.AlignVCenter
                    source: imageInfo.imgUpdateStep
                }
                // A bar across the top, as on the other popups: a title as
                // large as the popup would cover its texts and picture.
                CommonTitle {
                    id: common_title
                    objectName: "common_title"
                    visible: folderErrorFrame.titleText !== ""
                    width: folderErrorFrame.width
                    height: folderErrorFrame.height / 10
                    anchors.horizontalCenter: parent.horizontalCenter
                    bgcolor: fontInfo.popupTitleBGColor
                    textcolor: fontInfo.homeTitleBGColor
                    text: folderErrorFrame.titleText
                }
                Column {
                    id: textColumn
                    topPadding: folderErrorFrame.textsTopPadding
                    leftPadding: folderErrorFrame.textsLeftPadding
                    rightPadding: folderErrorFrame.textsRightPadding
                    spacing: folderErrorFrame.textsSpacing
                    height: sizeInfo.h_ORVANDO_POPUP_TYPE1_BUTTON_X
                }
            }

            Row {
                id: bottom_row
                objectName: "bottom_row"
                spacing: 10
                anchors.horizontalCenter: parent.horizontalCenter
                anchors.bottom: folderErrorFrame.buttonsUnderBody ? undefined : parent.bottom
                bottomPadding: folderErrorFrame.buttonsUnderBody ? 0 : sizeInfo.h_ORVANDO_POPUP_BUTTON_BOTTOM_MARGINE
                topPadding: folderErrorFrame.buttonsUnderBody ? body_column.height : 0
                LayoutMirroring.enabled: SceneController.nLayoutMirroringEnabled
            }
        }
    }
    Component.onCompleted: {
    }
}
