import ".."

TestPage {
    pageName: "PopupB"
}
