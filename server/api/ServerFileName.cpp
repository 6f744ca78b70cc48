/*
 * Checks a name against a fixed set of ASCII characters and logs a refusal. Slashes, spaces,
 * control characters and bytes above 0x7F fall outside the set.
 */
#include "server/api/ServerFileName.h"

#include "foundation/Log.h"

bool isSafeServerFileName(const std::string& name)
{
    // Both dot names consist of allowed characters, so the loop alone would accept them.
    if (name.empty() || name == "." || name == "..")
        return false;
    for (unsigned char c : name) {
        const bool allowed = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.'
                             || c == '_' || c == '-';
        if (!allowed)
            return false;
    }
    return true;
}

bool acceptServerFileName(const std::string& name, const char* what)
{
    if (isSafeServerFileName(name))
        return true;
    // Printed as hex: the refused name may hold control characters.
    std::string hex;
    static const char digits[] = "0123456789abcdef";
    // At most 64 bytes are printed, which bounds the line; the full size is logged beside them.
    for (size_t i = 0; i < name.size() && i < 64; ++i) {
        const unsigned char c = static_cast<unsigned char>(name[i]);
        // The unsigned copy keeps both indexes within 0 to 15: byte 0x2f prints as "2f".
        hex += digits[c >> 4];
        hex += digits[c & 15];
    }
    LOG_PRINT(LOG_ERROR, "refused %s from the server (%zu bytes: %s)", what, name.size(),
             hex.c_str());
    return false;
}
