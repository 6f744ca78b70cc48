import ".."

TestPage {
    pageName: "Settings"
}
