import QtQuick 2.15
import QtQuick.Controls 2.15

// The scroll bar of the dealer page's lists: always shown, the handle in
// the brand colour.
ScrollBar {
    width: 10
    policy: ScrollBar.AlwaysOn
    LayoutMirroring.enabled: SceneController.nLayoutMirroringEnabled
    contentItem: Rectangle { color: SceneController.nBrandColor }
}
