import QtQuick 2.15
import QtQuick.Controls 2.15
import QtQuick.Layouts 1.15
import TopIconStateModel 1.0
import "../system"
import "../common"

// The first page outside Korea: the three brands as large logo buttons.
// A click hands the brand to the scene controller; the login logic goes
// on from there (a guest login, the automatic login or the login page).
Page {
    id: page
    width: sizeInfo.w_ORVANDO_WIDTH
    height: sizeInfo.h_ORVANDO_POPUP_TYPE1_HEIGHT

    signal start()

    FontInfo { id: fontInfo }
    ImageInfo { id: imageInfo }
    SizeInfo { id: sizeInfo }
    FontLoader { id: qebFont; source: SceneController.nFontInfo }

    function __choose(logText, brand) {
        dltLog.hlog(systemInfo.iLOG_INFO, logText)
        SceneController.selectBrand(brand)
    }

    onStart: {
        TopIconStateModel.homeEnabled = false
        TopIconStateModel.backEnabled = false
        TopIconStateModel.settingsEnabled = true
        TopIconStateModel.bottomsEnabled = true
    }

    Pane {
        id: pane
        width: parent ? parent.width : 0
        topPadding: 0
        leftPadding: 0
        bottomPadding: 0

        Item {
            width: sizeInfo.w_ORVANDO_WIDTH
            height: sizeInfo.h_ORVANDO_POPUP_TYPE1_HEIGHT

            ColumnLayout {
                spacing: 10
                anchors.horizontalCenter: parent.horizontalCenter
                anchors.top: parent.top

                Rectangle {
                    id: rect_lustrem_btn
                    Layout.preferredWidth: sizeInfo.w_HOME_BRAND_BUTTON_WIDTH
                    Layout.preferredHeight: sizeInfo.h_HOME_BRAND_BUTTON_HEIGHT
                    Layout.topMargin: 100
                    Layout.alignment: Qt.AlignHCenter
                    HomeBrandButton {
                        id: homeBrand_lustrem_btn
                        objectName: "homeBrand_lustrem_btn"
                        source: imageInfo.imgBtnBrandLustremNormal
                        text: ""
                        onClicked: __choose("lustrem_brand Open", systemInfo.brand_LUSTREM)
                    }
                }
                Rectangle {
                    Layout.preferredWidth: sizeInfo.w_HOME_BRAND_BUTTON_WIDTH
                    Layout.preferredHeight: sizeInfo.h_HOME_BRAND_BUTTON_HEIGHT
                    Layout.alignment: Qt.AlignHCenter
                    HomeBrandButton {
                        id: homeBrand_zol_btn
                        objectName: "homeBrand_zol_btn"
                        source: imageInfo.imgBtnBrandZolNormal
                        text: ""
                        onClicked: __choose("zol_brand Open", systemInfo.brand_ZOL)
                    }
                }
                Rectangle {
                    Layout.preferredWidth: sizeInfo.w_HOME_BRAND_BUTTON_WIDTH
                    Layout.preferredHeight: sizeInfo.h_HOME_BRAND_BUTTON_HEIGHT
                    Layout.alignment: Qt.AlignHCenter
                    HomeBrandButton {
                        id: homeBrand_pravenu_btn
                        objectName: "homeBrand_pravenu_btn"
                        source: imageInfo.imgBtnBrandPravenuNormal
                        text: ""
                        onClicked: __choose("pravenu_brand Open", systemInfo.brand_PRAVENU)
                    }
                }
            }
        }
    }
}
