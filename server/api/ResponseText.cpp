/*
 * Cuts answer texts into pieces and reads numbers from them without throwing on malformed text.
 * splitAll does the cutting and split trims its result; readInt and at report bad input through
 * their return value, so parsers can test instead of catching.
 */
#include "server/api/ResponseText.h"

#include <cctype>
#include <climits>

namespace responsetext {

std::string removeNewlines(const std::string& text)
{
    std::string out;
    out.reserve(text.size());
    for (char c : text)
        if (c != '\n' && c != '\r')
            out += c;
    return out;
}

std::vector<std::string> splitAll(const std::string& text, const std::string& separator)
{
    std::vector<std::string> pieces;
    // An empty separator is found at every position without moving start forward, so the loop
    // below would never end.
    if (separator.empty()) {
        pieces.push_back(text);
        return pieces;
    }
    size_t start = 0;
    for (size_t at = text.find(separator); at != std::string::npos; at = text.find(separator, start)) {
        pieces.push_back(text.substr(start, at - start));
        start = at + separator.size();
    }
    // Runs even when no separator was found, so the result has at least one piece and callers may
    // read index 0.
    pieces.push_back(text.substr(start));
    return pieces;
}

std::vector<std::string> split(const std::string& text, const std::string& separator)
{
    std::vector<std::string> pieces = splitAll(text, separator);
    // Only one empty piece is dropped: "a||" gives "a" and "", while an empty text gives no pieces
    // at all.
    if (!pieces.empty() && pieces.back().empty())
        pieces.pop_back();
    return pieces;
}

bool readInt(const std::string& text, int& value)
{
    size_t i = 0;
    while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i])))
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }
    long long number = 0;
    size_t digits = 0;
    for (; i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])); ++i, ++digits) {
        number = number * 10 + (text[i] - '0');
        // Checked after each digit, so number cannot overflow however long the text is. One above
        // INT_MAX is let through because -2147483648 is a valid int; the range check after the
        // sign refuses the positive case.
        if (number > static_cast<long long>(INT_MAX) + 1)
            return false;
    }
    if (digits == 0)
        return false;
    if (negative)
        number = -number;
    if (number < INT_MIN || number > INT_MAX)
        return false;
    // The caller's variable is written only on success.
    value = static_cast<int>(number);
    return true;
}

std::string removeSpaces(const std::string& text)
{
    std::string out;
    out.reserve(text.size());
    for (char c : text)
        if (!std::isspace(static_cast<unsigned char>(c)))
            out += c;
    return out;
}

const std::string& at(const std::vector<std::string>& pieces, size_t index)
{
    // Static, because the function returns a reference that must outlive the call.
    static const std::string empty;
    return index < pieces.size() ? pieces[index] : empty;
}

} // namespace responsetext
