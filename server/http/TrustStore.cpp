#include "server/http/TrustStore.h"

#include "foundation/Log.h"

#include <curl/curl.h>
#include <openssl/err.h>
#include <openssl/pem.h>
#include <openssl/x509.h>
#include <openssl/x509_vfy.h>

#include <filesystem>
#include <mutex>

namespace http {

namespace {

// What the extra CA file is now: its path, time of change and size, so a
// file written again is read again.
std::string versionOf(const std::string& path)
{
    if (path.empty())
        return std::string();
    std::error_code error;
    const auto changed = std::filesystem::last_write_time(path, error);
    const auto size = std::filesystem::file_size(path, error);
    if (error)
        return path + "|missing";
    return path + "|" + std::to_string(changed.time_since_epoch().count()) + "|" + std::to_string(size);
}

void addExtraCa(X509_STORE* store, const std::string& caFile)
{
    BIO* bio = BIO_new_file(caFile.c_str(), "r");
    if (!bio) {
        logPrint(LOG_WARN, "http::addExtraCa", "extra CA file cannot be read: %s", caFile.c_str());
        return;
    }
    int added = 0;
    while (X509* cert = PEM_read_bio_X509(bio, nullptr, nullptr, nullptr)) {
        if (X509_STORE_add_cert(store, cert) == 1)
            ++added;
        X509_free(cert);
    }
    ERR_clear_error();
    BIO_free(bio);
    if (added == 0)
        logPrint(LOG_WARN, "http::addExtraCa", "no certificate in extra CA file: %s", caFile.c_str());
}

X509_STORE* makeStore(const SystemCertificates& system, const std::string& extraCaFile)
{
    X509_STORE* store = X509_STORE_new();
    if (!store)
        return nullptr;
    const char* tag = "http::sharedTrustStore";
    bool loaded = false;
    if (!system.bundle.empty()) {
        if (X509_STORE_load_file(store, system.bundle.c_str()) == 1)
            loaded = true;
        else
            logPrint(LOG_WARN, tag, "system CA bundle cannot be read: %s", system.bundle.c_str());
    }
    // The folder is looked into by name when a chain needs a certificate.
    if (!system.folder.empty() && X509_STORE_load_path(store, system.folder.c_str()) == 1)
        loaded = true;
    ERR_clear_error();
    if (!loaded)
        logPrint(LOG_WARN, tag, "no system CA certificates: only the extra CA file is trusted");
    if (!extraCaFile.empty())
        addExtraCa(store, extraCaFile);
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
    static std::string version;
    static X509_STORE* store = nullptr;
    const std::string wanted = system.bundle + "|" + system.folder + "|" + versionOf(extraCaFile);
    std::lock_guard<std::mutex> lock(mutex);
    if (!store || version != wanted) {
        X509_STORE* made = makeStore(system, extraCaFile);
        if (!made)
            return nullptr;
        // Connections still holding the old store keep it until they end.
        if (store)
            X509_STORE_free(store);
        store = made;
        version = wanted;
    }
    X509_STORE_up_ref(store);
    return store;
}

} // namespace http
