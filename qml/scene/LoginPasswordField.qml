import QtQuick 2.15
import QtQuick.Controls 2.15

// The password field of the login form: shown as stars, at most 255
// characters.
TextField {
    id: field
    // Mirrored, typing and the placeholder start at the right (the
    // placeholder follows only the alignment declared here).
    horizontalAlignment: SceneController.nLayoutMirroringEnabled ? TextInput.AlignRight : TextInput.AlignLeft
    LayoutMirroring.enabled: false
    LayoutMirroring.childrenInherit: true

    text: SceneController.nUserPW
    placeholderText: idString.LID_PC_10000_06
    maximumLength: 255
    echoMode: TextInput.Password
    passwordCharacter: "*"
    selectByMouse: true
    font.capitalization: Font.MixedCase
    background: Rectangle {
        implicitWidth: 400
        implicitHeight: 52
        color: field.enabled ? "transparent" : "#353637"
    }
}
