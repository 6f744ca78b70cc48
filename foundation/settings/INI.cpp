/*
 * Holds the sections and keys of one settings file in memory and writes them back to disk. The
 * public constructors choose a path and a set of defaults, and load() lays the file's values over
 * them, so the defaults also decide which sections and numbered keys exist. get() and section()
 * read from memory and decode what is held in stored form. Both set() forms end in store(), which
 * changes memory and, when asked, rewrites the file through writeLocked(). One mutex guards the
 * sections and the keep flag; writeLocked() expects its caller to hold it.
 */
#include "foundation/settings/INI.h"

#include "foundation/Log.h"
#include "foundation/Region.h"
#include "foundation/settings/IniValue.h"
#include "foundation/fileutils/FileUtils.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace {

// A settings file is a few kilobytes; anything far larger is not one.
constexpr qint64 kMaxFileSize = 1 << 20;

// Every numbered key a file is to keep needs an entry from here, even an empty one: parse()
// ignores lines of keys it does not find, apart from service-region codes, and set() by number
// refuses them.
void setKeys(inifile::KeyMap& keys, std::initializer_list<eKeyOfINI> ids, const std::string& value)
{
    for (eKeyOfINI id : ids)
        keys[iniKeyName(toInt(id))] = value;
}

using K = eKeyOfINI;

inifile::KeyMap brandDefaults(const std::string& saveLoginAndAutoLogin)
{
    inifile::KeyMap keys;
    setKeys(keys, {K::SavedID, K::SavedPassword, K::isAllowToGuide}, "");
    setKeys(keys, {K::SaveLoginInfo, K::AutoLogin}, saveLoginAndAutoLogin);
    return keys;
}

inifile::SectionMap withBrandSections(inifile::KeyMap common, const std::string& brandFlags)
{
    inifile::SectionMap sections;
    sections[IniSection(IniSection::COMMON).name()] = std::move(common);
    // Indexing alone creates the section without keys. Otherwise parse() would ignore the lines
    // under its header and store() would refuse to add a GUID.
    sections[IniSection(IniSection::GUID).name()];
    for (int id : {IniSection::LM, IniSection::ZO, IniSection::PV})
        sections[IniSection(id).name()] = brandDefaults(brandFlags);
    return sections;
}

// Values that SystemService moves into a region file, the brand flags and the three agreement
// checks, must start empty here. Empty means there is nothing to move; a default of "0" would be
// moved again at each start and replace a "1" in the region file.
inifile::SectionMap commonFileDefaults()
{
    inifile::KeyMap common;
    setKeys(common,
            {K::FirstRunning, K::LastMode, K::GUID, K::SavedID, K::SavedPassword, K::TermsAgreeCheck,
             K::NaviSoftwareLicenseCheck, K::ConsignmentAgreeCheck, K::NotificationSearchVersionRetryShowLustrem,
             K::NotificationSearchVersionRetryShowZol, K::NotificationSearchVersionRetryShowPravenu,
             K::SDCardAllowInfo, K::InstallPath, K::VolumeName, K::VolumePath, K::VolumeLabel,
             K::InstallerTempPath},
            "");
    setKeys(common, {K::Region}, "KR");
    setKeys(common, {K::Brand}, "LM");
    setKeys(common, {K::PreviousLoginBrand}, "NA");
    setKeys(common, {K::CurrentLanguage}, "ko_KR");
    setKeys(common, {K::AutoLogin, K::ReadOnly}, "0");
    setKeys(common, {K::TotalSize, K::FreeSize}, "0.0");
    setKeys(common, {K::StorageFolder}, FileUtils::defaultStorageFolder());
    // The brand sections of the common file start with empty flags.
    return withBrandSections(std::move(common), "");
}

inifile::SectionMap regionFileDefaults()
{
    inifile::KeyMap common;
    setKeys(common, {K::AutoLogin, K::TermsAgreeCheck, K::NaviSoftwareLicenseCheck, K::ConsignmentAgreeCheck}, "0");
    return withBrandSections(std::move(common), "0");
}

bool hasLineBreak(const std::string& text)
{
    return text.find_first_of("\r\n") != std::string::npos;
}

} // namespace

INI::INI()
    : INI(commonFilePath(), commonFileDefaults())
{
}

INI::INI(int regionId)
    : INI(getIniFilePath(regionId), regionFileDefaults())
{
}

INI::INI(std::string path, inifile::SectionMap defaults)
    : mPath(std::move(path))
    , mSections(std::move(defaults))
{
    load(mPath);
}

std::string INI::commonFilePath()
{
    static const std::string path = FileUtils::appDataPath() + "/qeb.ini";
    return path;
}

std::string INI::getIniFilePath(int regionId)
{
    const std::string path = FileUtils::appDataPath() + "/qeb_" + Region(regionId).code() + ".ini";
    LOG_PRINT(LOG_INFO, "regionId: %d, iniFilePath: %s", regionId, path.c_str());
    return path;
}

bool INI::load(const std::string& path)
{
    std::lock_guard<std::mutex> lock(mMutex);
    const QString name = QString::fromStdString(path);
    QFile file(name);
    if (!QFileInfo::exists(name)) {
        LOG_PRINT(LOG_INFO, "openFile open Exception: %s", "no such file");
        // The lock is already held and std::mutex is not recursive, so calling write() here would
        // deadlock.
        writeLocked(path);
        return true;
    }
    QByteArray bytes;
    QString error;
    if (!file.open(QIODevice::ReadOnly)) {
        error = file.errorString();
    } else {
        // Asks for one byte over the limit: a file of 1048576 bytes passes, a larger one yields
        // 1048577 and is recognised without being read whole.
        bytes = file.read(kMaxFileSize + 1);
        if (file.error() != QFileDevice::NoError)
            error = file.errorString();
        else if (bytes.size() > kMaxFileSize)
            error = QStringLiteral("file too large for a settings file");
    }
    std::string text = bytes.toStdString();
    if (error.isEmpty() && !inifile::isText(text))
        error = QStringLiteral("not a text file");
    if (!error.isEmpty()) {
        // Keep what is there: it may hold the user's settings. This run works
        // from the defaults and leaves the file alone.
        LOG_PRINT(LOG_ERROR, "openFile read Exception: %s (%s kept, defaults used)",
                 qPrintable(error), path.c_str());
        // A failed load() of some other path does not block saving to the object's own file. Once
        // set, the flag stays for the object's lifetime.
        if (path == mPath)
            mKeepFile = true;
        return false;
    }
    // Lines with an empty value are skipped, so "AutoLogin=" in a region file leaves the default
    // "0" in place.
    inifile::parse(text, mSections);
    return true;
}

bool INI::write(const std::string& path)
{
    std::lock_guard<std::mutex> lock(mMutex);
    return writeLocked(path);
}

bool INI::writeLocked(const std::string& path)
{
    if (mKeepFile && path == mPath) {
        LOG_PRINT(LOG_ERROR, "writeFile open Exception: %s (%s)",
                 "the file could not be read at start and is kept", path.c_str());
        return false;
    }
    const std::string text = inifile::format(mSections);
    QSaveFile file(QString::fromStdString(path));
    bool ok = file.open(QIODevice::WriteOnly);
    if (ok) {
        // Set before the first byte is written, so that login data does not sit in a temporary
        // file with wider permissions.
        ok = file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        ok = ok && file.write(text.data(), static_cast<qint64>(text.size())) == static_cast<qint64>(text.size());
        // Flushed here so that a short write (full disk) is seen: the flush
        // inside commit() does not stop the rename.
        ok = ok && file.flush();
        // Cancelling makes the commit() below discard the temporary file, so a partly written text
        // cannot replace the old one. commit() is the left operand there so that it runs in this
        // case too.
        if (!ok)
            file.cancelWriting();
        // commit() syncs and renames; after cancelWriting() it only removes
        // the temporary file.
        ok = file.commit() && ok;
    }
    if (!ok) {
        LOG_PRINT(LOG_ERROR, "writeFile open Exception: %s (%s)", qPrintable(file.errorString()),
                 path.c_str());
    }
    return ok;
}

std::string INI::get(int keyId, int sectionId) const
{
    std::lock_guard<std::mutex> lock(mMutex);
    const auto section = mSections.find(IniSection(sectionId).name());
    if (section == mSections.end())
        return {};
    const IniKey key(keyId);
    const auto entry = section->second.find(key.name());
    if (entry == section->second.end())
        return std::string();
    return IniValue::heldStored(key) ? IniValue(entry->second, key).toPlain() : entry->second;
}

bool INI::set(int keyId, const std::string& value, int sectionId, bool writeNow)
{
    return store(IniKey(keyId).name(), value, sectionId, false, writeNow);
}

bool INI::set(const std::string& keyText, const std::string& value, int sectionId, bool writeNow)
{
    // These characters would change how the line is read back: key "a=b" with value "c" is written
    // as "a=b=c" and parsed as key "a" with value "b=c".
    if (keyText.empty() || keyText.find_first_of("=[]\r\n") != std::string::npos) {
        LOG_PRINT(LOG_ERROR, "refused key text \"%s\" in section %d",
                 keyText.find_first_of("\r\n") == std::string::npos ? keyText.c_str() : "(with line break)",
                 sectionId);
        return false;
    }
    return store(keyText, value, sectionId, true, writeNow);
}

bool INI::store(const std::string& key, const std::string& value, int sectionId, bool addMissing, bool writeNow)
{
    if (hasLineBreak(value)) {
        // The value itself is not logged: it may be a login or a password.
        LOG_PRINT(LOG_ERROR, "refused value of %s in section %d: it holds a line break", key.c_str(),
                 sectionId);
        return false;
    }
    std::lock_guard<std::mutex> lock(mMutex);
    const auto section = mSections.find(IniSection(sectionId).name());
    if (section == mSections.end() || key.empty()) {
        LOG_PRINT(LOG_ERROR, "no key %s in section %d", key.c_str(), sectionId);
        return false;
    }
    auto entry = section->second.find(key);
    if (entry == section->second.end()) {
        if (!addMissing) {
            LOG_PRINT(LOG_ERROR, "no key %s in section %d", key.c_str(), sectionId);
            return false;
        }
        entry = section->second.emplace(key, std::string()).first;
    }
    // Built from the name, so the text "SavedPassword" is encoded just as its number would be. An
    // empty value does not count as secured, so clearing the password stores an empty string.
    const IniKey held(key);
    entry->second = IniValue::heldStored(held) ? IniValue(value, held).toStored() : value;
    // Memory already has the new value at this point; a failed write returns false but does not
    // undo it.
    return writeNow ? writeLocked(mPath) : true;
}

INI::KeyMap INI::section(int sectionId) const
{
    std::lock_guard<std::mutex> lock(mMutex);
    const auto section = mSections.find(IniSection(sectionId).name());
    if (section == mSections.end())
        return KeyMap();
    KeyMap keys = section->second;
    // Decodes the copy alone. mSections must keep the stored form, because format() writes it out
    // without encoding it again.
    for (auto& entry : keys) {
        const IniKey key(entry.first);
        if (IniValue::heldStored(key))
            entry.second = IniValue(entry.second, key).toPlain();
    }
    return keys;
}
