#pragma once
// One settings value with its key. SavedID and SavedPassword are stored
// encoded: SavedID as base64, SavedPassword as "*" and the base64 of its
// cipher text. SavedID is held plain in memory; SavedPassword stays in its
// stored form there and is decoded only when it is read, since its key
// comes with the deployment, which may be read after the settings files.
#include "foundation/settings/IniKey.h"

#include <string>

struct IniValue {
    std::string value;
    IniKey key;
    bool secured = false;

    // `key` is resolved by number, or by looking its text up among the key
    // names; the value is secured when it is not empty and the key is
    // SavedID or SavedPassword.
    IniValue(std::string value, IniKey key);

    // The plain form of a stored value; a value that cannot be decoded is
    // returned unchanged.
    std::string toPlain() const;
    // The stored form of a plain value.
    std::string toStored() const;

    // True for the key whose value memory holds in its stored form.
    static bool heldStored(const IniKey& key);

private:
    int encryptionType() const;
};
