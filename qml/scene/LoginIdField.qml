import QtQuick 2.15
import QtQuick.Controls 2.15

// The id field of the login form: a phone number of digits in the
// phone-number form, otherwise an e-mail address of printable ASCII
// without blanks; at most 255 characters, kept out of predictive input.
TextField {
    id: field
    // Mirrored, typing and the placeholder start at the right (the
    // placeholder follows only the alignment declared here).
    horizontalAlignment: SceneController.nLayoutMirroringEnabled ? TextInput.AlignRight : TextInput.AlignLeft
    LayoutMirroring.enabled: false
    LayoutMirroring.childrenInherit: true

    property bool phoneNumber: false
    property var digitValidator: RegExpValidator { regExp: /[0-9]+/ }
    property var noValidator: RegExpValidator {
        regExp: /[a-zA-Z0-9\_\{\}\[\]\/?.,;:|\)*~`!^\-+<>@\#$%&\\\=\(\'\"]+/
    }

    text: SceneController.nUserID
    placeholderText: phoneNumber ? idString.LID_PC_10000_14 : idString.LID_PC_10000_05
    validator: phoneNumber ? digitValidator : noValidator
    maximumLength: 255
    inputMethodHints: Qt.ImhHiddenText | Qt.ImhSensitiveData | Qt.ImhNoPredictiveText | Qt.ImhLatinOnly
    selectByMouse: true
    font.capitalization: Font.MixedCase
    background: Rectangle {
        implicitWidth: 400
        implicitHeight: 52
        color: field.enabled ? "transparent" : "#353637"
    }
}
