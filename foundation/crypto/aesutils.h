#pragma once
// Protection of the few values the program keeps or sends in coded form:
// the saved login, request fields, the error-log user id and the headers of
// the vehicle-data upload. A caller wraps its text in a PlainText and asks
// for one of five encryption types; the keys come from the deployment.
#include <cstdint>
#include <string>
#include <vector>

namespace aesutils {

// The number passed to PlainText::encrypt and kept in EncryptedText.
enum EncryptionType : int {
    ENCRYPTION_BASE64 = 0,     // base64 of the text only
    ENCRYPTION_AES128 = 1,     // AES-128-CBC, hex key and IV
    ENCRYPTION_AES256 = 2,     // AES-256-CBC, request fields and error-log id
    ENCRYPTION_SAVED = 3,      // "*" + AES-256-CBC with a key built at run time
    ENCRYPTION_AES256_UPLOAD = 4, // AES-256-CBC, vehicle-data upload headers
};

using Bytes = std::vector<uint8_t>;

class EncryptedText;

class PlainText {
public:
    explicit PlainText(std::string text);

    // The cipher text of the type, carrying that type. A type outside 0 to 4
    // gives an empty text. Types 1, 2 and 4 throw std::length_error when the
    // deployment's key or IV has the wrong size, std::invalid_argument when
    // a hex constant is not hex.
    EncryptedText encrypt(int type) const;

    // Type 3: "*" + base64 of the AES-256-CBC cipher of the text and its
    // terminating zero byte. The empty text stays empty; a failure (also a
    // deployment without the key words) is logged and gives the empty text.
    static std::string encryptAsCbc256(std::string text);

    const std::string& text() const { return mText; }

private:
    std::string mText;
};

class EncryptedText {
public:
    EncryptedText(std::string text, int type);

    // The plain text. Base64 errors are thrown as std::runtime_error
    // "Input is not valid base64-encoded data."; a cipher that does not
    // decrypt is logged and gives the empty text; an unknown type gives the
    // empty text.
    std::string decrypt() const;

    // Type 3; a text without the leading "*" is plain base64 (type 0).
    static std::string decryptAsCbc256(std::string text);

    const std::string& text() const { return mText; }
    int type() const { return mType; }

private:
    std::string mText;
    int mType;
};

// AES-CBC with PKCS#7 padding (1 to 16 bytes added). Key and IV sizes are
// checked: std::length_error "expected encryption key size to be 32 bytes,
// but instead found key to be N bytes" and the like for the IV.
Bytes encryptAes256Cbc(const Bytes& plain, const Bytes& key, const Bytes& iv);
Bytes encryptAes128Cbc(const Bytes& plain, const Bytes& key, const Bytes& iv);
// The reverse; std::runtime_error "Input is not valid AES-CBC cipher text."
// when the length or the padding is wrong.
Bytes decryptAes256Cbc(const Bytes& cipher, const Bytes& key, const Bytes& iv);
Bytes decryptAes128Cbc(const Bytes& cipher, const Bytes& key, const Bytes& iv);

// Pairs of hex digits to bytes: std::length_error "string has an odd length
// of N bytes", std::invalid_argument "string contains non-hex characters".
Bytes hexDecode(const std::string& hex);

// RFC 4648. Encoding: standard alphabet and "=" (url: "-_" and "."). Decoding
// accepts both alphabets and both paddings; anything else, or a length that
// is not a multiple of four, throws std::runtime_error
// "Input is not valid base64-encoded data.".
std::string base64Encode(const Bytes& bytes, bool url = false);
std::string base64Encode(const std::string& bytes, bool url = false);
Bytes base64Decode(const std::string& text, bool removeLinebreaks = false);

} // namespace aesutils
