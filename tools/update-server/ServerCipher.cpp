/*
 * Turns an encrypted field into plain text: decodeBase64 yields the cipher bytes, which OpenSSL
 * then decrypts in one pass. The output string is assigned only after every step has succeeded, so
 * a false return leaves it as it was.
 */
#include "ServerCipher.h"

#include <openssl/evp.h>

#include <memory>
#include <vector>

namespace updateserver {

namespace {

bool decodeBase64(const std::string& text, std::string& bytes)
{
    if (text.empty() || text.size() % 4 != 0)
        return false;
    std::vector<unsigned char> out(text.size() / 4 * 3);
    const int n = EVP_DecodeBlock(out.data(), reinterpret_cast<const unsigned char*>(text.data()),
                                  static_cast<int>(text.size()));
    if (n < 0)
        return false;
    // EVP_DecodeBlock counts padding as zero bytes: "QQ==" gives 3, and the two '=' bring the
    // length down to 1.
    size_t length = static_cast<size_t>(n);
    if (text[text.size() - 1] == '=')
        --length;
    if (text[text.size() - 2] == '=')
        --length;
    bytes.assign(reinterpret_cast<const char*>(out.data()), length);
    return true;
}

} // namespace

bool decryptField(const CipherKey& key, const std::string& base64Text, std::string& plain)
{
    std::string cipher;
    if (!key.valid() || !decodeBase64(base64Text, cipher) || cipher.empty() || cipher.size() % 16 != 0)
        return false;
    std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)> ctx(EVP_CIPHER_CTX_new(), EVP_CIPHER_CTX_free);
    if (!ctx || EVP_DecryptInit_ex(ctx.get(), EVP_aes_256_cbc(), nullptr,
                                   reinterpret_cast<const unsigned char*>(key.key.data()),
                                   reinterpret_cast<const unsigned char*>(key.iv.data())) != 1)
        return false;
    // One spare block, as EVP_DecryptUpdate may ask for more room than its input.
    std::vector<unsigned char> out(cipher.size() + 16);
    int length = 0;
    int last = 0;
    // The last block is held back until the final call, which checks its padding: 32 cipher bytes
    // give 16 here and at most 15 more there.
    if (EVP_DecryptUpdate(ctx.get(), out.data(), &length, reinterpret_cast<const unsigned char*>(cipher.data()),
                          static_cast<int>(cipher.size())) != 1
        || EVP_DecryptFinal_ex(ctx.get(), out.data() + length, &last) != 1)
        return false;
    plain.assign(reinterpret_cast<const char*>(out.data()), static_cast<size_t>(length + last));
    return true;
}

} // namespace updateserver
