/*
 * Accepts a package only when its length and SHA-1 digest match its description. The bytes go
 * through Sha1Digest, fed either piece by piece by a caller or from a file by sha1OfFile, and
 * checkPackageDigest compares the outcome with the description. A Sha1Digest takes its add calls
 * first and then one hex call. A failure at any step stays in mFailed and comes out as an empty
 * digest, which the verdict treats as an unreadable package.
 */
#include "selfupdater/PackageCheck.h"

#include "os/Files.h"

#include <openssl/evp.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <memory>

namespace vantrel {

const char* packageVerdictText(PackageVerdict verdict)
{
    switch (verdict) {
    case PackageVerdict::Good: return "good";
    case PackageVerdict::BadHash: return "no valid sha1 in the description";
    case PackageVerdict::Unreadable: return "package cannot be read";
    case PackageVerdict::WrongSize: return "size differs from the description";
    case PackageVerdict::WrongHash: return "sha1 differs from the description";
    }
    return "?";
}

bool isSha1Text(const std::string& hash)
{
    // The unsigned char parameter matters: std::isxdigit is undefined for negative values, which a
    // plain char can hold for bytes above 127.
    return hash.size() == 40
           && std::all_of(hash.begin(), hash.end(), [](unsigned char c) { return std::isxdigit(c) != 0; });
}

struct Sha1Digest::Context {
    std::unique_ptr<EVP_MD_CTX, void (*)(EVP_MD_CTX*)> md{EVP_MD_CTX_new(), EVP_MD_CTX_free};
};

Sha1Digest::Sha1Digest()
    : mContext(std::make_unique<Context>())
{
    // A failed allocation is not thrown but kept in mFailed, so add and hex never touch a null
    // context.
    mFailed = !mContext->md || EVP_DigestInit_ex(mContext->md.get(), EVP_sha1(), nullptr) != 1;
}

// Defined here because unique_ptr needs the complete Context to delete it; the header only
// declares that type.
Sha1Digest::~Sha1Digest() = default;

bool Sha1Digest::add(const void* data, std::size_t size)
{
    if (!mFailed && size > 0)
        mFailed = EVP_DigestUpdate(mContext->md.get(), data, size) != 1;
    return !mFailed;
}

std::string Sha1Digest::hex()
{
    unsigned char md[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    if (mFailed || EVP_DigestFinal_ex(mContext->md.get(), md, &length) != 1) {
        mFailed = true;
        return std::string();
    }
    mFailed = true; // ended: no more bytes go in
    static const char* const hex = "0123456789abcdef";
    std::string digest;
    for (unsigned int i = 0; i < length; ++i) {
        // High half first: byte 0xAF gives hex[10] and hex[15], "af", so the 20 bytes of SHA-1
        // become 40 digits.
        digest += hex[md[i] >> 4];
        digest += hex[md[i] & 15];
    }
    return digest;
}

bool sha1OfFile(const std::string& path, std::string& digest)
{
    std::unique_ptr<FILE, int (*)(FILE*)> file(std::fopen(path.c_str(), "rb"), std::fclose);
    if (!file)
        return false;
    Sha1Digest sha1;
    unsigned char buffer[1 << 16];
    size_t n = 0;
    while ((n = std::fread(buffer, 1, sizeof buffer, file.get())) > 0) {
        if (!sha1.add(buffer, n))
            return false;
    }
    // fread returns 0 at the end of the file and on an error alike; without this test the digest
    // of a partly read file would pass as the whole file's.
    if (std::ferror(file.get()))
        return false;
    digest = sha1.hex();
    return !digest.empty();
}

namespace {

// The description's hash without the blanks and line ends around it (a
// description may carry it on a line of its own); empty when it is no
// SHA-1 digest.
std::string describedSha1(const std::string& given)
{
    const size_t first = given.find_first_not_of(" \t\r\n");
    if (first == std::string::npos)
        return std::string();
    // For "\nab\r\n" first is 1 and the last kept position 2, so 2 - 1 + 1 = 2 characters remain.
    std::string hash = given.substr(first, given.find_last_not_of(" \t\r\n") - first + 1);
    if (!isSha1Text(hash))
        return std::string();
    // The digest is compared as text and hex writes lower case, so an upper-case description would
    // otherwise never match.
    std::transform(hash.begin(), hash.end(), hash.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return hash;
}

} // namespace

PackageVerdict checkPackageDigest(std::uint64_t size, const std::string& digest, std::int64_t expectedSize,
                                  const std::string& expectedSha1)
{
    const std::string expected = describedSha1(expectedSha1);
    if (expected.empty())
        return PackageVerdict::BadHash;
    if (digest.empty())
        return PackageVerdict::Unreadable;
    if (static_cast<std::int64_t>(size) != expectedSize)
        return PackageVerdict::WrongSize;
    return digest == expected ? PackageVerdict::Good : PackageVerdict::WrongHash;
}

PackageVerdict checkPackage(const std::string& path, std::int64_t expectedSize, const std::string& expectedSha1)
{
    // Tested before the file is touched, as no content could match an unusable hash.
    if (describedSha1(expectedSha1).empty())
        return PackageVerdict::BadHash;
    std::uint64_t size = 0;
    if (os::regularFileSize(path, size) != 0)
        return PackageVerdict::Unreadable;
    // A file of the wrong size is refused without being read.
    if (static_cast<std::int64_t>(size) != expectedSize)
        return PackageVerdict::WrongSize;
    std::string digest;
    if (!sha1OfFile(path, digest))
        return PackageVerdict::Unreadable;
    return checkPackageDigest(size, digest, expectedSize, expectedSha1);
}

} // namespace vantrel
