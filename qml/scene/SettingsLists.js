.pragma library

// The settings page's selection tables: per region the languages (text id
// suffix of LID_PI_10102_ and locale code, in display order) and the brands
// (text id and brand number). Region ids and brand numbers are those of
// SystemInfo.

var regionTexts = ["LID_PI_10101_07", "LID_PI_10101_12", "LID_PI_10101_04", "LID_PI_10101_11"]

var languagesOfRegion = {
    0: [["02", "ko_KR"], ["01", "en_US"]],
    1: [["01", "en_US"], ["02", "ko_KR"], ["03", "fr_CA"], ["04", "es_EU"]],
    2: [["01", "en_US"], ["02", "ko_KR"], ["03", "fr_CA"], ["04", "es_EU"]],
    3: [["01", "en_UK"], ["02", "ko_KR"], ["03", "fr_EU"], ["04", "es_EU"], ["10", "pt_PT"], ["08", "de_DE"],
        ["11", "it_IT"], ["18", "nl_NL"], ["19", "bg_BG"], ["20", "hr_HR"], ["21", "el_GR"], ["22", "cs_CZ"],
        ["23", "da_DK"], ["24", "et_EE"], ["25", "fi_FI"], ["26", "hu_HU"], ["27", "lv_LV"], ["28", "lt_LT"],
        ["29", "pl_PL"], ["30", "ro_RO"], ["31", "sk_SK"], ["32", "sl_SI"], ["33", "sv_SE"], ["35", "nb_NO"],
        ["36", "uk_UA"]],
    4: [["09", "ru_RU"], ["02", "ko_KR"], ["01", "en_UK"]],
    5: [["12", "tr_TR"], ["02", "ko_KR"], ["01", "en_UK"]],
    6: [["01", "en_UK"], ["02", "ko_KR"]],
    7: [["01", "en_UK"], ["02", "ko_KR"]],
    8: [["10", "pt_PT"], ["02", "ko_KR"], ["01", "en_US"]],
    9: [["13", "ar_ME"], ["02", "ko_KR"], ["01", "en_UK"], ["03", "fr_EU"]]
}
var otherLanguages = [["02", "ko_KR"], ["01", "en_US"], ["03", "fr_EU"], ["04", "es_EU"]]

var brandsOfRegion = {
    8: [["LID_PC_10000_03", 2]],
    5: [["LID_PC_10000_02", 1], ["LID_PC_10000_03", 2]]
}
var allBrands = [["LID_PC_10000_01", 0], ["LID_PC_10000_02", 1], ["LID_PC_10000_03", 2]]

// Regions with a brand choice: every region but Korea (and unknown ids).
var brandChoiceRegions = [1, 4, 2, 3, 5, 6, 7, 8, 9]

// The languages of `region`, then those of `added` (locale codes) that it
// does not list, each with its entry from another region's list (the
// screen tour adds its Arabic to Korea's list this way); a code no list
// holds is left out.
function languages(region, added) {
    var own = languagesOfRegion.hasOwnProperty(region) ? languagesOfRegion[region] : otherLanguages
    if (!added || added.length === 0)
        return own
    var entries = own.slice()
    for (var i = 0; i < added.length; ++i) {
        var entry = entryOfLocale(added[i])
        if (entry !== null && indexOfLocale(entries, added[i]) < 0)
            entries.push(entry)
    }
    return entries
}

function indexOfLocale(entries, locale) {
    for (var i = 0; i < entries.length; ++i) {
        if (entries[i][1] === locale)
            return i
    }
    return -1
}

function entryOfLocale(locale) {
    var lists = [otherLanguages]
    for (var region in languagesOfRegion)
        lists.push(languagesOfRegion[region])
    for (var i = 0; i < lists.length; ++i) {
        var at = indexOfLocale(lists[i], locale)
        if (at >= 0)
            return lists[i][at]
    }
    return null
}

function brands(region) {
    return brandsOfRegion.hasOwnProperty(region) ? brandsOfRegion[region] : allBrands
}

function hasBrandChoice(region) {
    return brandChoiceRegions.indexOf(region) >= 0
}
