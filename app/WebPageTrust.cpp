#include "app/WebPageTrust.h"

// Before any Qt header: NSS names a member "slots", which Qt defines.
#include <cert.h>
#include <nss.h>
#include <prerror.h>

#include "foundation/Deployment.h"
#include "foundation/Log.h"
#include "os/Files.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSslCertificate>


#include <mutex>
#include <vector>

namespace {

std::string nssError()
{
    const char* name = PR_ErrorToName(PR_GetError());
    return name ? name : "unknown NSS error " + std::to_string(PR_GetError());
}

// NSS is one store per process, shared with the web engine, which opens it
// on its first certificate check with the user's database
// (~/.pki/nssdb) and without a database when that fails. Opened here first
// the same way, so the engine finds it as it would have made it.
bool ensureNssOpen(std::string& error)
{
    if (NSS_IsInitialized())
        return true;
    // Made for the user alone where missing, as the engine makes it.
    const QByteArray parent = QFile::encodeName(QDir::homePath() + QStringLiteral("/.pki"));
    const QByteArray folder = parent + "/nssdb";
    for (const QByteArray& path : {parent, folder})
        os::makePrivateDirectory(path.toStdString());
    if (QFileInfo(QFile::decodeName(folder)).isDir()
        && NSS_InitReadWrite(QByteArray("sql:" + folder).constData()) == SECSuccess)
        return true;
    if (NSS_NoDB_Init(nullptr) == SECSuccess)
        return true;
    error = "cannot open the certificate store: " + nssError();
    return false;
}

// The certificates added so far. A temporary certificate keeps its trust
// only while it is referenced, so these are kept for the process's life.
std::vector<CERTCertificate*>& trustedCertificates()
{
    static std::vector<CERTCertificate*> certificates;
    return certificates;
}

// Adds one certificate as a temporary CA trusted for TLS servers. One the
// user's database holds already is left as the user set it (changing its
// trust would write to that database).
bool addTemporaryCa(const QByteArray& der, std::string& error)
{
    SECItem item{siBuffer, reinterpret_cast<unsigned char*>(const_cast<char*>(der.constData())),
                 static_cast<unsigned int>(der.size())};
    CERTCertificate* certificate = CERT_NewTempCertificate(CERT_GetDefaultCertDB(), &item, nullptr, PR_FALSE, PR_TRUE);
    if (!certificate) {
        error = "cannot read a certificate: " + nssError();
        return false;
    }
    if (certificate->isperm) {
        error = std::string("already in the user's certificate database, left as it is: ") + certificate->subjectName;
        CERT_DestroyCertificate(certificate);
        return false;
    }
    CERTCertTrust trust{};
    if (CERT_DecodeTrustString(&trust, "C,,") != SECSuccess
        || CERT_ChangeCertTrust(CERT_GetDefaultCertDB(), certificate, &trust) != SECSuccess) {
        error = "cannot trust " + std::string(certificate->subjectName) + ": " + nssError();
        CERT_DestroyCertificate(certificate);
        return false;
    }
    trustedCertificates().push_back(certificate);
    return true;
}

} // namespace

WebPageTrustResult trustCaFileForWebPages(const std::string& caFile)
{
    static std::mutex mutex;
    std::lock_guard<std::mutex> lock(mutex);
    WebPageTrustResult result;
    if (caFile.empty())
        return result;
    QFile file(QString::fromStdString(caFile));
    if (!file.open(QIODevice::ReadOnly)) {
        result.error = "cannot read " + caFile + ": " + file.errorString().toStdString();
        return result;
    }
    const QList<QSslCertificate> certificates = QSslCertificate::fromData(file.readAll(), QSsl::Pem);
    if (certificates.isEmpty()) {
        result.error = caFile + " holds no PEM certificate";
        return result;
    }
    if (!ensureNssOpen(result.error))
        return result;
    for (const QSslCertificate& certificate : certificates) {
        std::string error;
        if (addTemporaryCa(certificate.toDer(), error))
            ++result.added;
        else if (result.error.empty())
            result.error = error;
    }
    return result;
}

void trustDeploymentCaForWebPages()
{
    const std::string caFile = deployment::value("CaFile");
    if (caFile.empty())
        return;
    const WebPageTrustResult result = trustCaFileForWebPages(caFile);
    if (!result.error.empty())
        LOG_PRINT(LOG_ERROR, "%s: %s", caFile.c_str(), result.error.c_str());
    LOG_PRINT(LOG_INFO, "%d certificate(s) of %s trusted for the web pages", result.added, caFile.c_str());
}
