import QtQuick 2.9

// The addresses of Vantrel's pictures: the notice background and the small
// button sets. Each address follows `imgPath`, so an instance whose
// `imgPath` changes points all its addresses elsewhere.
Item {
    id: imageInfo

    property string imgPath: "qrc:/Resource/image/"
    property bool isDay: true

    readonly property string imgBgUpdaterAlert: imgPath + "bg_updater_alert.png"
    readonly property string imgBtnUpdate02LustremNormal: imgPath + "btn_update02_x_n.png"
    readonly property string imgBtnUpdate02LustremPress: imgPath + "btn_update02_x_p.png"
    readonly property string imgBtnUpdate02LustremFocus: imgPath + "btn_update02_x_s.png"
    readonly property string imgBtnUpdate02LustremDisable: imgPath + "btn_update02_x_d.png"
    readonly property string imgBtnUpdate02PravenuNormal: imgPath + "btn_update02_v_n.png"
    readonly property string imgBtnUpdate02PravenuPress: imgPath + "btn_update02_v_p.png"
    readonly property string imgBtnUpdate02PravenuFocus: imgPath + "btn_update02_v_s.png"
    readonly property string imgBtnUpdate02PravenuDisable: imgPath + "btn_update02_v_d.png"
    readonly property string imgBtnUpdate02ZolNormal: imgPath + "btn_update02_z_n.png"
    readonly property string imgBtnUpdate02ZolPress: imgPath + "btn_update02_z_p.png"
    readonly property string imgBtnUpdate02ZolFocus: imgPath + "btn_update02_z_s.png"
    readonly property string imgBtnUpdate02ZolDisable: imgPath + "btn_update02_z_d.png"
    readonly property string imgBtnUpdateCancelNormal: imgPath + "btn_updatecancel_n.png"
    readonly property string imgBtnUpdateCancelPress: imgPath + "btn_updatecancel_p.png"
    readonly property string imgBtnUpdateCancelFocus: imgPath + "btn_updatecancel_s.png"
    readonly property string imgBtnUpdateCancelDisable: imgPath + "btn_updatecancel_d.png"
}
