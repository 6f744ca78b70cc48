import QtQuick 2.9
import QtQuick.Controls 2.2
import QmlSceneController 1.0
import "../system"
import "../common"

// The end of a dealer run: every chosen model is downloaded. "Open Folder"
// opens the download folder (or its nearest parent that opens) and the
// popup stays; OK stops what may still run and ends the program.
NoticeFrame {
    id: page
    titleText: idString.LID_PC_83000_01
    backgroundSource: imageInfo.imgInfo

    FontInfo { id: fontInfo }
    ImageInfo { id: imageInfo }
    SizeInfo { id: sizeInfo }
    SystemInfo { id: systemInfo }
    DLTLog { id: dltLog }

    onStart: topIconStateModel(false)

    PopupText {
        width: parent.width
        height: 570
        verticalAlignment: Text.AlignVCenter
        font.family: fontName
        font.pixelSize: fontInfo.fontsizeRegular20
        text: idString.LID_PC_83000_02
    }

    buttons: [
        CommonButtonType2 {
            id: updatesavepathcancelbtn
            objectName: "updatesavepathcancelbtn"
            text: idString.LID_PC_83000_04
            onClicked: {
                if (SceneController.sendDownloadFolderOpen(SceneController.nStorageFolder) === false)
                    UpdateSceneController.sendOpenParentFolder(SceneController.nStorageFolder)
            }
        },
        CommonButtonType1 {
            id: updatesavepathConfirmbtn
            objectName: "updatesavepathConfirmbtn"
            text: idString.LID_PC_83000_03
            btn_width: 200
            btn_height: 50
            onClicked: {
                UpdateSceneController.onUpdatePageSceneState(systemInfo.scene_UPDATE_DOWNLOAD,
                                                             QmlSceneController.UMA_PortableFileCopyAbort)
                SceneController.sendFinishComplete()
            }
        }
    ]
}
