import ".."

TestPage {
    pageName: "PopupA"
}
