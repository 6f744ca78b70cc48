/*
 * Turns a volume label into one that the target file system accepts. The text is first decoded
 * from UTF-8 into code points, then rebuilt under FAT or exFAT rules, with unsuitable characters
 * replaced by underscores and the length cut to 11. Working on code points keeps a multi-byte
 * character from being split at the cut.
 */
#include "platform/storage/VolumeLabels.h"

#include <cstdint>
#include <cstring>
#include <vector>

namespace storage {

namespace {

// Lies above 0x10FFFF, the last Unicode code point, so it cannot be mistaken for a decoded
// character.
constexpr char32_t kInvalid = 0xFFFFFFFF;

// The code points of UTF-8 text; an invalid byte is one kInvalid.
std::vector<char32_t> codePoints(const std::string& text)
{
    std::vector<char32_t> out;
    for (std::size_t i = 0; i < text.size();) {
        const auto byte = static_cast<unsigned char>(text[i]);
        int length = byte < 0x80 ? 1 : (byte >> 5) == 0x6 ? 2 : (byte >> 4) == 0xE ? 3 : (byte >> 3) == 0x1E ? 4 : 0;
        char32_t cp = length == 1 ? byte : length == 2 ? byte & 0x1F : length == 3 ? byte & 0x0F : byte & 0x07;
        bool valid = length > 0 && i + static_cast<std::size_t>(length) <= text.size();
        for (int k = 1; valid && k < length; ++k) {
            const auto next = static_cast<unsigned char>(text[i + static_cast<std::size_t>(k)]);
            valid = (next & 0xC0) == 0x80;
            cp = (cp << 6) | (next & 0x3F);
        }
        // Overlong forms, surrogates and values past Unicode are no text.
        static const char32_t kLeast[] = {0, 0, 0x80, 0x800, 0x10000};
        // The bytes C0 AF would decode to 0x2F, below the 0x80 that two bytes must reach, so they
        // are refused. Decoding then resumes one byte further on, and both bytes end up as
        // kInvalid.
        if (valid && (cp < kLeast[length] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)))
            valid = false;
        out.push_back(valid ? cp : kInvalid);
        i += valid ? static_cast<std::size_t>(length) : 1;
    }
    return out;
}

void appendUtf8(std::string& out, char32_t cp)
{
    if (cp < 0x80) {
        out.push_back(static_cast<char>(cp));
    } else if (cp < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else if (cp < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
}

std::string fatLabel(const std::vector<char32_t>& text)
{
    std::string out;
    for (char32_t cp : text) {
        if (out.size() == 11)
            break;
        char c = '_';
        if (cp >= 0x20 && cp < 0x7F && !std::strchr("\"*+,./:;<=>?[\\]|", static_cast<int>(cp)))
            c = static_cast<char>(cp >= 'a' && cp <= 'z' ? cp - 'a' + 'A' : cp);
        out.push_back(c);
    }
    // Trimming follows the cut, so leading spaces use up some of the 11 places. " my.stick"
    // becomes "MY_STICK", and a label of spaces becomes empty.
    const auto first = out.find_first_not_of(' ');
    if (first == std::string::npos)
        return std::string();
    return out.substr(first, out.find_last_not_of(' ') - first + 1);
}

std::string exfatLabel(const std::vector<char32_t>& text)
{
    std::string out;
    int units = 0;
    for (char32_t cp : text) {
        // strchr converts its argument to char, so U+013A would match ':' (0x3A); passing 1 for
        // non-ASCII prevents that. Testing for control characters first keeps 0 from matching the
        // string's terminator.
        if (cp == kInvalid || cp < 0x20 || cp == 0x7F || std::strchr("\"*/:<>?\\|", static_cast<int>(cp < 0x80 ? cp : 1)))
            cp = '_';
        // The limit counts UTF-16 units, and code points from 0x10000 up take two. Five emoji such
        // as U+1F4BE use 10 units, and a sixth no longer fits.
        const int need = cp >= 0x10000 ? 2 : 1;
        if (units + need > 11)
            break;
        units += need;
        appendUtf8(out, cp);
    }
    return out;
}

} // namespace

// Names are compared exactly, so "exfat" in lower case gives an empty label, as does any other
// unlisted name.
std::string labelForFormat(const std::string& fileSystemName, const std::string& label)
{
    const std::vector<char32_t> text = codePoints(label);
    if (fileSystemName == "FAT32" || fileSystemName == "FAT16")
        return fatLabel(text);
    if (fileSystemName == "exFAT")
        return exfatLabel(text);
    return std::string();
}

} // namespace storage
