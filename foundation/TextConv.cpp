/*
 * Converts between UTF-8 and wide text, repairs broken UTF-8, formats printf-style strings and
 * stamps the local time. The conversions go through QString; the strict validator decides first
 * whether utf8ToWide converts at all and whether utf8ToAnsi has anything to repair.
 */
#include "foundation/TextConv.h"

#include "foundation/Clock.h"

#include <QString>

#include <cstdio>
#include <vector>

namespace textconv {

bool isValidUtf8(const std::string& text)
{
    size_t i = 0;
    const size_t n = text.size();
    while (i < n) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        size_t len;
        uint32_t cp;
        if (c < 0x80) {
            ++i;
            continue;
        } else if ((c & 0xE0) == 0xC0) {
            len = 2;
            cp = c & 0x1F;
        } else if ((c & 0xF0) == 0xE0) {
            len = 3;
            cp = c & 0x0F;
        } else if ((c & 0xF8) == 0xF0) {
            len = 4;
            cp = c & 0x07;
        } else {
            return false;
        }
        // A sequence cut off by the end of the text is refused before its missing bytes are read.
        if (i + len > n)
            return false;
        for (size_t k = 1; k < len; ++k) {
            const unsigned char cc = static_cast<unsigned char>(text[i + k]);
            if ((cc & 0xC0) != 0x80)
                return false;
            cp = (cp << 6) | (cc & 0x3F);
        }
        // Overlong forms, surrogates and values past U+10FFFF are not UTF-8.
        static const uint32_t kMin[5] = {0, 0, 0x80, 0x800, 0x10000};
        // For example, C0 80 decodes to 0 with length 2, which is below the minimum of 0x80.
        if (cp < kMin[len] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))
            return false;
        i += len;
    }
    return true;
}

std::wstring utf8ToWide(const std::string& utf8)
{
    if (utf8.empty() || !isValidUtf8(utf8))
        return {};
    return QString::fromStdString(utf8).toStdWString();
}

std::string wideToUtf8(const std::wstring& wide)
{
    return QString::fromStdWString(wide).toStdString();
}

std::string utf8ToAnsi(const std::string& utf8)
{
    if (isValidUtf8(utf8))
        return utf8;
    return QString::fromUtf8(utf8.data(), static_cast<int>(utf8.size())).toStdString();
}

std::string ansiToUtf8(const std::string& ansi)
{
    return utf8ToAnsi(ansi);
}

std::string formatStringV(const char* format, va_list args)
{
    if (!format)
        return {};
    va_list copy;
    // The measuring pass uses up its argument list, so it gets a copy and args stays fresh for the
    // writing pass.
    va_copy(copy, args);
    const int n = std::vsnprintf(nullptr, 0, format, copy);
    va_end(copy);
    // A formatting error (negative) and an empty result both give an empty string.
    if (n <= 0)
        return {};
    // The extra byte takes the terminating NUL, which the returned string leaves out.
    std::vector<char> buffer(static_cast<size_t>(n) + 1);
    std::vsnprintf(buffer.data(), buffer.size(), format, args);
    return std::string(buffer.data(), static_cast<size_t>(n));
}

std::string formatString(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    std::string s = formatStringV(format, args);
    va_end(args);
    return s;
}

std::string getLocalTimeString(bool pretty)
{
    const QDateTime now = Clock::now();
    return now.toString(pretty ? "yyyy-MM-dd HH:mm:ss" : "yyyyMMddHHmmss").toStdString();
}

} // namespace textconv
