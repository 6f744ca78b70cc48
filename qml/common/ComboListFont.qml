import QtQuick 2.15

// The pixel size of the entries of an open drop-down list: the regular 16
// of the font table, written out by language and brand.
QtObject {
    readonly property int pixelSize: {
        if (SceneController.nCurrentLanguage === "ko_KR")
            return SceneController.nBrandType === systemInfo.brand_PRAVENU ? 16 : 14
        return SceneController.nBrandType === systemInfo.brand_ZOL ? 15 : 16
    }
}
