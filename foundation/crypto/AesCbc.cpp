// AES-CBC with PKCS#7 padding through OpenSSL's EVP interface.
#include "foundation/crypto/aesutils.h"

#include <openssl/evp.h>

#include <memory>
#include <stdexcept>

namespace aesutils {

namespace {

// The AES block size in bytes, which is also the IV size and the most that padding can add.
constexpr size_t kBlock = 16;

// Must run before OpenSSL is called: EVP reads as many key and IV bytes as the cipher needs and is
// never told how long the vectors are.
void checkSizes(const Bytes& key, size_t keySize, const Bytes& iv)
{
    if (key.size() != keySize)
        throw std::length_error("expected encryption key size to be " + std::to_string(keySize)
                                + " bytes, but instead found key to be " + std::to_string(key.size()) + " bytes");
    if (iv.size() != kBlock)
        throw std::length_error("expected iv size to be " + std::to_string(kBlock)
                                + " bytes, but instead found iv to be " + std::to_string(iv.size()) + " bytes");
}

struct CtxFree {
    void operator()(EVP_CIPHER_CTX* c) const { EVP_CIPHER_CTX_free(c); }
};

// One whole-buffer pass; false when OpenSSL refuses (a bad padding on decryption).
bool run(const EVP_CIPHER* cipher, bool encrypt, const Bytes& in, const Bytes& key, const Bytes& iv, Bytes& out)
{
    std::unique_ptr<EVP_CIPHER_CTX, CtxFree> ctx(EVP_CIPHER_CTX_new());
    if (!ctx)
        throw std::bad_alloc();
    // Padding adds 1 to 16 bytes, so one extra block is enough: 5 bytes become 16, and 16 become
    // 32.
    out.assign(in.size() + kBlock, 0);
    int n1 = 0;
    int n2 = 0;
    // The chain stops at the first call that fails; n1 tells the final call where the last block
    // goes.
    const bool ok = EVP_CipherInit_ex(ctx.get(), cipher, nullptr, key.data(), iv.data(), encrypt ? 1 : 0) == 1
        && EVP_CipherUpdate(ctx.get(), out.data(), &n1, in.data(), static_cast<int>(in.size())) == 1
        && EVP_CipherFinal_ex(ctx.get(), out.data() + n1, &n2) == 1;
    // After a failure the output is emptied, so no partly decrypted bytes reach the caller.
    out.resize(ok ? static_cast<size_t>(n1 + n2) : 0);
    return ok;
}

// Empty plain text is accepted and gives one block that is all padding.
Bytes encryptWith(const EVP_CIPHER* cipher, size_t keySize, const Bytes& plain, const Bytes& key, const Bytes& iv)
{
    checkSizes(key, keySize, iv);
    Bytes out;
    if (!run(cipher, true, plain, key, iv, out))
        throw std::runtime_error("AES-CBC encryption failed.");
    return out;
}

Bytes decryptWith(const EVP_CIPHER* cipher, size_t keySize, const Bytes& data, const Bytes& key, const Bytes& iv)
{
    checkSizes(key, keySize, iv);
    Bytes out;
    // Padded cipher text is at least one whole block. A wrong length and a bad padding raise the
    // same error.
    if (data.empty() || data.size() % kBlock != 0 || !run(cipher, false, data, key, iv, out))
        throw std::runtime_error("Input is not valid AES-CBC cipher text.");
    return out;
}

} // namespace

// The 32 is the key length in bytes that this cipher reads; the two must change together.
Bytes encryptAes256Cbc(const Bytes& plain, const Bytes& key, const Bytes& iv)
{
    return encryptWith(EVP_aes_256_cbc(), 32, plain, key, iv);
}

Bytes encryptAes128Cbc(const Bytes& plain, const Bytes& key, const Bytes& iv)
{
    return encryptWith(EVP_aes_128_cbc(), 16, plain, key, iv);
}

Bytes decryptAes256Cbc(const Bytes& cipher, const Bytes& key, const Bytes& iv)
{
    return decryptWith(EVP_aes_256_cbc(), 32, cipher, key, iv);
}

Bytes decryptAes128Cbc(const Bytes& cipher, const Bytes& key, const Bytes& iv)
{
    return decryptWith(EVP_aes_128_cbc(), 16, cipher, key, iv);
}

} // namespace aesutils
