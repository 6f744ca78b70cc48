#pragma once
// Decryption of the encrypted fields the program sends (AES-256-CBC with
// PKCS#7 padding, standard base64), with keys handed to the server.
#include <string>

namespace updateserver {

struct CipherKey {
    std::string key;  // 32 bytes
    std::string iv;   // 16 bytes
    bool valid() const { return key.size() == 32 && iv.size() == 16; }
};

// False when the text is not base64 or does not decrypt.
bool decryptField(const CipherKey& key, const std::string& base64Text, std::string& plain);

} // namespace updateserver
