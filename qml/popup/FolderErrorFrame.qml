import QtQuick 2.9
import QtQuick.Controls 2.2
import "../system"
import "../common"

// The frame of the download-folder popups: the step notice frame with the
// error picture, which the popup may trade for another, and the folder
// path in the brand's own font where the popup asks for it.
//
// The popup holds no state of its own: the folder it shows is the scene
// controller's, and every way out is a scene change or closing the popup.
StepNoticeFrame {
    id: folderErrorFrame
    backgroundSource: imageInfo.imgError

    // The folder path is drawn in the brand's own regular font.
    property bool folderFont: false
    readonly property string folderFontName: qebFolderBandFont.name

    FontInfo { id: fontInfo }
    ImageInfo { id: imageInfo }
    SystemInfo { id: systemInfo }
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
}
