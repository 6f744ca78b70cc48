/*
 * Decides whether a package file matches the size and SHA-1 given for it. checkPackage() runs the
 * cheap tests first and reads the whole file only when the hash text is well formed and the size
 * agrees; the first failing test gives the verdict.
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
    // The unsigned char parameter matters: isxdigit is undefined for negative values, which a
    // plain char above 127 can have.
    return hash.size() == 40
           && std::all_of(hash.begin(), hash.end(), [](unsigned char c) { return std::isxdigit(c) != 0; });
}

bool sha1OfFile(const std::string& path, std::string& digest)
{
    std::unique_ptr<FILE, int (*)(FILE*)> file(std::fopen(path.c_str(), "rb"), std::fclose);
    if (!file)
        return false;
    std::unique_ptr<EVP_MD_CTX, void (*)(EVP_MD_CTX*)> context(EVP_MD_CTX_new(), EVP_MD_CTX_free);
    if (!context || EVP_DigestInit_ex(context.get(), EVP_sha1(), nullptr) != 1)
        return false;
    // The file is hashed in pieces of 64 KiB, so memory use does not grow with the package.
    unsigned char buffer[1 << 16];
    size_t n = 0;
    while ((n = std::fread(buffer, 1, sizeof buffer, file.get())) > 0) {
        if (EVP_DigestUpdate(context.get(), buffer, n) != 1)
            return false;
    }
    // fread returns 0 both at the end and on an error; without this test a half-read file would
    // yield a digest of its first part.
    if (std::ferror(file.get()))
        return false;
    unsigned char md[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    if (EVP_DigestFinal_ex(context.get(), md, &length) != 1)
        return false;
    static const char* const hex = "0123456789abcdef";
    digest.clear();
    // Each byte gives two digits, high half first: 0xA7 becomes "a7". The 20 bytes of SHA-1 make
    // 40 digits.
    for (unsigned int i = 0; i < length; ++i) {
        digest += hex[md[i] >> 4];
        digest += hex[md[i] & 15];
    }
    return true;
}

PackageVerdict checkPackage(const std::string& path, std::int64_t expectedSize, const std::string& givenSha1)
{
    // A description may carry the value on a line of its own: the blanks
    // and line ends around it are no part of it.
    const size_t first = givenSha1.find_first_not_of(" \t\r\n");
    const std::string expectedSha1 =
        first == std::string::npos ? std::string()
                                   : givenSha1.substr(first, givenSha1.find_last_not_of(" \t\r\n") - first + 1);
    // Text that is empty or only blanks arrives here as an empty string and is refused too.
    if (!isSha1Text(expectedSha1))
        return PackageVerdict::BadHash;
    std::uint64_t size = 0;
    if (os::regularFileSize(path, size) != 0)
        return PackageVerdict::Unreadable;
    if (static_cast<std::int64_t>(size) != expectedSize)
        return PackageVerdict::WrongSize;
    std::string digest;
    if (!sha1OfFile(path, digest))
        return PackageVerdict::Unreadable;
    // sha1OfFile() writes lower case while isSha1Text() accepts either, so the expected text is
    // lowered before the comparison.
    std::string expected = expectedSha1;
    std::transform(expected.begin(), expected.end(), expected.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return digest == expected ? PackageVerdict::Good : PackageVerdict::WrongHash;
}

} // namespace vantrel
