#pragma once
// Small conversions between the program's codes and numbers, and the two
// text helpers that go with them.
#include <string>
#include <vector>

// System region id of a region code: "KR" 0, "US" 1, "CA" 2, "EU" 3, "RU" 4,
// "TR" 5, "AU" 6, "NZ" 7, "BR" 8, "ME" 9; -1 for any other text.
int sendRegionToInt(const std::string& regionCode);
// The region code of a system region id; empty for any other number.
std::string regionCodeOf(int regionId);

// Brand number of a brand code: "LM" 0, "ZO" 1, "PV" 2; 0 for any other text.
int sendBrendToInt(const std::string& brandCode);

// Brand code of a brand-code index: 0 "PV", 1 "ZO", 2 "LM"; empty otherwise.
std::string toBrandCode(int brandCodeIndex);

// User type code of the server requests: "D" for a dealer (2), else "U".
std::string toUserTypeCode(int userType);

// Appends the pieces of `text` split at every "|" to `list`, in order. The
// list is not emptied first; a final "|" adds no empty piece and an empty
// text adds nothing.
void getDelimitedList(std::vector<std::string>& list, const std::string& text);

// Replaces every occurrence of `search` in `text`, left to right, going on
// after each inserted replacement; returns a copy of the changed text. An
// empty search text changes nothing.
std::string replaceAll(std::string& text, const std::string& search, const std::string& replacement);

// `text` without the leading and trailing characters found in `chars`
// (blank, tab, CR, LF, form feed and vertical tab unless given).
std::string trimmed(const std::string& text, const char* chars = " \t\r\n\f\v");
