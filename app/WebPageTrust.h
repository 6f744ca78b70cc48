#pragma once
// The web views (system guide, documents) check a page's TLS certificate
// against the system's certificate store (NSS), not against the
// deployment's extra CA file ("CaFile") that the program's own transfers
// trust. A deployment that names a CA file has its servers' pages signed by
// that CA; trustCaFileForWebPages adds the file's certificates to NSS for
// this process only, as temporary CAs trusted for TLS servers, so that the
// web views accept those servers as the transfers do. Verification stays on
// for every page: nothing else becomes trusted, no certificate is stored in
// the user's certificate database, and a certificate that database holds
// already keeps the trust the user gave it.
#include <string>

struct WebPageTrustResult {
    int added = 0;      // certificates now trusted by the web views
    std::string error;  // empty when every certificate of the file was added
};

// Call before the first web view loads a page (the web engine reads the
// store when it first checks a certificate). An empty path adds nothing.
WebPageTrustResult trustCaFileForWebPages(const std::string& caFile);

// The program's start-up step: the deployment's "CaFile", when set, with
// the outcome logged.
void trustDeploymentCaForWebPages();
