#pragma once
// Reading the server's text answers: sections after "#!#", lists and
// fields separated by "|*|", "|", "$" and "@".
#include <string>
#include <vector>

namespace responsetext {

// Deletes every "\n" and "\r".
std::string removeNewlines(const std::string& text);

// The pieces between the separators, empty ones included, then the piece
// after the last separator only when it is not empty ("a|b|" gives a, b).
std::vector<std::string> split(const std::string& text, const std::string& separator);

// The classic split: n separators give n + 1 pieces ("a|b|" gives a, b, "").
std::vector<std::string> splitAll(const std::string& text, const std::string& separator);

// A decimal number: leading white space skipped, an optional sign, digits
// up to the first other character. False when there is no digit or the
// value does not fit an int.
bool readInt(const std::string& text, int& value);

// Deletes every run of white space.
std::string removeSpaces(const std::string& text);

// The piece at `index`, or "" past the end.
const std::string& at(const std::vector<std::string>& pieces, size_t index);

} // namespace responsetext
