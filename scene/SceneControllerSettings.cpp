// SceneController: the settings page's save and cancel, the agreements,
// the SD-card guide choice and the error-log records the pages ask for.
#include "scene/SceneController.h"

#include "events/ErrorDetail.h"
#include "foundation/Brand.h"
#include "foundation/CodeTables.h"
#include "foundation/Log.h"
#include "foundation/settings/IniKey.h"
#include "platform/HPlatformInterface.h"
#include "server/errorlog/ErrorLogRecord.h"
#include "server/inf/VersionFileControl.h"

namespace {

// The SD-card guide choice is stored as this word, unlike the agreements and auto-login, which are
// stored as "1" or "0".
const char* const kChecked = "checked";

// Reads a stored switch as a number: "1" or " 2 " is on, while "0", empty text and anything that
// is not a whole number are off. The word kChecked would read as off here, so the SD-card choice
// is compared as text instead.
bool storedSwitch(const std::string& text)
{
    bool ok = false;
    const int value = QString::fromStdString(text).trimmed().toInt(&ok);
    return ok && value != 0;
}

// The code written to the settings for a brand. A value outside the three cases still gives a
// code, "NA", so a save never fails on the brand.
const char* brandCodeOf(int brand)
{
    switch (brand) {
    case Brand::Lustrem:
        return "LM";
    case Brand::Zol:
        return "ZO";
    case Brand::Pravenu:
        return "PV";
    default:
        return "NA";
    }
}

} // namespace

// ---- SD-card guide --------------------------------------------------------------------------

bool SceneController::isAllowSDCardInfoUserGuideShowHide()
{
    // Answers from the settings, not from nAllowSDCardInfo: a choice made on the page counts only
    // after sendSaveAllowSDCardInfo. The comparison is exact, so any other text hides nothing but
    // counts as not checked.
    return readIni(toInt(eKeyOfINI::SDCardAllowInfo), IniSection::COMMON) == kChecked;
}

// Changes the held choice only; sendSaveAllowSDCardInfo is the separate step that stores it.
void SceneController::sendAllowSDCardInfo(bool check)
{
    LOG_PRINT(LOG_INFO, "check = [%d]", check ? 1 : 0);
    setAllowSDCardInfo(check);
}

void SceneController::setAllowSDCardInfo(bool on)
{
    store(nAllowSDCardInfo, on, &SceneController::sdCardInfoChanged);
}

void SceneController::sendSaveAllowSDCardInfo()
{
    writeIni(toInt(eKeyOfINI::SDCardAllowInfo), nAllowSDCardInfo ? kChecked : "", IniSection::COMMON);
}

// ---- settings page -----------------------------------------------------------------------------

void SceneController::setRegionInfoShow(bool on)
{
    // Each write of true starts a consent round: the page stack forgets the
    // answers of the last one on each announcement.
    store(nRegionInfoShow, on, &SceneController::regionInfoShowChanged, EveryWrite);
}

void SceneController::setBrandInfoShow(bool on)
{
    store(nBrandInfoShow, on, &SceneController::brandInfoShowChanged);
}

void SceneController::setRegionSearviceDisable(bool on)
{
    store(nRegionSearviceDisable, on, &SceneController::regionSearviceDisableChanged);
}

// Compares what the page holds with what is stored and then overwrites the stored values. Each old
// value has to be read before its write, or the comparison would find the new value and report no
// change.
void SceneController::sendSettingsSave(int region, int brand)
{
    LOG_PRINT(LOG_INFO, "settings saved with region %d, brand %d", region, brand);
    // A list without a selection hands -1 (or nothing): no region to save,
    // and nothing of the set is saved without one.
    if (regionCodeOf(region).empty()) {
        LOG_PRINT(LOG_ERROR, "no region to save: %d", region);
        return;
    }
    setRegionType(region);
    applyBrandFonts(brand);
    if (region != region_KOREA)
        setBrandType(brand);
    else
        LOG_PRINT(LOG_INFO, "Settings Save mRegioneValue Kor => [ %d ] ", brand);

    // The save itself: region, folder, brand, language, auto-login, and
    // the agreements carried over to the saved region.
    const std::string storedRegion = readIni(toInt(eKeyOfINI::Region), IniSection::COMMON);
    // Kept for the agreements at the end, which are compared with those of the region being left.
    // After the write below the settings no longer name that region.
    const int previousRegion = sendRegionToInt(storedRegion);
    const std::string savedRegion = regionCodeOf(region);
    // The codes are compared as text, so a stored region that is empty or unknown also counts as a
    // change.
    const bool regionChangedNow = savedRegion != storedRegion;
    writeIni(toInt(eKeyOfINI::Region), savedRegion, IniSection::COMMON);
    // The name shown in the header is the stored region's: only now the saved one.
    setLocationName(region);
    setRegionType(region);
    // This flag also decides whether sendTermsAgree writes its answers at once, so it is set on
    // each save, to false when the region stayed the same.
    setRegionInfoShow(regionChangedNow);
    if (regionChangedNow && mPlatform)
        mPlatform->initSystem();

    // Stored in the platform's own separator form, the same as sendSaveFolderINI writes.
    writeIni(toInt(eKeyOfINI::StorageFolder), getStorageFolder().toStdString(), IniSection::COMMON);

    // Read ahead of the write on the next line, for the same reason as the region:
    // setBrandInfoShow below needs the brand as it was before this save.
    const int storedBrand = sendBrendToInt(readIni(toInt(eKeyOfINI::Brand), IniSection::COMMON));
    // The held brand is written, not the argument: for region_KOREA the argument was not taken
    // over above, so the two can differ.
    writeIni(toInt(eKeyOfINI::Brand), brandCodeOf(nBrandType), IniSection::COMMON);
    setBrandType(nBrandType);
    setBrandInfoShow(storedBrand != nBrandType);

    writeIni(toInt(eKeyOfINI::CurrentLanguage), nCurrentLanguage.toStdString(), IniSection::COMMON);
    if (mPlatform)
        mPlatform->requestNotice(Brand(nBrandType).toCodeIndex(), nCurrentLanguage.toStdString());

    LOG_PRINT(LOG_INFO, " Apply Auto Login [ %s ]", nAutoLogin ? "1" : "0");
    // In the brand's section, where the login, the cancel and sendAutoLogin read it.
    writeRegionIni(toInt(eKeyOfINI::AutoLogin), nAutoLogin ? "1" : "0", Brand(nBrandType).toIniSection());

    // Ties a settings key to the getter and setter of its held value, so that one loop treats the
    // three agreements alike. A further agreement needs only a row in the table.
    struct Agreement {
        eKeyOfINI key;
        bool (SceneController::*get)() const;
        void (SceneController::*set)(bool);
    };
    const Agreement agreements[] = {
        {eKeyOfINI::TermsAgreeCheck, &SceneController::getTermsAgreeCheck, &SceneController::setTermsAgreeCheck},
        {eKeyOfINI::ConsignmentAgreeCheck, &SceneController::getConsignmentAgreeCheck,
         &SceneController::setConsignmentAgreeCheck},
        {eKeyOfINI::NaviSoftwareLicenseCheck, &SceneController::getNaviSoftwareLicenseCheck,
         &SceneController::setNaviSoftwareLicenseCheck},
    };
    // An answer that differs from the previous region's was given on the page and is written for
    // the saved region: "0" stored and true held writes "1". An unchanged answer says nothing
    // about a new region, so that region's own value is loaded: "1" stored and true held, then "0"
    // found there, turns the held value off.
    for (const Agreement& agreement : agreements) {
        // Stays empty without a platform or a previous region and then reads as off, so only an
        // answer that is on counts as given.
        std::string before;
        if (mPlatform && previousRegion >= 0)
            mPlatform->getQebINI(previousRegion, toInt(agreement.key), before, IniSection::COMMON);
        const bool inUse = (this->*agreement.get)();
        if (inUse != storedSwitch(before)) {
            if (mPlatform && region >= 0)
                mPlatform->setQebINI(region, toInt(agreement.key), inUse ? "1" : "0", IniSection::COMMON);
        } else if (regionChangedNow) {
            // Left empty when nothing can be read, which clears the agreement rather than carrying
            // over the consent given for another region.
            std::string saved;
            if (mPlatform)
                mPlatform->getQebINI(region, toInt(agreement.key), saved, IniSection::COMMON);
            (this->*agreement.set)(storedSwitch(saved));
        }
    }
    refreshDocuments();
}

// Undoes the page's edits by reading stored values back through the same setters the page uses, so
// its bindings follow. Nothing is written directly here.
void SceneController::sendSettingsCancel()
{
    LOG_PRINT(LOG_INFO, "settings cancelled: the stored values are shown again");
    const std::string storage = readIni(toInt(eKeyOfINI::StorageFolder), IniSection::COMMON);
    LOG_PRINT(LOG_INFO, " Storage [ %s ]", storage.c_str());
    setStorageFolder(QString::fromStdString(storage));

    const std::string region = readIni(toInt(eKeyOfINI::Region), IniSection::COMMON);
    LOG_PRINT(LOG_INFO, " Region [ %s ] ", region.c_str());
    // The region type and the name in the header take the same id, so they cannot name different
    // regions after a cancel.
    const int regionId = sendRegionToInt(region);
    setRegionType(regionId);
    setLocationName(regionId);

    LOG_PRINT(LOG_INFO, " Get Brand [ %d ]", nBrandType);
    setBrandType(nBrandType);

    const QString language = QString::fromStdString(readIni(toInt(eKeyOfINI::CurrentLanguage), IniSection::COMMON));
    LOG_PRINT(LOG_INFO, " Language [ %s ]", qUtf8Printable(language));
    setCurrentLanguage(language);
    sendCurrentLanguage(language);

    loadAgreements();
    const bool autoLogin =
        storedSwitch(readRegionIni(toInt(eKeyOfINI::AutoLogin), Brand(nBrandType).toIniSection()));
    LOG_PRINT(LOG_INFO, " AutoLogin [ %d ]", autoLogin ? 1 : 0);
    setAutoLogin(autoLogin);
    refreshDocuments();
}

// The software licence comes first in the arguments but last in the body. All three are bools, so
// a caller that swaps them still compiles.
void SceneController::sendTermsAgree(bool SoftwareLicense, bool TermsAgree, bool ConsignmentAgree)
{
    LOG_PRINT(LOG_INFO, "terms agreed %d, consignment agreed %d, software licence agreed %d", TermsAgree ? 1 : 0,
             ConsignmentAgree ? 1 : 0, SoftwareLicense ? 1 : 0);
    setTermsAgreeCheck(TermsAgree);
    setConsignmentAgreeCheck(ConsignmentAgree);
    setNaviSoftwareLicenseCheck(SoftwareLicense);
    // Outside a consent round the answers are only held. sendSettingsSave finds them later by
    // comparing them with the stored ones, and a cancel can still drop them.
    if (!nRegionInfoShow)
        return;
    LOG_PRINT(LOG_INFO, " TermsAgreeCheck String [ %s ]", TermsAgree ? "1" : "0");
    writeRegionIni(toInt(eKeyOfINI::TermsAgreeCheck), TermsAgree ? "1" : "0", IniSection::COMMON);
    LOG_PRINT(LOG_INFO, " Consignment Agree Check String [ %s ]", ConsignmentAgree ? "1" : "0");
    writeRegionIni(toInt(eKeyOfINI::ConsignmentAgreeCheck), ConsignmentAgree ? "1" : "0", IniSection::COMMON);
    LOG_PRINT(LOG_INFO, " NaviSoftware License Check String [ %s ]", SoftwareLicense ? "1" : "0");
    writeRegionIni(toInt(eKeyOfINI::NaviSoftwareLicenseCheck), SoftwareLicense ? "1" : "0", IniSection::COMMON);
}

// ---- error-log records ---------------------------------------------------------------------

void SceneController::settingErrorLogE1()
{
    if (!mPlatform)
        return;
    ErrorLogRecord record(ErrorLogRecord::Error, 1);
    record.addArguments(errorlog::_ProcessState("90"), errorlog::_ErrorDetail(ErrorDetail::NetworkLost));
    mPlatform->addErrorLog(record);
}

// Same record as sendErrorLogE11RemoveUsb, with the same number and process state; only the error
// detail tells a failed copy from a removed drive.
void SceneController::sendErrorLogE11Copy(const QString& drive)
{
    if (!mPlatform)
        return;
    ErrorLogRecord record(ErrorLogRecord::Error, 11);
    record.addArguments(errorlog::_ProcessState("3"), errorlog::_ErrorDetail(ErrorDetail::Copy),
                        errorlog::_VolumnName(drive.toStdString()));
    mPlatform->addErrorLog(record);
}

void SceneController::sendErrorLogE11RemoveUsb(const QString& drive)
{
    if (!mPlatform)
        return;
    ErrorLogRecord record(ErrorLogRecord::Error, 11);
    record.addArguments(errorlog::_ProcessState("3"), errorlog::_ErrorDetail(ErrorDetail::RemoveUsb),
                        errorlog::_VolumnName(drive.toStdString()));
    mPlatform->addErrorLog(record);
}

// Index 0 and below stand for the download folder, higher ones for a removable drive in the drive
// list. Index 2 of three entries logs the volume name of drives[2]; index 2 of two entries keeps
// the folder's path as the volume.
void SceneController::sendDebugLogD6(const QString& StorageType)
{
    if (!mPlatform)
        return;
    // The volume of the chosen location and the versions found there.
    const int index = nSelectedDiskIndex.load();
    const StorageDeviceList drives = getDriveList();
    std::string volume = nStorageFolder.toStdString();
    if (index > 0 && index < static_cast<int>(drives.size()))
        volume = drives[static_cast<size_t>(index)].second.volumeName;
    // Left as constructed for the download folder: versions are looked up on removable storage
    // only, and the record then carries what an unread VersionFileControl returns.
    VersionFileControl found;
    if (index > 0)
        mPlatform->getRemovableStorageNavigationVersionInfo(found, volume);
    ErrorLogRecord record(ErrorLogRecord::Information, 6);
    record.addArguments(errorlog::_StorageType(StorageType.toStdString()), errorlog::_VolumnName(volume),
                        errorlog::_OldSwVersion(found.getSoftwareVersion()),
                        errorlog::_OldMapVersion(found.getUpdateVersion()));
    mPlatform->addErrorLog(record);
}

void SceneController::sendDebugLogD9()
{
    if (mPlatform)
        mPlatform->addErrorLog(ErrorLogRecord(ErrorLogRecord::Information, 9));
}

void SceneController::sendDebugLogD10()
{
    if (mPlatform)
        mPlatform->addErrorLog(ErrorLogRecord(ErrorLogRecord::Information, 10));
}

void SceneController::sendDebugLogD11()
{
    if (mPlatform)
        mPlatform->addErrorLog(ErrorLogRecord(ErrorLogRecord::Information, 11));
}
