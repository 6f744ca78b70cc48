/*
 * Boils a release down to one line of text and keeps the last refused one in a file, so that
 * knowing it again is a plain string comparison. Stored and compared text must both come from
 * releaseIdentity, since any difference counts as another release. An empty identity stands for no
 * release: it is neither stored nor matched.
 */
#include "platform/selfupdate/RefusedRelease.h"

#include "foundation/Log.h"
#include "platform/selfupdate/VantrelNames.h"
#include "server/selfupdate/LiveUpdateScript.h"

#include <QFile>
#include <QSaveFile>

namespace vantrel {

namespace {

// Keeps a field from running into the next one or onto another line.
std::string field(const std::string& text)
{
    std::string out;
    for (const char c : text)
        out += (c == '|' || c == '\n' || c == '\r') ? '_' : c;
    return out;
}

} // namespace

std::string releaseIdentity(const LiveUpdateScript& script)
{
    const ScriptRelease release = script.getRelease();
    if (release.version.empty())
        return std::string();
    std::string identity = field(release.version) + "|" + field(release.date);
    // Version 2.1, date D and one package at H/S with 500 bytes and hash ab give
    // "2.1|D|H/S|500|ab"; the same packages in another order give another identity.
    for (const ScriptPackage& p : script.packages()) {
        if (p.platform == kPlatformName)
            identity += "|" + field(p.host + p.source) + "|" + std::to_string(p.size) + "|" + field(p.sha1);
    }
    return identity;
}

std::string releaseIdentityOfFile(const std::string& descriptionPath)
{
    LiveUpdateScript script;
    if (!script.parseInfoXml(descriptionPath))
        return std::string();
    return releaseIdentity(script);
}

std::string refusedReleasePath()
{
    return appDataFolder() + "/refused_release";
}

bool rememberRefusedRelease(const std::string& identity)
{
    if (identity.empty())
        return false;
    // QSaveFile replaces the target only at commit, so a failed write keeps the release remembered
    // before.
    QSaveFile file(QString::fromStdString(refusedReleasePath()));
    if (!file.open(QIODevice::WriteOnly) || file.write(QByteArray::fromStdString(identity + "\n")) < 0
        || !file.commit()) {
        LOG_PRINT(LOG_ERROR, "cannot remember the refused release in %s: %s", refusedReleasePath().c_str(),
                  qUtf8Printable(file.errorString()));
        return false;
    }
    LOG_PRINT(LOG_INFO, "the refused release is remembered: %s", identity.c_str());
    return true;
}

bool isRefusedRelease(const std::string& identity)
{
    if (identity.empty())
        return false;
    QFile file(QString::fromStdString(refusedReleasePath()));
    if (!file.open(QIODevice::ReadOnly))
        return false;
    QByteArray stored = file.readLine(64 * 1024);
    // The newline comes from the writing, not from the identity; left on, nothing would match.
    if (stored.endsWith('\n'))
        stored.chop(1);
    return stored.toStdString() == identity;
}

} // namespace vantrel
