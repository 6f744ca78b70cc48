#pragma once
// The certificates every TLS transfer verifies its server against: the
// system's CA certificates (the bundle and folder the network library uses
// by default) and the deployment's extra CA file. They are read once and
// shared by every connection rather than parsed again for each one: a parse
// per connection gives every transfer its own copy in memory and, with many
// transfers at once, has them queue in the TLS library while they parse.
#include <string>

typedef struct x509_store_st X509_STORE;

namespace http {

// Where the system's CA certificates are (either may be empty).
struct SystemCertificates {
    std::string bundle;
    std::string folder;
};

// The locations the network library reads for each connection by default.
SystemCertificates defaultSystemCertificates();

// The shared store with the system's certificates and those of
// `extraCaFile` ("" for none), made again whenever what that file holds
// changes: it is read at every call, so a file rewritten with the same
// size and times is never missed. The caller owns one reference
// (X509_STORE_free); null when no store could be made.
X509_STORE* sharedTrustStore(const SystemCertificates& system, const std::string& extraCaFile);

} // namespace http
