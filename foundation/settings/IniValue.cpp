#include "foundation/settings/IniValue.h"

#include "foundation/crypto/aesutils.h"

#include <stdexcept>

namespace {

// How each secured key is stored: SavedID as base64, SavedPassword as the
// "*"-marked cipher text.
constexpr int kSavedIdType = 0;
constexpr int kSavedPasswordType = 3;

int resolveId(const IniKey& key)
{
    return key.id != 0 ? key.id : iniKeyId(key.text);
}

} // namespace

IniValue::IniValue(std::string v, IniKey k)
    : value(std::move(v))
    , key(std::move(k))
{
    const int id = resolveId(key);
    secured = !value.empty() && (id == toInt(eKeyOfINI::SavedID) || id == toInt(eKeyOfINI::SavedPassword));
}

bool IniValue::heldStored(const IniKey& key)
{
    return resolveId(key) == toInt(eKeyOfINI::SavedPassword);
}

int IniValue::encryptionType() const
{
    return resolveId(key) == toInt(eKeyOfINI::SavedPassword) ? kSavedPasswordType : kSavedIdType;
}

std::string IniValue::toPlain() const
{
    if (!secured)
        return value;
    try {
        return aesutils::EncryptedText(value, encryptionType()).decrypt();
    } catch (const std::runtime_error&) {
        // Not in the stored form (for example not base64): kept as it is.
        return value;
    }
}

std::string IniValue::toStored() const
{
    if (!secured)
        return value;
    try {
        return aesutils::PlainText(value).encrypt(encryptionType()).text();
    } catch (const std::runtime_error&) {
        return value;
    }
}
