/*
 * Encrypts and decrypts buffers with AES-CBC and PKCS#7 padding through OpenSSL, behind an
 * interface shaped like the Windows CryptoAPI. Its key containers are only names with holder
 * counts in a map of this process; no key is kept in them. An object acquires a container, then
 * takes a key, then an IV, and each step discards what was built on the one before, so a new key
 * needs a new IV. The key and cipher methods throw their failures internally and catch them
 * themselves, and fail() then throws on or returns false.
 */
#include "foundation/crypto/WinAES.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>

#include <cstdio>
#include <cstring>
#include <memory>
#include <mutex>
#include <map>
#include <vector>

using namespace winaes;

namespace winaes {

const char* errorName(uint32_t code)
{
    switch (code) {
// Each constant becomes a case that returns its own spelling, so name and value cannot drift
// apart. Two constants of equal value would not compile.
#define WINAES_NAME(c) case c: return #c;
    WINAES_NAME(ERROR_ACCESS_DENIED)
    WINAES_NAME(ERROR_INVALID_HANDLE)
    WINAES_NAME(ERROR_DEV_NOT_EXIST)
    WINAES_NAME(ERROR_INVALID_PARAMETER)
    WINAES_NAME(NTE_BAD_UID)
    WINAES_NAME(NTE_BAD_HASH)
    WINAES_NAME(NTE_BAD_KEY)
    WINAES_NAME(NTE_BAD_LEN)
    WINAES_NAME(NTE_BAD_DATA)
    WINAES_NAME(NTE_BAD_VER)
    WINAES_NAME(NTE_BAD_ALGID)
    WINAES_NAME(NTE_BAD_FLAGS)
    WINAES_NAME(NTE_BAD_TYPE)
    WINAES_NAME(NTE_BAD_KEY_STATE)
    WINAES_NAME(NTE_BAD_HASH_STATE)
    WINAES_NAME(NTE_NO_KEY)
    WINAES_NAME(NTE_NO_MEMORY)
    WINAES_NAME(NTE_EXISTS)
    WINAES_NAME(NTE_PERM)
    WINAES_NAME(NTE_NOT_FOUND)
    WINAES_NAME(NTE_DOUBLE_ENCRYPT)
    WINAES_NAME(NTE_BAD_PROVIDER)
    WINAES_NAME(NTE_BAD_PROV_TYPE)
    WINAES_NAME(NTE_BAD_KEYSET)
    WINAES_NAME(NTE_PROV_TYPE_NOT_DEF)
    WINAES_NAME(NTE_PROV_TYPE_ENTRY_BAD)
    WINAES_NAME(NTE_KEYSET_NOT_DEF)
    WINAES_NAME(NTE_KEYSET_ENTRY_BAD)
    WINAES_NAME(NTE_BAD_KEYSET_PARAM)
    WINAES_NAME(NTE_FAIL)
    WINAES_NAME(NTE_SYS_ERR)
    WINAES_NAME(NTE_SILENT_CONTEXT)
    WINAES_NAME(NTE_FIXEDPARAMETER)
    WINAES_NAME(NTE_INVALID_HANDLE)
    WINAES_NAME(NTE_INVALID_PARAMETER)
    WINAES_NAME(NTE_BUFFER_TOO_SMALL)
    WINAES_NAME(NTE_BUFFERS_OVERLAP)
    WINAES_NAME(NTE_DECRYPTION_FAILURE)
    WINAES_NAME(NTE_INTERNAL_ERROR)
#undef WINAES_NAME
    default:
        return "Unknown";
    }
}

} // namespace winaes

namespace {

const wchar_t kTemporaryContainer[] = L"Temporary - OK to Delete";
constexpr unsigned kBlock = 16;

// Kept per thread, so objects on different threads do not overwrite each other's code. Success
// does not clear it: opening a new container leaves NTE_BAD_KEYSET behind from the first row, so
// read it only after a failure.
thread_local uint32_t tLastError = 0;

// The provider rows, tried in order. Both names are served by the same
// cipher implementation; a row with newKeySet creates the container.
struct ProviderRow {
    const char* name;
    bool newKeySet;
};
const ProviderRow kProviders[] = {
    {"Microsoft Enhanced RSA and AES Cryptographic Provider", false},
    {"Microsoft Enhanced RSA and AES Cryptographic Provider", true},
    {"Microsoft Enhanced RSA and AES Cryptographic Provider (Prototype)", false},
    {"Microsoft Enhanced RSA and AES Cryptographic Provider (Prototype)", true},
};

// The key containers of this process, by name, with the number of objects
// holding each. A temporary container goes when its last holder does, so
// objects on several threads never pull it from under each other.
std::mutex gContainerMutex;
// Built on first use, which happens inside the WinAES constructor, so a static WinAES object is
// destroyed before the map it releases into.
std::map<std::wstring, int>& containers()
{
    static std::map<std::wstring, int> holders;
    return holders;
}

// Called with gContainerMutex held.
bool acquireRow(const std::wstring& name, const ProviderRow& row)
{
    auto it = containers().find(name);
    if (row.newKeySet) {
        if (it != containers().end()) {
            tLastError = NTE_EXISTS;
            return false;
        }
        containers()[name] = 1;
        return true;
    }
    if (it == containers().end()) {
        tLastError = NTE_BAD_KEYSET;
        return false;
    }
    ++it->second;
    return true;
}

// Gives up one hold. Two objects sharing a temporary container bring its count to 2; the first
// release leaves 1 and the entry stays, the second reaches 0 and erases it. Without deleteIt the
// entry stays at 0, and the container can still be opened later by name.
void releaseContainer(const std::wstring& name, bool deleteIt)
{
    std::lock_guard<std::mutex> lock(gContainerMutex);
    auto it = containers().find(name);
    if (it == containers().end())
        return;
    if (it->second > 0)
        --it->second;
    if (deleteIt && it->second == 0)
        containers().erase(it);
}

// Reads the thread's current error code, so it must run before another call can change that code.
std::string codeText(const std::string& prefix)
{
    char hex[16];
    std::snprintf(hex, sizeof hex, "%x", static_cast<unsigned>(tLastError));
    return prefix + errorName(tLastError) + " (0x" + hex + ")";
}

// Records the code and only builds the exception; the caller throws it.
WinAESException raise(uint32_t code, const char* message)
{
    tLastError = code;
    return WinAESException(message);
}

// The ranges are half open, so buffers that merely touch do not overlap: 16 bytes at 100 and 16
// bytes at 116 give 116 < 116, which is false. The addresses are compared as integers because
// ordering pointers into different arrays is unspecified.
bool overlap(const uint8_t* a, unsigned aSize, const uint8_t* b, unsigned bSize)
{
    const auto a0 = reinterpret_cast<uintptr_t>(a);
    const auto b0 = reinterpret_cast<uintptr_t>(b);
    return a0 < b0 + bSize && b0 < a0 + aSize;
}

// The default stands for 32, as SetKey admits no sizes but 16, 24 and 32.
const EVP_CIPHER* cipherFor(int keySize)
{
    switch (keySize) {
    case 16: return EVP_aes_128_cbc();
    case 24: return EVP_aes_192_cbc();
    default: return EVP_aes_256_cbc();
    }
}

struct CtxFree {
    void operator()(EVP_CIPHER_CTX* c) const { EVP_CIPHER_CTX_free(c); }
};

} // namespace

// Objects created without a name share one temporary container. If acquisition fails,
// THROW_EXCEPTION makes the constructor throw; otherwise the object exists without a provider and
// SetKey refuses every key.
WinAES::WinAES(const wchar_t* containerName, int flags) : mFlags(flags)
{
    if (!containerName) {
        mFlags |= DELETE_CONTAINER;
        containerName = kTemporaryContainer;
    }
    mContainerName = containerName;
    AcquireContext(mContainerName.c_str());
}

WinAES::~WinAES()
{
    destroyKey();
    if (mProvider)
        releaseContainer(mContainerName, (mFlags & DELETE_CONTAINER) != 0);
    mProvider = false;
}

uint32_t WinAES::lastError() { return tLastError; }
void WinAES::setLastError(uint32_t code) { tLastError = code; }

bool WinAES::fail(const WinAESException& e) const
{
    if (mFlags & THROW_EXCEPTION)
        throw e;
    return false;
}

void WinAES::destroyKey()
{
    // A plain memset of memory that is not read again may be optimized away; OPENSSL_cleanse is
    // not.
    OPENSSL_cleanse(mKey, sizeof mKey);
    OPENSSL_cleanse(mIv, sizeof mIv);
    mKeySize = 0;
    mIvSet = false;
}

bool WinAES::AcquireContext(const wchar_t* containerName)
{
    // Copied first, because the constructor passes a pointer into mContainerName, which is
    // assigned below.
    const std::wstring name = containerName ? containerName : L"";
    // The old container is given up before the new one is sought, so a failed call leaves the
    // object with no provider and no key. This must come before the lock below: releaseContainer
    // takes the same mutex, which is not recursive.
    if (mProvider) {
        destroyKey();
        releaseContainer(mContainerName, (mFlags & DELETE_CONTAINER) != 0);
        mProvider = false;
        mProviderIndex = -1;
    }
    // Held over the whole loop, so no other thread can create the container between one row's
    // failed open and the next row's creation.
    std::lock_guard<std::mutex> lock(gContainerMutex);
    for (int i = 0; i < static_cast<int>(sizeof kProviders / sizeof kProviders[0]); ++i) {
        if (kProviders[i].newKeySet && !(mFlags & CREATE_CONTAINER))
            continue;
        if (acquireRow(name, kProviders[i])) {
            mProvider = true;
            mProviderIndex = i;
            mContainerName = name;
            return true;
        }
    }
    return fail(WinAESException("AcquireContext: CryptAcquireContext failed"));
}

bool WinAES::SetKey(const uint8_t* key, int size)
{
    try {
        // The old key and IV go before the checks, so a refused call leaves the object without a
        // key rather than with the previous one.
        destroyKey();
        if (!mProvider)
            throw WinAESException("SetKey: Provider is not valid");
        if (!key)
            throw WinAESException("SetKey: Key buffer is NULL");
        if (size != 16 && size != 24 && size != 32)
            throw WinAESException("SetKey: Key size is not valid");
        std::memcpy(mKey, key, static_cast<size_t>(size));
        mKeySize = size;
        return true;
    } catch (const WinAESException& e) {
        return fail(e);
    }
}

bool WinAES::SetIv(const uint8_t* iv, int size)
{
    try {
        // A refused IV likewise leaves none set, and encryption and decryption then fail until
        // SetIv succeeds.
        mIvSet = false;
        if (!mKeySize)
            throw WinAESException("SetIv: key is not valid");
        if (!iv)
            throw WinAESException("SetIv: IV buffer is NULL");
        if (size != static_cast<int>(kBlock))
            throw WinAESException("SetIv: IV block size is not valid");
        std::memcpy(mIv, iv, kBlock);
        mIvSet = true;
        return true;
    } catch (const WinAESException& e) {
        return fail(e);
    }
}

bool WinAES::SetKeyWithIv(const uint8_t* key, int keySize, const uint8_t* iv, int ivSize)
{
    try {
        destroyKey();
        if (!mProvider)
            throw WinAESException("SetKeyWithIv: Provider is not valid");
        if (!key)
            throw WinAESException("SetKeyWithIv: Key buffer is not valid");
        if (keySize != 16 && keySize != 24 && keySize != 32)
            throw WinAESException("SetKeyWithIv: Key size is not valid");
        if (!iv)
            throw WinAESException("SetKeyWithIv: IV buffer is not valid");
        if (ivSize != static_cast<int>(kBlock))
            throw WinAESException("SetKeyWithIv: IV size is not valid");
        // The key must come first: SetKey wipes the IV, and SetIv demands a key.
        if (!SetKey(key, keySize))
            throw WinAESException("SetKeyWithIv: SetKey failed");
        if (!SetIv(iv, ivSize))
            throw WinAESException("SetKeyWithIv: SetIv failed");
        return true;
    } catch (const WinAESException& e) {
        return fail(e);
    }
}

// One whole-buffer pass with padding; the caller has checked the sizes.
bool WinAES::cipherPass(bool encrypt, uint8_t* buffer, unsigned dataSize, unsigned& outSize)
{
    std::unique_ptr<EVP_CIPHER_CTX, CtxFree> ctx(EVP_CIPHER_CTX_new());
    if (!ctx) {
        tLastError = NTE_NO_MEMORY;
        return false;
    }
    // The result is built apart from the caller's buffer and copied back only on success, so a
    // failed pass leaves the input as it was.
    std::vector<uint8_t> out(static_cast<size_t>(dataSize) + kBlock);
    size_t done = 0;
    // Each pass starts from the stored IV, which is not advanced, so successive calls are
    // independent messages and do not chain.
    bool ok = EVP_CipherInit_ex(ctx.get(), cipherFor(mKeySize), nullptr, mKey, mIv, encrypt ? 1 : 0) == 1;
    for (size_t at = 0; ok && at < dataSize;) {
        // EVP takes lengths as int, while dataSize may exceed that range. Pieces of 2^30 bytes
        // fit, so 3 GiB goes through in three updates.
        const int piece = static_cast<int>(std::min<size_t>(dataSize - at, size_t(1) << 30));
        int n = 0;
        ok = EVP_CipherUpdate(ctx.get(), out.data() + done, &n, buffer + at, piece) == 1;
        at += static_cast<size_t>(piece);
        done += static_cast<size_t>(n);
    }
    int last = 0;
    // On encryption this writes the padded last block; on decryption it checks the padding and
    // strips it.
    ok = ok && EVP_CipherFinal_ex(ctx.get(), out.data() + done, &last) == 1;
    if (ok) {
        done += static_cast<size_t>(last);
        std::memcpy(buffer, out.data(), done);
        outSize = static_cast<unsigned>(done);
    } else {
        tLastError = encrypt ? NTE_FAIL : NTE_BAD_DATA;
    }
    // After decryption this copy holds plain text, so it is wiped on success and failure alike.
    OPENSSL_cleanse(out.data(), out.size());
    return ok;
}

bool WinAES::Encrypt(uint8_t* buffer, unsigned bufferSize, unsigned dataSize, unsigned& outSize)
{
    try {
        if (!mKeySize)
            throw raise(NTE_BAD_KEY, "Encrypt(1): Key is not valid");
        if (!buffer)
            throw raise(ERROR_INVALID_USER_BUFFER, "Encrypt(1): Buffer is NULL");
        // Padding always adds at least one byte, so 16 bytes of data need a buffer of 32, and so
        // do 20. The sum is made in 64 bits because it could wrap in 32 for a very large dataSize.
        if (uint64_t(bufferSize) < (uint64_t(dataSize) & ~uint64_t(15)) + kBlock)
            throw raise(NTE_BUFFER_TOO_SMALL, "Encrypt(1): Buffer is too small");
        if (!mIvSet)
            throw raise(NTE_INVALID_PARAMETER, "Encrypt(1): IV has not been set");
        if (!cipherPass(true, buffer, dataSize, outSize)) {
            outSize = 0;
            throw WinAESException(codeText("Encrypt(1): CryptEncrypt failed - "));
        }
        return true;
    } catch (const WinAESException& e) {
        return fail(e);
    }
}

// On entry cipherSize is the room in the output buffer; on success it becomes the length of the
// cipher text. A null plain pointer is accepted with size 0 and gives one block of padding.
bool WinAES::Encrypt(const uint8_t* plain, unsigned plainSize, uint8_t* cipher, unsigned& cipherSize)
{
    try {
        if (!plain && plainSize != 0)
            throw raise(ERROR_INVALID_USER_BUFFER, "Encrypt(2): Plain text buffer is not valid");
        if (!cipher)
            throw raise(ERROR_INVALID_USER_BUFFER, "Encrypt(2): Cipher text buffer is not valid");
        if (plain && overlap(plain, plainSize, cipher, cipherSize))
            throw raise(NTE_BUFFERS_OVERLAP, "Encrypt(2): Buffers overlap");
        // This protects only the copy below. Room for the padding is checked by the in-place
        // Encrypt: 16 bytes into a 16-byte buffer pass here and fail there.
        if (plainSize > cipherSize)
            throw WinAESException("Encrypt(2): Unable to prepare plaintext buffer");
        if (plainSize)
            std::memcpy(cipher, plain, plainSize);
        unsigned out = 0;
        // With THROW_EXCEPTION the inner call throws instead of returning false, so the caller
        // sees its "Encrypt(1)" message.
        if (!Encrypt(cipher, cipherSize, plainSize, out)) {
            cipherSize = 0;
            throw WinAESException(codeText("Encrypt(2): Encryption failed - "));
        }
        cipherSize = out;
        return true;
    } catch (const WinAESException& e) {
        return fail(e);
    }
}

// Decrypts in place; outSize is the length without padding. For a dataSize of 0 the subtraction in
// the size check wraps to 4294967280, so a buffer of ordinary size is refused as too small.
bool WinAES::Decrypt(uint8_t* buffer, unsigned bufferSize, unsigned dataSize, unsigned& outSize)
{
    try {
        if (!mKeySize)
            throw raise(NTE_BAD_KEY, "Decrypt(1): Key is not valid");
        if (!buffer)
            throw raise(ERROR_INVALID_USER_BUFFER, "Decrypt(1): Buffer is NULL");
        if (dataSize % kBlock != 0)
            throw raise(NTE_BAD_DATA, "Decrypt(1): Data size is not a multple of block size");
        // The data must lie in the buffer; a size below one block never decrypts.
        if (bufferSize <= dataSize - kBlock || bufferSize < dataSize)
            throw raise(NTE_BUFFER_TOO_SMALL, "Decrypt(1): Buffer is too small");
        if (!mIvSet)
            throw raise(NTE_INVALID_PARAMETER, "Decrypt(1): IV has not been set");
        if (!cipherPass(false, buffer, dataSize, outSize)) {
            outSize = 0;
            throw WinAESException(codeText("Decrypt(1): CryptDecrypt failed - "));
        }
        return true;
    } catch (const WinAESException& e) {
        return fail(e);
    }
}

bool WinAES::Decrypt(const uint8_t* cipher, unsigned cipherSize, uint8_t* plain, unsigned& plainSize)
{
    try {
        if (!cipher || !plain)
            throw raise(ERROR_INVALID_USER_BUFFER, "Decrypt(2): Buffer is NULL");
        if (overlap(cipher, cipherSize, plain, plainSize))
            throw raise(NTE_BUFFERS_OVERLAP, "Decrypt(2): Buffers overlap");
        // The output needs room for the whole cipher text, although the result is shorter: 32
        // bytes that decrypt to 20 still need 32.
        if (cipherSize > plainSize)
            throw WinAESException("Decrypt(2): Unable to prepare decryption buffer");
        if (cipherSize)
            std::memcpy(plain, cipher, cipherSize);
        unsigned out = 0;
        // The buffer size passed on is cipherSize, so the pass is confined to the bytes just
        // copied.
        if (!Decrypt(plain, cipherSize, cipherSize, out)) {
            plainSize = 0;
            throw WinAESException(codeText("Decrypt(2): Decryption failed - "));
        }
        plainSize = out;
        return true;
    } catch (const WinAESException& e) {
        return fail(e);
    }
}

// Rounds down to whole blocks and adds one, which gives 16 for 15 and 32 for 16.
bool WinAES::EncryptedSize(unsigned n, unsigned& out)
{
    out = (n & ~15u) + kBlock;
    return true;
}

// Gives an upper bound, since the padding length is known only after decryption; the real text is
// 1 to 16 bytes shorter. A size that is not whole blocks leaves out untouched.
bool WinAES::DecryptedSize(unsigned n, unsigned& out)
{
    if (n % kBlock != 0)
        return false;
    out = n;
    return true;
}
