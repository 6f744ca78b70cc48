// Hex decoding and base64 (RFC 4648) for the encryption routines.
#include "foundation/crypto/aesutils.h"

#include <stdexcept>

namespace aesutils {

namespace {

const char kBase64Error[] = "Input is not valid base64-encoded data.";

int hexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// 0..63 for both alphabets, -1 for anything else (padding included).
int base64Value(char c)
{
    if (c >= 'A' && c <= 'Z')
        return c - 'A';
    if (c >= 'a' && c <= 'z')
        return c - 'a' + 26;
    if (c >= '0' && c <= '9')
        return c - '0' + 52;
    if (c == '+' || c == '-')
        return 62;
    if (c == '/' || c == '_')
        return 63;
    return -1;
}

bool isPadding(char c) { return c == '=' || c == '.'; }

std::string encode(const uint8_t* data, size_t size, bool url)
{
    static const char kStandard[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    static const char kUrl[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";
    const char* alphabet = url ? kUrl : kStandard;
    const char pad = url ? '.' : '=';

    std::string out;
    out.reserve((size + 2) / 3 * 4);
    size_t i = 0;
    for (; i + 3 <= size; i += 3) {
        const uint32_t v = (uint32_t(data[i]) << 16) | (uint32_t(data[i + 1]) << 8) | data[i + 2];
        out += alphabet[(v >> 18) & 63];
        out += alphabet[(v >> 12) & 63];
        out += alphabet[(v >> 6) & 63];
        out += alphabet[v & 63];
    }
    const size_t rest = size - i;
    if (rest) {
        uint32_t v = uint32_t(data[i]) << 16;
        if (rest == 2)
            v |= uint32_t(data[i + 1]) << 8;
        out += alphabet[(v >> 18) & 63];
        out += alphabet[(v >> 12) & 63];
        out += rest == 2 ? alphabet[(v >> 6) & 63] : pad;
        out += pad;
    }
    return out;
}

} // namespace

Bytes hexDecode(const std::string& hex)
{
    if (hex.size() % 2 != 0)
        throw std::length_error("string has an odd length of " + std::to_string(hex.size()) + " bytes");
    Bytes out;
    out.reserve(hex.size() / 2);
    for (size_t i = 0; i < hex.size(); i += 2) {
        const int hi = hexValue(hex[i]);
        const int lo = hexValue(hex[i + 1]);
        if (hi < 0 || lo < 0)
            throw std::invalid_argument("string contains non-hex characters");
        out.push_back(static_cast<uint8_t>(hi << 4 | lo));
    }
    return out;
}

std::string base64Encode(const Bytes& bytes, bool url)
{
    return encode(bytes.data(), bytes.size(), url);
}

std::string base64Encode(const std::string& bytes, bool url)
{
    return encode(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), url);
}

Bytes base64Decode(const std::string& input, bool removeLinebreaks)
{
    std::string text;
    if (removeLinebreaks) {
        text.reserve(input.size());
        for (char c : input)
            if (c != '\n')
                text += c;
    } else {
        text = input;
    }
    if (text.size() % 4 != 0)
        throw std::runtime_error(kBase64Error);

    Bytes out;
    out.reserve(text.size() / 4 * 3);
    for (size_t i = 0; i < text.size(); i += 4) {
        const bool last = i + 4 == text.size();
        int v[4];
        int padding = 0;
        for (int k = 0; k < 4; ++k) {
            const char c = text[i + k];
            if (isPadding(c)) {
                // Padding only closes the last quad, in its last one or two places.
                if (!last || k < 2)
                    throw std::runtime_error(kBase64Error);
                ++padding;
                v[k] = 0;
                continue;
            }
            if (padding) // a digit after padding
                throw std::runtime_error(kBase64Error);
            v[k] = base64Value(c);
            if (v[k] < 0)
                throw std::runtime_error(kBase64Error);
        }
        const uint32_t bits = (uint32_t(v[0]) << 18) | (uint32_t(v[1]) << 12) | (uint32_t(v[2]) << 6) | uint32_t(v[3]);
        out.push_back(static_cast<uint8_t>(bits >> 16));
        if (padding < 2)
            out.push_back(static_cast<uint8_t>(bits >> 8));
        if (padding < 1)
            out.push_back(static_cast<uint8_t>(bits));
    }
    return out;
}

} // namespace aesutils
