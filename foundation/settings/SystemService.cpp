/*
 * Keeps the settings files and the application context in step, and looks for version files on
 * storage devices. At construction the common file gives the context its region, language and
 * GUIDs. The region decides which region file is opened, and login and agreement values still in
 * the common file move there before the context takes them over. Later changes by key number pass
 * through mirrorToContext(), which updates the context, and then storeRegionValue(), which updates
 * the INI object. Region values can be read or set only while that region is in mMapRegionINI.
 */
#include "foundation/settings/SystemService.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <system_error>

#include "foundation/ApplicationContext.h"
#include "foundation/Log.h"
#include "foundation/Region.h"
#include "foundation/TextConv.h"
#include "foundation/fileutils/FileUtils.h"

namespace {

constexpr int kBrandSections[] = {IniSection::LM, IniSection::ZO, IniSection::PV};
// The order in which values move from the common file into a region file.
constexpr int kMoveBrandSections[] = {IniSection::LM, IniSection::PV, IniSection::ZO};
constexpr eKeyOfINI kMoveBrandKeys[] = {eKeyOfINI::AutoLogin, eKeyOfINI::SaveLoginInfo, eKeyOfINI::isAllowToGuide,
                                        eKeyOfINI::SavedID, eKeyOfINI::SavedPassword};
constexpr eKeyOfINI kMoveCommonKeys[] = {eKeyOfINI::NaviSoftwareLicenseCheck, eKeyOfINI::TermsAgreeCheck,
                                         eKeyOfINI::ConsignmentAgreeCheck};

// The text must be exactly "1"; "", "0" and "true" all give false.
bool isOne(const std::string& value) { return value == "1"; }

// The entries of a folder in the file system's order; none when it cannot
// be listed.
std::vector<std::string> listFolder(const std::string& folder)
{
    std::vector<std::string> names;
    std::error_code error;
    // The error_code forms report a failure without throwing. An error part way through ends the
    // loop with the names read so far.
    std::filesystem::directory_iterator it(folder, error);
    for (; !error && it != std::filesystem::directory_iterator(); it.increment(error))
        names.push_back(it->path().filename().string());
    return names;
}

} // namespace

SystemService::SystemService(HPlatformInterface* owner)
    : mOwner(owner)
    , mContext(&ApplicationContext::getInstance())
{
    initialize();
}

void SystemService::initialize()
{
    const int common = IniSection::COMMON;
    mContext->setSdCardAllowInfo(mCommonIni.get(eKeyOfINI::SDCardAllowInfo, common));
    mContext->setRegion(mCommonIni.get(eKeyOfINI::Region, common));
    mContext->setLanguage(mCommonIni.get(eKeyOfINI::CurrentLanguage, common));
    for (const auto& entry : mCommonIni.section(IniSection::GUID))
        mContext->addGuid(entry.first, entry.second);

    const int regionId = mContext->getRegion().toInt();
    // A region already open keeps its INI object, since its memory may hold values not yet
    // written. The id comes from the context, so setRegion() above has to run first.
    if (mMapRegionINI.find(regionId) == mMapRegionINI.end())
        mMapRegionINI.emplace(regionId, std::make_unique<INI>(regionId));
    initializeRegion(regionId);
}

// Looks up a region that is already open and does not open one itself. The map keeps ownership of
// the returned INI, and the error line is logged under the caller's tag.
INI* SystemService::regionIni(int regionId, const char* tag)
{
    const auto it = mMapRegionINI.find(regionId);
    if (it == mMapRegionINI.end()) {
        logPrint(LOG_ERROR, tag, "mMapRegionINI.find(%d) fail", regionId);
        return nullptr;
    }
    return it->second.get();
}

void SystemService::initializeRegion(int regionId)
{
    const char* tag = LOG_TAG_HERE();
    LOG_PRINT(LOG_INFO, "regionId: %d", regionId);
    INI* ini = regionIni(regionId, tag);
    if (!ini)
        return;
    // Must come before the reads below: it changes the same INI object that ini points to, so the
    // context also picks up values that were just moved.
    moveToRegionFile(regionId);
    for (int section : kBrandSections) {
        const std::string& name = IniSection(section).name();
        mContext->setAutoLogin(name, isOne(ini->get(eKeyOfINI::AutoLogin, section)));
    }
    for (int section : kBrandSections) {
        const std::string& name = IniSection(section).name();
        // Automatic login implies saved login data, as the setter has it.
        mContext->setSaveLoginInfo(name, isOne(ini->get(eKeyOfINI::SaveLoginInfo, section)) ||
                                             isOne(ini->get(eKeyOfINI::AutoLogin, section)));
    }
    for (int section : kBrandSections)
        mContext->setAllowToGuide(IniSection(section).name(), ini->get(eKeyOfINI::isAllowToGuide, section));
    mContext->setTermsAgreeCheck(isOne(ini->get(eKeyOfINI::TermsAgreeCheck, IniSection::COMMON)));
    mContext->setConsignmentAgreeCheck(isOne(ini->get(eKeyOfINI::ConsignmentAgreeCheck, IniSection::COMMON)));
}

// Changes memory first, for up to 18 values (three brands with five keys each, plus three common
// keys), and then writes each file once. Moved keys stay empty in the common file, whose defaults
// for them are empty too, so the next start finds nothing to move and later changes in the region
// file survive.
bool SystemService::moveToRegionFile(int regionId)
{
    INI* ini = regionIni(regionId, LOG_TAG_HERE());
    if (!ini)
        return false;
    bool moved = false;
    auto move = [&](eKeyOfINI key, int section) {
        const std::string value = mCommonIni.get(key, section);
        // Empty means not set or already moved. Passing it on would wipe the region's own value,
        // and an empty isAllowToGuide would even become the current time.
        if (value.empty())
            return;
        mCommonIni.set(key, std::string(), section, false);
        setQebINI(regionId, toInt(key), value, section, false);
        moved = true;
    };
    for (int section : kMoveBrandSections)
        for (eKeyOfINI key : kMoveBrandKeys)
            move(key, section);
    for (eKeyOfINI key : kMoveCommonKeys)
        move(key, IniSection::COMMON);
    if (moved) {
        mCommonIni.write(mCommonIni.path());
        ini->write(ini->path());
    }
    return moved;
}

// Returns the text to store. It differs from the argument for an empty isAllowToGuide or
// SDCardAllowInfo, which become the local time in both context and file. Keys without a case, such
// as SavedID, pass through and leave the context alone.
std::string SystemService::mirrorToContext(int keyId, const std::string& value, int sectionId)
{
    const std::string& section = IniSection(sectionId).name();
    std::string stored = value;
    switch (static_cast<eKeyOfINI>(keyId)) {
    case eKeyOfINI::Region:
        mContext->setRegion(value);
        break;
    case eKeyOfINI::CurrentLanguage:
        mContext->setLanguage(value);
        break;
    case eKeyOfINI::SaveLoginInfo:
        mContext->setSaveLoginInfo(section, isOne(value));
        break;
    case eKeyOfINI::AutoLogin:
        mContext->setAutoLogin(section, isOne(value));
        // Switching automatic login on also switches saved login on; switching it off leaves the
        // saved-login flag as it was.
        if (isOne(value))
            mContext->setSaveLoginInfo(section, true);
        break;
    case eKeyOfINI::isAllowToGuide:
        if (stored.empty())
            stored = getLocalTimeString(true);
        mContext->setAllowToGuide(section, stored);
        break;
    case eKeyOfINI::TermsAgreeCheck:
        mContext->setTermsAgreeCheck(isOne(value));
        break;
    case eKeyOfINI::ConsignmentAgreeCheck:
        mContext->setConsignmentAgreeCheck(isOne(value));
        break;
    case eKeyOfINI::SDCardAllowInfo:
        if (stored.empty())
            stored = getLocalTimeString(true);
        mContext->setSdCardAllowInfo(stored);
        break;
    default:
        break;
    }
    return stored;
}

void SystemService::storeRegionValue(INI& ini, int keyId, const std::string& value, int sectionId, bool writeNow)
{
    // Automatic login is stored with the saved login it implies, so that the
    // next start finds the file as the context has it now.
    if (keyId == toInt(eKeyOfINI::AutoLogin) && isOne(value))
        ini.set(eKeyOfINI::SaveLoginInfo, value, sectionId, false);
    // When writeNow is set, this single write also saves the SaveLoginInfo changed above.
    ini.set(keyId, value, sectionId, writeNow);
}

// If the region is not open, value keeps what the caller passed in; if it is open but lacks the
// key, value becomes empty.
void SystemService::getQebINI(int regionId, int keyId, std::string& value, int sectionId)
{
    if (INI* ini = regionIni(regionId, LOG_TAG_HERE()))
        value = ini->get(keyId, sectionId);
}

void SystemService::getQebINI(int keyId, std::string& value, int sectionId)
{
    value = mCommonIni.get(keyId, sectionId);
}

void SystemService::getQebINIRegion(int keyId, std::string& value, int sectionId)
{
    getQebINI(mContext->getRegion().toInt(), keyId, value, sectionId);
}

void SystemService::setQebINI(int regionId, int keyId, const std::string& value, int sectionId, bool writeNow)
{
    // Checked before mirrorToContext() runs, so a region that is not open leaves the context
    // unchanged too.
    INI* ini = regionIni(regionId, LOG_TAG_HERE());
    if (!ini)
        return;
    storeRegionValue(*ini, keyId, mirrorToContext(keyId, value, sectionId), sectionId, writeNow);
}

void SystemService::setQebINI(int keyId, const std::string& value, int sectionId)
{
    storeRegionValue(mCommonIni, keyId, mirrorToContext(keyId, value, sectionId), sectionId, true);
}

void SystemService::setQebINI(const std::string& keyText, const std::string& value, int sectionId)
{
    // The file and the context keep the same GUID: a newly issued one
    // replaces the old in both.
    if (sectionId == IniSection::GUID)
        mContext->setGuid(keyText, value);
    mCommonIni.set(keyText, value, sectionId, true);
}

void SystemService::setQebINIRegion(int keyId, const std::string& value, int sectionId)
{
    setQebINI(mContext->getRegion().toInt(), keyId, value, sectionId, true);
}

// The extension starts after the first dot and its case is ignored: "map.VER" matches, while
// "map.1.ver" gives "1.ver" and does not. A name without a dot is compared whole, so "ver"
// matches.
bool SystemService::checkVerFile(const std::string& fileName)
{
    LOG_PRINT(LOG_INFO, " fileName: %s", fileName.c_str());
    const std::size_t dot = fileName.find('.');
    std::string extension = dot == std::string::npos ? fileName : fileName.substr(dot + 1);
    // tolower() is undefined for negative values other than EOF, which a plain char can hold for
    // non-ASCII bytes, hence the unsigned char parameter.
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    const bool found = extension == "ver";
    if (found)
        LOG_PRINT(LOG_INFO, "ver file(%s) is found", fileName.c_str());
    return found;
}

// Takes the first match in directory order, which is unspecified when several files qualify. The
// path is empty when there is no match.
std::string SystemService::getVersionFilePath(const std::string& folder)
{
    std::string path;
    for (const std::string& name : listFolder(folder)) {
        if (checkVerFile(name)) {
            path = folder + "/" + name;
            break;
        }
    }
    LOG_PRINT(LOG_INFO, "versionFilePath: %s", path.c_str());
    return path;
}

void SystemService::getVehicleImagesPath(std::string& path) { path = FileUtils::vehicleImagesPath(); }

// Tries the fixed swversion path first, then the .ver files in the drive's root until one is read.
// A result of 0 from readVersionFile() counts as failure, so the search goes on.
bool SystemService::getRemovableStorageNavigationVersionInfo(IVersionFileReader& info, const std::string& drivePath)
{
    const std::string root = drivePath + "/";
    const std::string swPath = root + "swversion/swversion.info";
    LOG_PRINT(LOG_INFO, "swversionPath [%s]", swPath.c_str());
    if (info.readVersionFile(1, swPath) != 0) {
        LOG_PRINT(LOG_INFO, "%s is found", swPath.c_str());
        return true;
    }
    LOG_PRINT(LOG_INFO, "%s is not found", swPath.c_str());
    for (const std::string& name : listFolder(root)) {
        if (!checkVerFile(name))
            continue;
        const std::string path = root + name;
        LOG_PRINT(LOG_INFO, "verFileName [%s]", path.c_str());
        if (info.readVersionFile(2, path) != 0)
            return true;
    }
    return false;
}

// Drives are tried in list order, each by its key as the path, and the first success ends the
// search. An empty list gives false.
bool SystemService::getRemovableStorageNavigationVersionInfo(IVersionFileReader& info, const StorageDeviceList& drives)
{
    const int count = static_cast<int>(drives.size());
    for (int i = 0; i < count; ++i) {
        const auto& drive = drives[static_cast<std::size_t>(i)];
        LOG_PRINT(LOG_INFO, "(%d / %d) key[%s], volumeLabel[%s]",
                 i + 1, count, drive.first.c_str(), drive.second.volumeLabel.c_str());
        if (getRemovableStorageNavigationVersionInfo(info, drive.first))
            return true;
    }
    return false;
}
