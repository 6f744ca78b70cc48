import ".."

TestPage {
    pageName: "C"
}
