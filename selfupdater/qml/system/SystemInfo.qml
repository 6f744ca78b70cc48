import QtQuick 2.9

// The brand numbers both programs use.
Item {
    id: systemInfo

    readonly property int brand_LUSTREM: 0
    readonly property int brand_ZOL: 1
    readonly property int brand_PRAVENU: 2
    readonly property int brand_NA: 3
}
