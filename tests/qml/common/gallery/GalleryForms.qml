import QtQuick 2.15
import "qrc:/qml/system"
import "qrc:/qml/common"

// Tick boxes, radios, combo boxes, the list and scroll views and the two
// document views.
GalleryPage {
    id: gallery
    title: "Form controls and document views"

    SystemInfo { id: systemInfo }
    DLTLog { id: dltLog }
    SizeInfo { id: sizeInfo }
    ImageInfo { id: imageInfo }
    FontInfo { id: fontInfo }
    FontLoader { id: qebFont; source: SceneController.nFontInfo }

    GalleryRow { title: "CustomCheckBox"; cellHeight: 27; press: function (item) {}
        control: Component { CustomCheckBox {} }
    }
    GalleryRow { title: "CustomCheckBox (ticked)"; cellHeight: 27; press: function (item) {}
        control: Component { CustomCheckBox { isCheck: true } }
    }
    GalleryRow { title: "CustomCheckBoxText"; cellHeight: 27; press: function (item) {}
        control: Component { CustomCheckBoxText { text: "Remember email/password"; checkTextWidth: 240; checkTextHeight: 20 } }
    }
    GalleryRow { title: "CustomCheckBoxText (ticked)"; cellHeight: 27; press: function (item) {}
        control: Component { CustomCheckBoxText { text: "Auto-login"; isCheck: true; checkTextWidth: 240; checkTextHeight: 20 } }
    }
    GalleryRow { title: "CommonCheck / CustomCheckText"; cellHeight: 27; hoverable: false; disable: null
                 control: Component { Row { spacing: 8; CommonCheck { width: 20; height: 20 } CommonCheck { width: 20; height: 20; isCheck: true } CustomCheckText {} } } }
    GalleryRow { title: "CustomRadioText"; cellHeight: 27; control: Component { CustomRadioText { text: "Do not use"; enabled: true; checkTextWidth: 240; checkTextHeight: 20 } }
                 press: function (item) {}; disable: function (item) { item.enabled = false } }
    GalleryRow { title: "CustomRadioText (selected)"; cellHeight: 27; control: Component { CustomRadioText { text: "Use"; enabled: true; isCheck: true; checkTextWidth: 240; checkTextHeight: 20 } }
                 press: function (item) {}; disable: function (item) { item.enabled = false } }
    GalleryRow { title: "CustomComboBox"; cellHeight: 46; hoverable: false
        control: Component { CustomComboBox { width: 240; model: ["Europe", "Middle East", "Korea"] } }
                 press: function (item) {} }
    GalleryRow { title: "CustomVehicleComboBox"; cellHeight: 49; hoverable: false; press: function (item) {}
                 control: Component { CustomVehicleComboBox { width: 240; height: 43; Component.onCompleted: { model.append({ name: "Local disk (/home)" }); currentIndex = 0 } } } }

    Row {
        spacing: 10
        Text { width: 190; height: 180; text: "CustomListView (second row current) / CustomScrollView"; font.pixelSize: 13; wrapMode: Text.WordWrap; verticalAlignment: Text.AlignVCenter }
        // The list and the scroll view follow the layout they stand in:
        // mirrored as the main window mirrors its pages.
        CustomListView { objectName: "galleryListView"; width: 160; height: 180; currentIndex: 1
                         LayoutMirroring.enabled: SceneController.nLayoutMirroringEnabled; LayoutMirroring.childrenInherit: true }
        CustomScrollView { objectName: "galleryScrollView"; sWidth: 250; sHeight: 180; text: "Line one of a long text\nLine two\nLine three\nLine four\nLine five\nLine six\nLine seven\nLine eight\nLine nine\nLine ten\nLine eleven"
                           LayoutMirroring.enabled: SceneController.nLayoutMirroringEnabled; LayoutMirroring.childrenInherit: true }
    }
    Row {
        spacing: 10
        Text { width: 190; height: 240; text: "HtmlView (loaded) / HtmlViewSmall"; font.pixelSize: 13; wrapMode: Text.WordWrap; verticalAlignment: Text.AlignVCenter }
        HtmlView { id: bigDocument; objectName: "galleryDocument"; sWidth: 520; sHeight: 240; htmlUrl: "qrc:/Resource/doc/License.html" }
        Column {
            spacing: 10
            HtmlViewSmall { objectName: "galleryDocumentSmall"; sWidth: 520; sHeight: 105; htmlUrl: "qrc:/Resource/doc/License.html" }
            HtmlViewSmall { objectName: "galleryDocumentLow"; sWidth: 520; sHeight: 60; htmlUrl: "qrc:/Resource/doc/test/links.html" }
        }
    }
}
