// The five encryption types. Keys, IVs and the words of the run-time key come
// from the deployment (foundation/Deployment.h); the code holds none of them.
#include "foundation/crypto/aesutils.h"

#include "foundation/Deployment.h"
#include "foundation/Log.h"
#include "foundation/crypto/WinAES.h"

#include <openssl/crypto.h>

#include <cctype>
#include <cstdio>
#include <cstring>

namespace aesutils {

namespace {

// Bytes are copied as they stand, so zero bytes and multi-byte characters pass through unchanged
// in both directions.
Bytes textBytes(const std::string& s) { return Bytes(s.begin(), s.end()); }
std::string bytesText(const Bytes& b) { return std::string(b.begin(), b.end()); }

// Key and IV of types 1, 2 and 4 as bytes.
struct KeyPair {
    Bytes key;
    Bytes iv;
};

// The type 1 constants are hex digits, so 32 digits give the 16 bytes of an AES-128 key; the
// others are used as raw text, one byte per character. A type not named here gets the type 4 pair,
// so callers must sort out types 0 and 3 first. Sizes are not checked here but in the cipher
// functions.
KeyPair keyPairOf(int type)
{
    switch (type) {
    case ENCRYPTION_AES128:
        return {hexDecode(deployment::value("AesType1Key")), hexDecode(deployment::value("AesType1Iv"))};
    case ENCRYPTION_AES256:
        return {textBytes(deployment::value("AesType2Key")), textBytes(deployment::value("AesType2Iv"))};
    default:
        return {textBytes(deployment::value("AesType4Key")), textBytes(deployment::value("AesType4Iv"))};
    }
}

// The run-time key of type 3: built anew for each use from the deployment's
// two words, wiped after use.
class SavedKey {
public:
    // With the words "abc" and "xyz" the key text is "Abc*xyZ#Abc*xyZ#" and the IV text
    // "abc-xyz!". Both arrays start zeroed, so a short text is followed by zero bytes up to the 32
    // and 16 bytes the cipher reads. Changing the pattern would make texts already saved
    // undecryptable.
    SavedKey()
    {
        std::string first = deployment::value("AesType3WordA");
        std::string second = deployment::value("AesType3WordB");
        // Each word needs at least one character, because its first or last one is changed in
        // place below. Callers must ask valid() before using the key.
        mValid = !first.empty() && !second.empty();
        if (mValid) {
            std::string capFirst = first;
            std::string capSecond = second;
            capFirst[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(capFirst[0])));
            capSecond.back() = static_cast<char>(std::toupper(static_cast<unsigned char>(capSecond.back())));
            std::snprintf(mKey, sizeof mKey, "%s*%s#%s*%s#", capFirst.c_str(), capSecond.c_str(), capFirst.c_str(),
                          capSecond.c_str());
            std::snprintf(mIv, sizeof mIv, "%s-%s!", first.c_str(), second.c_str());
            OPENSSL_cleanse(&capFirst[0], capFirst.size());
            OPENSSL_cleanse(&capSecond[0], capSecond.size());
        }
        OPENSSL_cleanse(&first[0], first.size());
        OPENSSL_cleanse(&second[0], second.size());
    }
    // OPENSSL_cleanse is used because a compiler may drop a plain memset on memory that is about
    // to go out of use.
    ~SavedKey()
    {
        OPENSSL_cleanse(mKey, sizeof mKey);
        OPENSSL_cleanse(mIv, sizeof mIv);
    }
    bool valid() const { return mValid; }
    const uint8_t* key() const { return reinterpret_cast<const uint8_t*>(mKey); }
    const uint8_t* iv() const { return reinterpret_cast<const uint8_t*>(mIv); }

private:
    char mKey[80] = {};
    char mIv[48] = {};
    bool mValid = false;
};

} // namespace

PlainText::PlainText(std::string text) : mText(std::move(text)) {}

// Types 1, 2 and 4 differ only in key pair and key length, and errors in their constants leave as
// exceptions. Type 3 logs its failures and gives an empty text instead.
EncryptedText PlainText::encrypt(int type) const
{
    switch (type) {
    case ENCRYPTION_BASE64:
        return EncryptedText(base64Encode(mText), type);
    case ENCRYPTION_AES128: {
        const KeyPair k = keyPairOf(type);
        return EncryptedText(base64Encode(encryptAes128Cbc(textBytes(mText), k.key, k.iv)), type);
    }
    case ENCRYPTION_AES256:
    case ENCRYPTION_AES256_UPLOAD: {
        const KeyPair k = keyPairOf(type);
        return EncryptedText(base64Encode(encryptAes256Cbc(textBytes(mText), k.key, k.iv)), type);
    }
    case ENCRYPTION_SAVED:
        return EncryptedText(encryptAsCbc256(mText), type);
    default:
        LOG_PRINT(LOG_ERROR, "unknown encryption type %d", type);
        return EncryptedText(std::string(), type);
    }
}

// Takes the text by value so that this copy can be wiped once the buffer holds it; the mText of a
// PlainText is not touched.
std::string PlainText::encryptAsCbc256(std::string text)
{
    if (text.empty())
        return std::string();
    const SavedKey key;
    if (!key.valid()) {
        LOG_PRINT(LOG_ERROR, "no key for the saved texts in the deployment");
        return std::string();
    }
    try {
        WinAES aes(nullptr, WinAES::CREATE_CONTAINER | WinAES::DELETE_CONTAINER);
        // The zero byte counts as data: 5 characters make 6 bytes and a 16-byte buffer, 15
        // characters make 16 bytes and a 32-byte buffer, since a full block gains another one of
        // padding.
        const unsigned dataSize = static_cast<unsigned>(text.size() + 1);
        unsigned bufferSize = 0;
        WinAES::EncryptedSize(dataSize, bufferSize);
        Bytes buffer(bufferSize, 0);
        std::memcpy(buffer.data(), text.c_str(), dataSize); // the text and its zero byte
        OPENSSL_cleanse(&text[0], text.size());
        unsigned cipherSize = 0;
        if (!aes.SetKeyWithIv(key.key(), 32, key.iv(), 16) || !aes.Encrypt(buffer.data(), bufferSize, dataSize, cipherSize)) {
            // Encryption works in place, so after a failure the buffer may still hold the plain
            // text.
            OPENSSL_cleanse(buffer.data(), buffer.size());
            LOG_PRINT(LOG_ERROR, "Failed to encrypt plain text");
            return std::string();
        }
        buffer.resize(cipherSize);
        // The star tells decryptAsCbc256 that a cipher follows. It belongs to no base64 alphabet,
        // so bare base64 cannot be mistaken for one.
        return "*" + base64Encode(buffer);
    } catch (const std::exception& e) {
        LOG_PRINT(LOG_ERROR, "Failed to encrypt plain text: %s", e.what());
        return std::string();
    }
}

EncryptedText::EncryptedText(std::string text, int type) : mText(std::move(text)), mType(type) {}

std::string EncryptedText::decrypt() const
{
    switch (mType) {
    case ENCRYPTION_BASE64:
        return bytesText(base64Decode(mText));
    case ENCRYPTION_SAVED:
        return decryptAsCbc256(mText);
    case ENCRYPTION_AES128:
    case ENCRYPTION_AES256:
    case ENCRYPTION_AES256_UPLOAD: {
        const Bytes cipher = base64Decode(mText);
        // Padding gives even an empty plain text a 16-byte cipher, so an empty cipher was never
        // encrypted and needs no key.
        if (cipher.empty())
            return std::string();
        // Looked up outside the try block, so a malformed hex constant reaches the caller. A wrong
        // key size does too, because std::length_error is not a std::runtime_error.
        const KeyPair k = keyPairOf(mType);
        try {
            return bytesText(mType == ENCRYPTION_AES128 ? decryptAes128Cbc(cipher, k.key, k.iv)
                                                        : decryptAes256Cbc(cipher, k.key, k.iv));
        } catch (const std::runtime_error& e) {
            LOG_PRINT(LOG_ERROR, "%s", e.what());
            return std::string();
        }
    }
    default:
        LOG_PRINT(LOG_ERROR, "unknown encryption type %d", mType);
        return std::string();
    }
}

std::string EncryptedText::decryptAsCbc256(std::string text)
{
    if (text.empty())
        return std::string();
    if (text[0] != '*')
        return bytesText(base64Decode(text));

    // Decoding stands before the try block, so malformed base64 throws to the caller, whereas
    // cipher failures below are logged.
    Bytes buffer = base64Decode(text.substr(1));
    const SavedKey key;
    if (!key.valid()) {
        LOG_PRINT(LOG_ERROR, "no key for the saved texts in the deployment");
        return std::string();
    }
    try {
        WinAES aes(nullptr, WinAES::CREATE_CONTAINER | WinAES::DELETE_CONTAINER);
        const unsigned cipherSize = static_cast<unsigned>(buffer.size());
        unsigned plainSize = 0;
        // A length that is no multiple of 16, such as 20, stops here before the key is set.
        // plainSize goes in as the buffer size and comes back as the number of plain bytes.
        if (!WinAES::DecryptedSize(cipherSize, plainSize) || !aes.SetKeyWithIv(key.key(), 32, key.iv(), 16)
            || !aes.Decrypt(buffer.data(), plainSize, cipherSize, plainSize)) {
            LOG_PRINT(LOG_ERROR, "Failed to decrypt cipher text");
            return std::string();
        }
        const auto* begin = reinterpret_cast<const char*>(buffer.data());
        // The search is bounded by plainSize, so it stays within the decrypted bytes even if none
        // is zero; "abc" was saved as 4 bytes and comes back as 3.
        const std::string plain(begin, strnlen(begin, plainSize)); // up to the terminator
        OPENSSL_cleanse(buffer.data(), buffer.size());
        return plain;
    } catch (const std::exception& e) {
        LOG_PRINT(LOG_ERROR, "Failed to decrypt cipher text: %s", e.what());
        return std::string();
    }
}

} // namespace aesutils
