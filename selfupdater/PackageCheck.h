#pragma once
// The check of a downloaded package against its description, made before
// anything of the installation is touched: its length must equal the
// description's size and its SHA-1 digest the description's hash.
#include <cstdint>
#include <string>

namespace vantrel {

enum class PackageVerdict {
    Good,
    BadHash,     // the description's hash is missing or not 40 hex digits
    Unreadable,  // the file cannot be read
    WrongSize,
    WrongHash,
};

const char* packageVerdictText(PackageVerdict verdict);

// True when `hash` is 40 hexadecimal digits (either case).
bool isSha1Text(const std::string& hash);
// The SHA-1 digest of the file as 40 lower-case hex digits; false when the
// file cannot be read.
bool sha1OfFile(const std::string& path, std::string& digest);

PackageVerdict checkPackage(const std::string& path, std::int64_t expectedSize, const std::string& expectedSha1);

} // namespace vantrel
