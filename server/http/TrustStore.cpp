#include "server/http/TrustStore.h"

#include "foundation/Log.h"

#include <curl/curl.h>
#include <openssl/err.h>
#include <openssl/pem.h>
#include <openssl/x509.h>
#include <openssl/x509_vfy.h>

#include <fstream>
#include <mutex>
#include <sstream>
#include <utility>

namespace http {

namespace {

// The extra CA file as it is now: its path and every byte of it, so that
// any change of what it says (a CA withdrawn, whatever the file's size and
// times) is seen at the next connection. Empty bytes when it cannot be
// read.
struct ExtraCa {
    std::string path;
    std::string bytes;
    bool readable = false;

    bool operator!=(const ExtraCa& other) const
    {
        return path != other.path || readable != other.readable || bytes != other.bytes;
    }
};

ExtraCa readExtraCa(const std::string& path)
{
    ExtraCa ca;
    ca.path = path;
    if (path.empty())
        return ca;
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    if (in && (bytes << in.rdbuf()) && !in.bad()) {
        ca.bytes = bytes.str();
        ca.readable = true;
    }
    return ca;
}

void addExtraCa(X509_STORE* store, const ExtraCa& ca)
{
    if (!ca.readable) {
        LOG_PRINT(LOG_WARN, "extra CA file cannot be read: %s", ca.path.c_str());
        return;
    }
    BIO* bio = BIO_new_mem_buf(ca.bytes.data(), static_cast<int>(ca.bytes.size()));
    if (!bio)
        return;
    int added = 0;
    while (X509* cert = PEM_read_bio_X509(bio, nullptr, nullptr, nullptr)) {
        if (X509_STORE_add_cert(store, cert) == 1)
            ++added;
        X509_free(cert);
    }
    ERR_clear_error();
    BIO_free(bio);
    if (added == 0)
        LOG_PRINT(LOG_WARN, "no certificate in extra CA file: %s", ca.path.c_str());
}

X509_STORE* makeStore(const SystemCertificates& system, const ExtraCa& extraCa)
{
    X509_STORE* store = X509_STORE_new();
    if (!store)
        return nullptr;
    bool loaded = false;
    if (!system.bundle.empty()) {
        if (X509_STORE_load_file(store, system.bundle.c_str()) == 1)
            loaded = true;
        else
            LOG_PRINT(LOG_WARN, "system CA bundle cannot be read: %s", system.bundle.c_str());
    }
    // The folder is looked into by name when a chain needs a certificate.
    if (!system.folder.empty() && X509_STORE_load_path(store, system.folder.c_str()) == 1)
        loaded = true;
    ERR_clear_error();
    if (!loaded)
        LOG_PRINT(LOG_WARN, "no system CA certificates: only the extra CA file is trusted");
    if (!extraCa.path.empty())
        addExtraCa(store, extraCa);
    // As the network library sets its own store: a trusted intermediate
    // certificate ends a chain.
    X509_STORE_set_flags(store, X509_V_FLAG_PARTIAL_CHAIN);
    return store;
}

} // namespace

SystemCertificates defaultSystemCertificates()
{
    static std::once_flag once;
    static SystemCertificates system;
    std::call_once(once, [] {
        CURL* curl = curl_easy_init();
        if (!curl)
            return;
        char* bundle = nullptr;
        char* folder = nullptr;
        if (curl_easy_getinfo(curl, CURLINFO_CAINFO, &bundle) == CURLE_OK && bundle)
            system.bundle = bundle;
        if (curl_easy_getinfo(curl, CURLINFO_CAPATH, &folder) == CURLE_OK && folder)
            system.folder = folder;
        curl_easy_cleanup(curl);
    });
    return system;
}

X509_STORE* sharedTrustStore(const SystemCertificates& system, const std::string& extraCaFile)
{
    static std::mutex mutex;
    static SystemCertificates madeFor;
    static ExtraCa madeWith;
    static X509_STORE* store = nullptr;
    // Read for every connection: a few KiB, against a handshake's cost.
    ExtraCa extraCa = readExtraCa(extraCaFile);
    std::lock_guard<std::mutex> lock(mutex);
    if (!store || madeFor.bundle != system.bundle || madeFor.folder != system.folder || madeWith != extraCa) {
        X509_STORE* made = makeStore(system, extraCa);
        if (!made)
            return nullptr;
        // Connections still holding the old store keep it until they end.
        if (store)
            X509_STORE_free(store);
        store = made;
        madeFor = system;
        madeWith = std::move(extraCa);
    }
    X509_STORE_up_ref(store);
    return store;
}

} // namespace http
