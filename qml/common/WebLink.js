.pragma library
// Which addresses a control hands to the web browser: https addresses
// with a host, without blanks or control characters. Anything else
// (file:, javascript:, qrc:, a bare path, an empty text) is never opened.

function isOpenable(address) {
    const text = address === undefined || address === null ? "" : String(address)
    if (!/^https:\/\/[^\/?#\s]+/i.test(text))
        return false
    for (let i = 0; i < text.length; ++i) {
        const c = text.charCodeAt(i)
        if (c < 0x20 || c === 0x7f)
            return false
    }
    return true
}
