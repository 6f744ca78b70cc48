// The trust store all TLS connections share: it holds every certificate of
// the system's CA bundle, adds those of the extra CA file, and is made again
// when that file changes, never handing out a store of an older file.
#include "server/http/TrustStore.h"

#include "testsupport/TestFiles.h"
#include "tools/update-server/harness/LocalUpdateServer.h"

#include <openssl/pem.h>
#include <openssl/x509.h>
#include <openssl/x509_vfy.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

int certificatesIn(X509_STORE* store)
{
    int count = 0;
    STACK_OF(X509_OBJECT)* objects = X509_STORE_get0_objects(store);
    for (int i = 0; i < sk_X509_OBJECT_num(objects); ++i)
        if (X509_OBJECT_get_type(sk_X509_OBJECT_value(objects, i)) == X509_LU_X509)
            ++count;
    return count;
}

int certificatesInFile(const std::string& path)
{
    std::ifstream in(path);
    std::string line;
    int count = 0;
    while (std::getline(in, line))
        count += line.rfind("-----BEGIN CERTIFICATE-----", 0) == 0 ? 1 : 0;
    return count;
}

// Whether `store` trusts the CA of `certificates`.
bool trusts(X509_STORE* store, const updateserver::TestCertificates& certificates)
{
    X509* ca = nullptr;
    if (FILE* file = std::fopen(certificates.caFile.c_str(), "r")) {
        ca = PEM_read_X509(file, nullptr, nullptr, nullptr);
        std::fclose(file);
    }
    if (!ca)
        return false;
    bool found = false;
    STACK_OF(X509_OBJECT)* objects = X509_STORE_get0_objects(store);
    for (int i = 0; i < sk_X509_OBJECT_num(objects) && !found; ++i) {
        X509* cert = X509_OBJECT_get0_X509(sk_X509_OBJECT_value(objects, i));
        found = cert && X509_cmp(cert, ca) == 0;
    }
    X509_free(ca);
    return found;
}

TEST(TrustStoreTest, HoldsTheSystemBundleAndTheExtraCa)
{
    const http::SystemCertificates system = http::defaultSystemCertificates();
    const int inBundle = certificatesInFile(system.bundle);
    if (inBundle == 0)
        GTEST_SKIP() << "no system CA bundle at \"" << system.bundle << "\"";
    X509_STORE* plain = http::sharedTrustStore(system, "");
    ASSERT_NE(plain, nullptr);
    EXPECT_GE(certificatesIn(plain), inBundle);

    updateserver::TestCertificates test;
    std::string error;
    ASSERT_TRUE(updateserver::makeTestCertificates(testsupport::makeTempDir("ca"), test, error)) << error;
    EXPECT_FALSE(trusts(plain, test));
    X509_STORE* extra = http::sharedTrustStore(system, test.caFile);
    ASSERT_NE(extra, nullptr);
    EXPECT_TRUE(trusts(extra, test));
    EXPECT_GE(certificatesIn(extra), inBundle + 1);
    X509_STORE_free(extra);
    X509_STORE_free(plain);
}

TEST(TrustStoreTest, AnExtraCaFileWrittenAgainIsReadAgain)
{
    std::string error;
    updateserver::TestCertificates first, second;
    ASSERT_TRUE(updateserver::makeTestCertificates(testsupport::makeTempDir("first"), first, error)) << error;
    ASSERT_TRUE(updateserver::makeTestCertificates(testsupport::makeTempDir("second"), second, error)) << error;
    const std::string path = testsupport::makeTempDir("extra") + "/ca.pem";
    testsupport::writeFile(path, testsupport::readFile(first.caFile));

    X509_STORE* before = http::sharedTrustStore({}, path);
    ASSERT_NE(before, nullptr);
    EXPECT_TRUE(trusts(before, first));
    // The same path, the other CA, one byte longer: a change seen even
    // where the file system keeps coarse times.
    testsupport::writeFile(path, testsupport::readFile(second.caFile) + "\n");
    X509_STORE* after = http::sharedTrustStore({}, path);
    ASSERT_NE(after, nullptr);
    EXPECT_TRUE(trusts(after, second));
    EXPECT_FALSE(trusts(after, first));
    // The older store stays whole for whoever still holds it.
    EXPECT_TRUE(trusts(before, first));
    X509_STORE_free(after);
    X509_STORE_free(before);
}

TEST(TrustStoreTest, AReplacedCaFileOfTheSameSizeAndTimesIsReadAgain)
{
    std::string error;
    updateserver::TestCertificates first, second;
    ASSERT_TRUE(updateserver::makeTestCertificates(testsupport::makeTempDir("first"), first, error)) << error;
    ASSERT_TRUE(updateserver::makeTestCertificates(testsupport::makeTempDir("second"), second, error)) << error;
    // Both files padded to one length (text outside a certificate is not read).
    std::string a = testsupport::readFile(first.caFile);
    std::string b = testsupport::readFile(second.caFile);
    const size_t length = std::max(a.size(), b.size()) + 1;
    a += std::string(length - a.size(), '\n');
    b += std::string(length - b.size(), '\n');
    ASSERT_EQ(a.size(), b.size());

    struct Case {
        const char* name;
        bool inPlace;  // the same file written over, or another renamed over it
    };
    for (const Case& c : {Case{"written over", true}, Case{"renamed over", false}}) {
        SCOPED_TRACE(c.name);
        const std::string folder = testsupport::makeTempDir("extra");
        const std::string path = folder + "/ca.pem";
        testsupport::writeFile(path, a);
        const auto written = std::filesystem::last_write_time(path);
        X509_STORE* before = http::sharedTrustStore({}, path);
        ASSERT_NE(before, nullptr);
        EXPECT_TRUE(trusts(before, first));

        // The first CA is withdrawn: the other one in its place, with the
        // size and modification time the file had.
        if (c.inPlace) {
            std::fstream out(path, std::ios::in | std::ios::out | std::ios::binary);
            out.write(b.data(), static_cast<std::streamsize>(b.size()));
        } else {
            testsupport::writeFile(folder + "/ca.new", b);
            std::filesystem::rename(folder + "/ca.new", path);
        }
        std::filesystem::last_write_time(path, written);
        ASSERT_EQ(std::filesystem::file_size(path), a.size());
        ASSERT_EQ(std::filesystem::last_write_time(path), written);

        X509_STORE* after = http::sharedTrustStore({}, path);
        ASSERT_NE(after, nullptr);
        EXPECT_TRUE(trusts(after, second));
        EXPECT_FALSE(trusts(after, first));
        X509_STORE_free(after);
        X509_STORE_free(before);
    }
}

} // namespace
