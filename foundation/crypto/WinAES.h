#pragma once
// AES-256/192/128 in CBC mode with PKCS#7 padding on whole buffers, behind
// the interface of a key-container crypto provider: construct (acquire the
// provider and a named or temporary key container), set key and IV, one
// operation, destroy. Every failure either returns false or throws
// WinAESException, as the object's flags choose; each message names the
// operation and, for failed cipher calls, the error code by name. The thread's
// last error code (lastError) is set the way the provider sets it.
#include <cstdint>
#include <exception>
#include <string>

namespace winaes {

// Error codes, with the values of the provider interface they stand for.
constexpr uint32_t ERROR_ACCESS_DENIED = 5;
constexpr uint32_t ERROR_INVALID_HANDLE = 6;
constexpr uint32_t ERROR_DEV_NOT_EXIST = 55;
constexpr uint32_t ERROR_INVALID_PARAMETER = 87;
constexpr uint32_t ERROR_INVALID_USER_BUFFER = 1784;
constexpr uint32_t NTE_BAD_UID = 0x80090001;
constexpr uint32_t NTE_BAD_HASH = 0x80090002;
constexpr uint32_t NTE_BAD_KEY = 0x80090003;
constexpr uint32_t NTE_BAD_LEN = 0x80090004;
constexpr uint32_t NTE_BAD_DATA = 0x80090005;
constexpr uint32_t NTE_BAD_VER = 0x80090007;
constexpr uint32_t NTE_BAD_ALGID = 0x80090008;
constexpr uint32_t NTE_BAD_FLAGS = 0x80090009;
constexpr uint32_t NTE_BAD_TYPE = 0x8009000A;
constexpr uint32_t NTE_BAD_KEY_STATE = 0x8009000B;
constexpr uint32_t NTE_BAD_HASH_STATE = 0x8009000C;
constexpr uint32_t NTE_NO_KEY = 0x8009000D;
constexpr uint32_t NTE_NO_MEMORY = 0x8009000E;
constexpr uint32_t NTE_EXISTS = 0x8009000F;
constexpr uint32_t NTE_PERM = 0x80090010;
constexpr uint32_t NTE_NOT_FOUND = 0x80090011;
constexpr uint32_t NTE_DOUBLE_ENCRYPT = 0x80090012;
constexpr uint32_t NTE_BAD_PROVIDER = 0x80090013;
constexpr uint32_t NTE_BAD_PROV_TYPE = 0x80090014;
constexpr uint32_t NTE_BAD_KEYSET = 0x80090016;
constexpr uint32_t NTE_PROV_TYPE_NOT_DEF = 0x80090017;
constexpr uint32_t NTE_PROV_TYPE_ENTRY_BAD = 0x80090018;
constexpr uint32_t NTE_KEYSET_NOT_DEF = 0x80090019;
constexpr uint32_t NTE_KEYSET_ENTRY_BAD = 0x8009001A;
constexpr uint32_t NTE_BAD_KEYSET_PARAM = 0x8009001F;
constexpr uint32_t NTE_FAIL = 0x80090020;
constexpr uint32_t NTE_SYS_ERR = 0x80090021;
constexpr uint32_t NTE_SILENT_CONTEXT = 0x80090022;
constexpr uint32_t NTE_FIXEDPARAMETER = 0x80090025;
constexpr uint32_t NTE_INVALID_HANDLE = 0x80090026;
constexpr uint32_t NTE_INVALID_PARAMETER = 0x80090027;
constexpr uint32_t NTE_BUFFER_TOO_SMALL = 0x80090028;
constexpr uint32_t NTE_BUFFERS_OVERLAP = 0x8009002B;
constexpr uint32_t NTE_DECRYPTION_FAILURE = 0x8009002C;
constexpr uint32_t NTE_INTERNAL_ERROR = 0x8009002D;

// The symbolic name of a code of the list above; "Unknown" for any other.
const char* errorName(uint32_t code);

} // namespace winaes

class WinAESException : public std::exception {
public:
    explicit WinAESException(std::string message) : mMessage(std::move(message)) {}
    const char* what() const noexcept override { return mMessage.c_str(); }

private:
    std::string mMessage;
};

class WinAES {
public:
    enum Flags : int {
        CREATE_CONTAINER = 0x1,  // a provider row that creates the container may be tried
        DELETE_CONTAINER = 0x8,  // temporary container: delete it on destruction
        THROW_EXCEPTION = 0x10,  // throw WinAESException instead of returning false
    };

    // A null name opens the temporary container "Temporary - OK to Delete"
    // and adds DELETE_CONTAINER.
    explicit WinAES(const wchar_t* containerName = nullptr, int flags = CREATE_CONTAINER | DELETE_CONTAINER);
    virtual ~WinAES();

    WinAES(const WinAES&) = delete;
    WinAES& operator=(const WinAES&) = delete;

    bool AcquireContext(const wchar_t* containerName);

    bool SetKey(const uint8_t* key, int size);
    bool SetIv(const uint8_t* iv, int size);
    bool SetKeyWithIv(const uint8_t* key, int keySize, const uint8_t* iv, int ivSize);

    // In place: dataSize plain bytes in a buffer of bufferSize; outSize the cipher length.
    bool Encrypt(uint8_t* buffer, unsigned bufferSize, unsigned dataSize, unsigned& outSize);
    // cipherSize: in the cipher buffer's size, out the cipher length.
    bool Encrypt(const uint8_t* plain, unsigned plainSize, uint8_t* cipher, unsigned& cipherSize);
    bool Decrypt(uint8_t* buffer, unsigned bufferSize, unsigned dataSize, unsigned& outSize);
    bool Decrypt(const uint8_t* cipher, unsigned cipherSize, uint8_t* plain, unsigned& plainSize);

    // (n with its low four bits cleared) + 16; always true.
    static bool EncryptedSize(unsigned n, unsigned& out);
    // false when n is not a multiple of 16, else out = n.
    static bool DecryptedSize(unsigned n, unsigned& out);

    // The calling thread's last error code.
    static uint32_t lastError();
    static void setLastError(uint32_t code);

    const std::wstring& containerName() const { return mContainerName; }
    int providerIndex() const { return mProviderIndex; }
    int flags() const { return mFlags; }
    bool hasProvider() const { return mProvider; }
    bool hasKey() const { return mKeySize != 0; }
    bool ivSet() const { return mIvSet; }

private:
    void destroyKey();
    bool fail(const WinAESException& e) const; // throws or returns false
    bool cipherPass(bool encrypt, uint8_t* buffer, unsigned dataSize, unsigned& outSize);

    bool mProvider = false;
    uint8_t mKey[32] = {};
    int mKeySize = 0;
    uint8_t mIv[16] = {};
    std::wstring mContainerName;
    bool mIvSet = false;
    int mFlags = 0;
    int mProviderIndex = -1;
};
