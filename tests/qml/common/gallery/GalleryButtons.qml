import QtQuick 2.15
import "qrc:/qml/system"
import "qrc:/qml/common"

// Every picture button in its four looks.
GalleryPage {
    id: gallery
    title: "Picture buttons"

    SystemInfo { id: systemInfo }
    DLTLog { id: dltLog }
    SizeInfo { id: sizeInfo }
    ImageInfo { id: imageInfo }
    FontInfo { id: fontInfo }
    FontLoader { id: qebFont; source: SceneController.nFontInfo }

    function brandPress(item) { item.source = item.getBtnBrandPress() }

    GalleryRow { title: "CommonButtonType1"; press: gallery.brandPress
        control: Component { CommonButtonType1 { text: "Next" } }
    }
    GalleryRow { title: "CommonButtonTypeConfirm"; press: gallery.brandPress
        control: Component { CommonButtonTypeConfirm { text: "OK" } }
    }
    GalleryRow { title: "CommonButtonTypeCancel"; press: gallery.brandPress
        control: Component { CommonButtonTypeCancel { text: "Cancel" } }
    }
    GalleryRow { title: "CommonButtonType3"; press: gallery.brandPress
        control: Component { CommonButtonType3 { text: "Pause" } }
    }
    GalleryRow { title: "CommonButtonType3Update"; press: gallery.brandPress; disable: null
        control: Component { CommonButtonType3Update { text: "Next" } }
    }
    GalleryRow { title: "CommonButtonType3BtnEnd"; press: gallery.brandPress; disable: null
        control: Component { CommonButtonType3BtnEnd { text: "Copy to the SD card" } }
    }
    GalleryRow {
        title: "CommonButtonType3BtnEnd (long caption)"
        control: Component { CommonButtonType3BtnEnd { text: "Copy the update to the SD card or the USB stick and then close the program" } }
        press: gallery.brandPress; disable: null
    }
    GalleryRow {
        title: "CustomLoginButton"; cellWidth: 250; cellHeight: 40
        control: Component { CustomLoginButton { text: "Log In"; btn_width: 240; btn_height: 34 } }
        press: function (item) {}
    }
    GalleryRow { title: "SearchVersionButton"; hoverable: false; disable: null
        control: Component { SearchVersionButton { text: "OK" } }
    }
    GalleryRow { title: "CommonButtonType3BtnLink"; control: Component { CommonButtonType3BtnLink { text: "Device specifications" } }
                 press: function (item) { item.source = imageInfo.imgBtnLinkPress }; disable: null }
    GalleryRow { title: "CommonButtonType3BtnLink (two lines)"; cellHeight: 58
                 control: Component { CommonButtonType3BtnLink { width: 240; text: "Installation instructions for the navigation system of the car" } }
                 press: function (item) { item.source = imageInfo.imgBtnLinkLongPress }; disable: null }
    GalleryRow { title: "CommonButtonType3BtnSelect"; control: Component { CommonButtonType3BtnSelect { text: "Select another vehicle" } }
                 press: function (item) { item.source = imageInfo.imgBtnSelectPress }; disable: null }
    GalleryRow { title: "CommonButtonType3BtnChange"; control: Component { CommonButtonType3BtnChange { text: "Change vehicle" } }
                 press: function (item) { item.source = imageInfo.imgBtnChangePress }; disable: null }
    GalleryRow { title: "CommonButtonType3BtnChange (wide)"; control: Component { CommonButtonType3BtnChange { text: "Change the vehicle now" } }
                 press: function (item) { item.source = imageInfo.imgBtnChangeLongPress }; disable: null }
    GalleryRow { title: "CommonGuestLoginButton"; cellHeight: 40
                 control: Component { CommonGuestLoginButton { text: "Guest Login"; width: 240; height: 34 } }
                 press: function (item) { item.source = imageInfo.imgLoginNonePress }; disable: null }
    GalleryRow { title: "HomeBrandButton (scaled to half)"; cellHeight: 68
                 control: Component { HomeBrandButton { scale: 0.5; transformOrigin: Item.TopLeft; source: imageInfo.imgBtnBrandZolNormal } }
                 press: function (item) {}; hoverable: true; disable: null }
    GalleryRow { title: "SettingButton"; control: Component { SettingButton { text: "Change" } }
                 press: function (item) { item.source = imageInfo.imgBtnSettingPress }; disable: null }
    GalleryRow { title: "SettingReaderButton"; cellHeight: 48
                 control: Component { SettingReaderButton { text: "Terms and Conditions"; width: 240; height: 43 } }
                 press: function (item) { item.source = imageInfo.imgBtnSettingTermPress }; disable: null }
    GalleryRow { title: "SettingStorageFolder"; control: Component { SettingStorageFolder { width: 240; text: "/home/driver/Downloads/navigation-update/2026" } }
                 hoverable: false; disable: null }
}
