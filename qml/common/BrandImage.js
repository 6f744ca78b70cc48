.pragma library
// Picture choice of the brand-styled controls. A picture name is a stem,
// the brand word and the state word ("imgBtnNext" + "Zol" + "Focus"); a
// brand number other than the three brands takes the Lustrem picture.

function brandWord(brand, fontInfo) {
    if (brand === fontInfo.fType_LUSTREM)
        return "Lustrem"
    else if (brand === fontInfo.fType_ZOL)
        return "Zol"
    else if (brand === fontInfo.fType_PRAVENU)
        return "Pravenu"
    return "Lustrem"
}

// The picture address of `stem` for the brand and state; an empty stem
// brand word (`withBrand` false) names one picture set for every brand.
function picture(imageInfo, fontInfo, stem, brand, state, withBrand) {
    const word = withBrand === false ? "" : brandWord(brand, fontInfo)
    return imageInfo[stem + word + state]
}
