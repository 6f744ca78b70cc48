// Hex decoding and base64 (RFC 4648) for the encryption routines, on the
// codecs of OpenSSL and Qt.
#include "foundation/crypto/aesutils.h"

#include <openssl/crypto.h>
#include <openssl/err.h>

#include <QByteArray>

#include <stdexcept>

namespace aesutils {

namespace {

const char kBase64Error[] = "Input is not valid base64-encoded data.";

std::string encode(const uint8_t* data, size_t size, bool url)
{
    const QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char*>(data), static_cast<int>(size));
    std::string out = bytes.toBase64(url ? QByteArray::Base64UrlEncoding : QByteArray::Base64Encoding).toStdString();
    // The url form pads with "." in place of "=".
    if (url)
        for (char& c : out)
            if (c == '=')
                c = '.';
    return out;
}

} // namespace

Bytes hexDecode(const std::string& hex)
{
    if (hex.size() % 2 != 0)
        throw std::length_error("string has an odd length of " + std::to_string(hex.size()) + " bytes");
    Bytes out(hex.size() / 2);
    if (hex.empty())
        return out;
    // Digits only (no separator); a NUL byte ends the text early.
    size_t length = 0;
    if (OPENSSL_hexstr2buf_ex(out.data(), out.size(), &length, hex.c_str(), '\0') != 1 || length != out.size()) {
        ERR_clear_error(); // the error is ours to report, not the next TLS call's
        throw std::invalid_argument("string contains non-hex characters");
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
    // Both alphabets and both paddings, even mixed: one alphabet for Qt.
    QByteArray text;
    text.reserve(static_cast<int>(input.size()));
    for (char c : input) {
        if (removeLinebreaks && c == '\n')
            continue;
        text += c == '-' ? '+' : c == '_' ? '/' : c == '.' ? '=' : c;
    }
    // Qt also reads unpadded text; the padding is required here.
    if (text.size() % 4 != 0)
        throw std::runtime_error(kBase64Error);
    const QByteArray::FromBase64Result decoded =
        QByteArray::fromBase64Encoding(text, QByteArray::Base64Encoding | QByteArray::AbortOnBase64DecodingErrors);
    if (decoded.decodingStatus != QByteArray::Base64DecodingStatus::Ok)
        throw std::runtime_error(kBase64Error);
    return Bytes(decoded.decoded.begin(), decoded.decoded.end());
}

} // namespace aesutils
