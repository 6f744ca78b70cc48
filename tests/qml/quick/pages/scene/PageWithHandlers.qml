import ".."

// A page that answers Back and Return itself.
TestPage {
    pageName: "Handlers"
    function backClicked() { pageRecorder.add("Handlers.backClicked") }
    function returnKeyPressed() { pageRecorder.add("Handlers.returnKeyPressed") }
}
