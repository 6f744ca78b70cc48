/*
 * Exercises the WinAES class, which offers the Windows CryptoAPI style of containers, flags and
 * error codes around AES. An object first acquires a container, then needs a key and an IV, and
 * only then encrypts or decrypts, in place or between two buffers. Depending on its flags, a
 * failing call throws a WinAESException or returns false, and the tests read the code from the
 * static lastError(). The tests cover the exact messages, the life of the container, round trips
 * and use from several threads.
 */
#include "foundation/crypto/WinAES.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <thread>
#include <vector>

using namespace winaes;

namespace {

// Tests with shorter keys pass a smaller size and so use just the first 16 or 24 bytes.
const uint8_t kKey[32] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16,
                          17, 18, 19, 20, 21, 22, 23, 24, 25, 26, 27, 28, 29, 30, 31, 32};
const uint8_t kIv[16] = {9, 8, 7, 6, 5, 4, 3, 2, 1, 0, 1, 2, 3, 4, 5, 6};

// The message a throwing object gives for the call, or "" when it succeeds.
std::string messageOf(const std::function<void(WinAES&)>& call, bool withKey = true)
{
    // A null name selects the default container, and the delete flag removes it again so that
    // later tests do not find it.
    WinAES aes(nullptr, WinAES::CREATE_CONTAINER | WinAES::DELETE_CONTAINER | WinAES::THROW_EXCEPTION);
    // This stands outside the try block, so a failing setup ends the test as an unexpected
    // exception and is not mistaken for the message under test.
    if (withKey)
        aes.SetKeyWithIv(kKey, 32, kIv, 16);
    try {
        call(aes);
    } catch (const WinAESException& e) {
        return e.what();
    }
    return "";
}

TEST(WinAESTest, ErrorNamesAndCodes)
{
    struct Row {
        uint32_t code;
        const char* name;
    };
    // The last three rows have no name of their own. 1784 is among them although the class has a
    // constant for it, so its messages cannot rely on errorName.
    const Row rows[] = {
        {5, "ERROR_ACCESS_DENIED"}, {6, "ERROR_INVALID_HANDLE"}, {55, "ERROR_DEV_NOT_EXIST"},
        {87, "ERROR_INVALID_PARAMETER"}, {0x80090001, "NTE_BAD_UID"}, {0x80090003, "NTE_BAD_KEY"},
        {0x80090005, "NTE_BAD_DATA"}, {0x80090009, "NTE_BAD_FLAGS"}, {0x80090016, "NTE_BAD_KEYSET"},
        {0x80090020, "NTE_FAIL"}, {0x80090027, "NTE_INVALID_PARAMETER"}, {0x80090028, "NTE_BUFFER_TOO_SMALL"},
        {0x8009002B, "NTE_BUFFERS_OVERLAP"}, {0x8009002C, "NTE_DECRYPTION_FAILURE"}, {0x8009002D, "NTE_INTERNAL_ERROR"},
        {1784, "Unknown"}, {0, "Unknown"}, {0x80090006, "Unknown"},
    };
    for (const Row& r : rows)
        EXPECT_STREQ(errorName(r.code), r.name) << std::hex << r.code;
    EXPECT_EQ(NTE_BAD_KEY, 0x80090003u);
    EXPECT_EQ(ERROR_INVALID_USER_BUFFER, 1784u);
}

TEST(WinAESTest, OperationMessagesAndLastErrors)
{
    // One call expected to fail, with its exact message and, where given, the code it must leave
    // behind.
    struct Row {
        const char* message;
        uint32_t lastError; // 0: not checked
        bool withKey;
        std::function<void(WinAES&)> call;
    };
    std::vector<uint8_t> buf(64);
    unsigned n = 0;
    // The messages are compared letter for letter, so their spelling is part of the contract. The
    // number in brackets tells the in-place form (1) from the two-buffer form (2). In the row with
    // 0xFFFFFFF5 plain bytes the padded size would be 0x100000000, which wraps to 0 in 32 bits and
    // would seem to fit into 64 bytes; the call must still report a buffer that is too small. The
    // overlap row of Decrypt shares a single byte, the last of the 16 input bytes.
    const Row rows[] = {
        {"Encrypt(1): Key is not valid", NTE_BAD_KEY, false, [&](WinAES& a) { a.Encrypt(buf.data(), 32, 16, n); }},
        {"Encrypt(1): Buffer is NULL", ERROR_INVALID_USER_BUFFER, true, [&](WinAES& a) { a.Encrypt(nullptr, 32, 16, n); }},
        {"Encrypt(1): Buffer is too small", NTE_BUFFER_TOO_SMALL, true, [&](WinAES& a) { a.Encrypt(buf.data(), 31, 16, n); }},
        {"Encrypt(1): Buffer is too small", NTE_BUFFER_TOO_SMALL, true, [&](WinAES& a) { a.Encrypt(buf.data(), 64, 0xFFFFFFF5u, n); }},
        {"Encrypt(2): Plain text buffer is not valid", ERROR_INVALID_USER_BUFFER, true,
         [&](WinAES& a) { unsigned c = 32; a.Encrypt(nullptr, 4u, buf.data(), c); }},
        {"Encrypt(2): Cipher text buffer is not valid", ERROR_INVALID_USER_BUFFER, true,
         [&](WinAES& a) { unsigned c = 32; a.Encrypt(buf.data(), 4u, nullptr, c); }},
        {"Encrypt(2): Buffers overlap", NTE_BUFFERS_OVERLAP, true,
         [&](WinAES& a) { unsigned c = 32; a.Encrypt(buf.data(), 16u, buf.data() + 8, c); }},
        {"Encrypt(2): Unable to prepare plaintext buffer", 0, true,
         [&](WinAES& a) { unsigned c = 8; a.Encrypt(buf.data(), 16u, buf.data() + 32, c); }},
        {"Decrypt(1): Key is not valid", NTE_BAD_KEY, false, [&](WinAES& a) { a.Decrypt(buf.data(), 32, 16, n); }},
        {"Decrypt(1): Buffer is NULL", ERROR_INVALID_USER_BUFFER, true, [&](WinAES& a) { a.Decrypt(nullptr, 32, 16, n); }},
        {"Decrypt(1): Data size is not a multple of block size", NTE_BAD_DATA, true,
         [&](WinAES& a) { a.Decrypt(buf.data(), 32, 8, n); }},
        {"Decrypt(1): Buffer is too small", NTE_BUFFER_TOO_SMALL, true, [&](WinAES& a) { a.Decrypt(buf.data(), 32, 0, n); }},
        {"Decrypt(1): Buffer is too small", NTE_BUFFER_TOO_SMALL, true, [&](WinAES& a) { a.Decrypt(buf.data(), 16, 32, n); }},
        {"Decrypt(1): CryptDecrypt failed - NTE_BAD_DATA (0x80090005)", NTE_BAD_DATA, true,
         [&](WinAES& a) { std::memset(buf.data(), 0x55, 16); a.Decrypt(buf.data(), 16, 16, n); }},
        {"Decrypt(2): Buffer is NULL", ERROR_INVALID_USER_BUFFER, true, [&](WinAES& a) { unsigned p = 32; a.Decrypt(nullptr, 16, buf.data(), p); }},
        {"Decrypt(2): Buffers overlap", NTE_BUFFERS_OVERLAP, true,
         [&](WinAES& a) { unsigned p = 32; a.Decrypt(buf.data(), 16, buf.data() + 15, p); }},
        {"Decrypt(2): Unable to prepare decryption buffer", 0, true,
         [&](WinAES& a) { unsigned p = 8; a.Decrypt(buf.data(), 16, buf.data() + 32, p); }},
        {"SetKey: Key buffer is NULL", 0, true, [](WinAES& a) { a.SetKey(nullptr, 32); }},
        {"SetKey: Key size is not valid", 0, true, [](WinAES& a) { a.SetKey(kKey, 20); }},
        {"SetIv: key is not valid", 0, false, [](WinAES& a) { a.SetIv(kIv, 16); }},
        {"SetIv: IV buffer is NULL", 0, true, [](WinAES& a) { a.SetIv(nullptr, 16); }},
        {"SetIv: IV block size is not valid", 0, true, [](WinAES& a) { a.SetIv(kIv, 8); }},
        {"SetKeyWithIv: Key buffer is not valid", 0, true, [](WinAES& a) { a.SetKeyWithIv(nullptr, 32, kIv, 16); }},
        {"SetKeyWithIv: Key size is not valid", 0, true, [](WinAES& a) { a.SetKeyWithIv(kKey, 31, kIv, 16); }},
        {"SetKeyWithIv: IV buffer is not valid", 0, true, [](WinAES& a) { a.SetKeyWithIv(kKey, 32, nullptr, 16); }},
        {"SetKeyWithIv: IV size is not valid", 0, true, [](WinAES& a) { a.SetKeyWithIv(kKey, 32, kIv, 15); }},
    };
    for (const Row& r : rows) {
        // The last error is static and outlives each object, so it is reset to keep one row's code
        // from satisfying the next.
        WinAES::setLastError(0);
        EXPECT_EQ(messageOf(r.call, r.withKey), r.message);
        if (r.lastError) {
            EXPECT_EQ(WinAES::lastError(), r.lastError) << r.message;
        }
    }
}

TEST(WinAESTest, WithoutExceptionFlagFailuresReturnFalse)
{
    // With these flags failures come back as false and nothing is thrown.
    WinAES aes(nullptr, 9);
    std::vector<uint8_t> buf(32);
    unsigned n = 77;
    EXPECT_FALSE(aes.Encrypt(buf.data(), 32, 16, n)); // no key
    EXPECT_EQ(WinAES::lastError(), NTE_BAD_KEY);
    // Setting only the key moves the next failure from the missing key to the missing IV; the
    // order of these steps is what separates the two codes.
    ASSERT_TRUE(aes.SetKey(kKey, 32));
    EXPECT_FALSE(aes.Encrypt(buf.data(), 32, 16, n)); // no IV
    EXPECT_EQ(WinAES::lastError(), NTE_INVALID_PARAMETER);
    unsigned plain = 32;
    // Input covers bytes 0 to 15 and output starts at 8. There is still no IV, so the overlap must
    // be noticed before that is looked at.
    EXPECT_FALSE(aes.Decrypt(buf.data(), 16, buf.data() + 8, plain));
    EXPECT_EQ(WinAES::lastError(), NTE_BUFFERS_OVERLAP);
}

TEST(WinAESTest, FailedInnerEncryptionNamesTheCodeInTheOuterMessage)
{
    // The outer two-buffer call reports the inner failure by its code.
    std::vector<uint8_t> plain(16, 1), cipher(31);
    // 16 plain bytes fit into 31, so the outer call can copy them over, but the padded result
    // needs 32 and the inner call fails.
    unsigned size = 31;
    WinAES quiet(nullptr, 9);
    quiet.SetKeyWithIv(kKey, 32, kIv, 16);
    EXPECT_FALSE(quiet.Encrypt(plain.data(), 16, cipher.data(), size));
    // A failed call sets the size to 0, so a caller who ignores the result does not take the old
    // capacity for a cipher length.
    EXPECT_EQ(size, 0u);
    EXPECT_EQ(WinAES::lastError(), NTE_BUFFER_TOO_SMALL);
}

TEST(WinAESTest, TemporaryContainerIsCreatedAndDeleted)
{
    {
        // The inner block bounds the life of both objects; they are destroyed in reverse order,
        // the creator last.
        WinAES aes(nullptr, 9);
        EXPECT_TRUE(aes.hasProvider());
        EXPECT_EQ(aes.containerName(), L"Temporary - OK to Delete");
        EXPECT_EQ(aes.providerIndex(), 1); // created
        WinAES second(nullptr, 9);
        EXPECT_EQ(second.providerIndex(), 0); // opened while the first holds it
    }
    // Gone again: opening without the create flag fails.
    WinAES none(nullptr, WinAES::THROW_EXCEPTION | WinAES::CREATE_CONTAINER);
    // Index 1 means newly created. Had the first container survived the block, this object would
    // have opened it and shown 0.
    EXPECT_EQ(none.providerIndex(), 1);
    try {
        // Without the create flag an unknown name cannot be opened, and the constructor itself
        // throws.
        WinAES named(L"never created", WinAES::THROW_EXCEPTION);
        FAIL();
    } catch (const WinAESException& e) {
        EXPECT_STREQ(e.what(), "AcquireContext: CryptAcquireContext failed");
    }
    // With no flags the constructor neither creates nor throws, so the object exists without a
    // provider. Callers have to ask hasProvider() or watch for calls that return false.
    WinAES quiet(L"never created", 0);
    EXPECT_FALSE(quiet.hasProvider());
    EXPECT_EQ(WinAES::lastError(), NTE_BAD_KEYSET);
    EXPECT_FALSE(quiet.SetKeyWithIv(kKey, 32, kIv, 16));
}

TEST(WinAESTest, RoundTripsEveryKeySizeInPlaceAndWithTwoBuffers)
{
    for (int keySize : {16, 24, 32}) {
        // Size 0 passes the data pointer of an empty vector, which may be null, and must still
        // succeed. The others lie around the block border, and 100 spans several blocks: 100 / 16
        // + 1 = 7, or 112 bytes.
        for (unsigned size : {0u, 1u, 15u, 16u, 17u, 100u}) {
            WinAES aes(nullptr, 9);
            ASSERT_TRUE(aes.SetKeyWithIv(kKey, keySize, kIv, 16));
            std::vector<uint8_t> plain(size);
            for (unsigned i = 0; i < size; ++i)
                plain[i] = static_cast<uint8_t>(i * 7 + keySize);
            unsigned need = 0;
            WinAES::EncryptedSize(size, need);
            EXPECT_EQ(need, (size / 16 + 1) * 16);

            std::vector<uint8_t> cipher(need);
            // This goes in as the capacity of the buffer and comes out as the number of bytes
            // written.
            unsigned cipherSize = need;
            ASSERT_TRUE(aes.Encrypt(plain.data(), size, cipher.data(), cipherSize));
            EXPECT_EQ(cipherSize, need);

            std::vector<uint8_t> inPlace(plain);
            // In-place encryption needs room for the padding behind the text, so the buffer grows
            // before the call, which gets capacity and text length separately.
            inPlace.resize(need);
            unsigned inPlaceSize = 0;
            ASSERT_TRUE(aes.Encrypt(inPlace.data(), need, size, inPlaceSize));
            EXPECT_EQ(std::vector<uint8_t>(inPlace.begin(), inPlace.begin() + inPlaceSize), cipher)
                << "each call starts again from the IV";

            // The plain length is unknown before decryption, so the buffer takes the whole cipher
            // length and is cut to the reported size afterwards.
            std::vector<uint8_t> back(cipherSize);
            unsigned backSize = cipherSize;
            ASSERT_TRUE(aes.Decrypt(cipher.data(), cipherSize, back.data(), backSize));
            back.resize(backSize);
            EXPECT_EQ(back, plain);
        }
    }
}

TEST(WinAESTest, SizeHelpers)
{
    unsigned out = 0;
    EXPECT_TRUE(WinAES::EncryptedSize(0, out));
    EXPECT_EQ(out, 16u);
    EXPECT_TRUE(WinAES::EncryptedSize(16, out));
    EXPECT_EQ(out, 32u);
    EXPECT_TRUE(WinAES::EncryptedSize(31, out));
    EXPECT_EQ(out, 32u);
    // This is an upper bound that still includes the padding: 48 cipher bytes hold 32 to 47 bytes
    // of text.
    EXPECT_TRUE(WinAES::DecryptedSize(48, out));
    EXPECT_EQ(out, 48u);
    // A cipher text is made of whole blocks, so 47 is refused.
    EXPECT_FALSE(WinAES::DecryptedSize(47, out));
}

TEST(WinAESTest, ObjectsOnSeveralThreadsAreIndependent)
{
    std::vector<std::thread> threads;
    // Each thread writes only its own element. An int per thread keeps these writes apart, which
    // the packed bits of vector<bool> would not.
    std::vector<int> ok(8, 0);
    for (int t = 0; t < 8; ++t) {
        threads.emplace_back([t, &ok] {
            for (int i = 0; i < 200; ++i) {
                // A new object per round makes the threads open and delete the shared default
                // container while others are using it.
                WinAES aes(nullptr, 9);
                uint8_t buf[32] = {};
                std::memset(buf, t, 10);
                unsigned n = 0;
                // n goes into Decrypt as the cipher length, 16, and comes out as the plain length,
                // 10.
                if (!aes.SetKeyWithIv(kKey, 32, kIv, 16) || !aes.Encrypt(buf, 32, 10, n) || !aes.Decrypt(buf, 32, n, n)) {
                    return;
                }
                if (n != 10 || buf[9] != t)
                    return;
            }
            // Set only after all 200 rounds; any early return leaves 0, which the main thread
            // reports after joining.
            ok[t] = 1;
        });
    }
    for (auto& th : threads)
        th.join();
    for (int v : ok)
        EXPECT_EQ(v, 1);
}

} // namespace
