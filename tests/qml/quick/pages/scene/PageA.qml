import ".."

TestPage {
    pageName: "A"
}
