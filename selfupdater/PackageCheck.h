#pragma once
// The check of a downloaded package against its description, made before
// anything of the installation is touched: its length must equal the
// description's size and its SHA-1 digest the description's hash.
#include <cstddef>
#include <cstdint>
#include <memory>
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

// The SHA-1 digest of bytes given piece by piece: a package as it arrives.
class Sha1Digest {
public:
    Sha1Digest();
    ~Sha1Digest();
    Sha1Digest(const Sha1Digest&) = delete;
    Sha1Digest& operator=(const Sha1Digest&) = delete;

    // False once the digest failed.
    bool add(const void* data, std::size_t size);
    // The digest of the bytes so far as 40 lower-case hex digits, ending
    // the digest; empty when it failed.
    std::string hex();

private:
    struct Context;
    std::unique_ptr<Context> mContext;
    bool mFailed = false;
};

// The SHA-1 digest of the file as 40 lower-case hex digits; false when the
// file cannot be read.
bool sha1OfFile(const std::string& path, std::string& digest);

// The verdict on a package of `size` bytes whose digest (as sha1OfFile and
// Sha1Digest give it) is `digest`; an empty digest is a package that could
// not be read.
PackageVerdict checkPackageDigest(std::uint64_t size, const std::string& digest, std::int64_t expectedSize,
                                  const std::string& expectedSha1);
// The same for the file at `path`, read whole.
PackageVerdict checkPackage(const std::string& path, std::int64_t expectedSize, const std::string& expectedSha1);

} // namespace vantrel
