import ".."

TestPage {
    pageName: "B"
}
