#pragma once
// Text conversions shared by the whole program. Paths and texts are UTF-8
// throughout; on this platform the "local code page" is UTF-8 as well, so the
// ANSI conversions only repair invalid byte sequences.
#include <cstdarg>
#include <string>

namespace textconv {

// UTF-8 to UTF-32/wide text; empty when the input is empty or not UTF-8.
std::wstring utf8ToWide(const std::string& utf8);
std::string wideToUtf8(const std::wstring& wide);

// UTF-8 to the local code page and back; invalid sequences become U+FFFD.
std::string utf8ToAnsi(const std::string& utf8);
std::string ansiToUtf8(const std::string& ansi);

// True when the bytes are well-formed UTF-8.
bool isValidUtf8(const std::string& text);

// printf-style formatting into a string of any length.
std::string formatString(const char* format, ...) __attribute__((format(printf, 1, 2)));
std::string formatStringV(const char* format, va_list args);

// Current local time: "%Y-%m-%d %H:%M:%S" when pretty, else "%Y%m%d%H%M%S".
std::string getLocalTimeString(bool pretty);

} // namespace textconv

using textconv::getLocalTimeString;
