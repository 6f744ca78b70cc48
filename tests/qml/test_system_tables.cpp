// The constant tables the pages share: scene ids and page addresses, the
// brand, region, language and document constants, the sizes, the font
// sizes by language and brand, the log call, and the pictures and fonts
// they name in the resources.
#include "qml/support/QmlHarness.h"

#include "events/SceneIds.h"
#include "foundation/Log.h"
#include "scene/SceneController.h"
#include "scene/UpdateSceneController.h"
#include "testsupport/TestFiles.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QImage>
#include <QMetaEnum>
#include <QMetaProperty>
#include <QRawFont>
#include <QRegularExpression>
#include <QTextStream>

#include <algorithm>
#include <map>
#include <memory>

// Compares the constant objects the QML pages read with expected values held here, then opens
// resource files and checks their size, script coverage or pixels. The fixture gives each test its
// own engine and loads a table from qrc:/qml/system on request; the expectations stand in the
// arrays at the top or inside the tests. Brand and language belong to the one SceneController
// shared by the tests, so the fixture saves them before a test and puts them back afterwards. The
// last picture checks read images straight from the resources and need no table.
QCoreApplication* orvandoCreateApplication(int& argc, char** argv)
{
    // This comes before the application object is built, because Qt WebEngine has to be set up
    // ahead of it.
    qmltest::prepareWebEngine();
    qputenv("QT_QPA_PLATFORM", "offscreen");
    return new QGuiApplication(argc, argv);
}

namespace {

// One expected constant: the property name in SystemInfo and its number. It is a plain pair local
// to this file and distinct from the enumeration sceneid::SceneId used further down.
struct SceneId {
    const char* name;
    int id;
};
// The numbers are written out because they do not follow the position in the list: 78 is left out,
// 87 is followed by 99, and later entries jump to 500, 200, 40106 and 50620. The test also
// compares the length of this array with the number of scene_ properties, so a new scene needs a
// row here as well as a property. The names are lookup keys and must keep the exact spelling of
// the properties.
const SceneId kSceneIds[] = {
    {"scene_HOME", 0},
    {"scene_LOGIN", 1},
    {"scene_VEHICLE_SELECT", 2},
    {"scene_VEHICLE_SELECT_INFO", 3},
    {"scene_UPDATE_SD_CARD_INFO", 4},
    {"scene_UPDATE_SD_CARD_FORMAT_INFO", 5},
    {"scene_UPDATE_SAVE_PATH", 6},
    {"scene_UPDATE_DOWNLOAD", 7},
    {"scene_UPDATE_DOWNLOAD_COMPLETE", 8},
    {"scene_UPDATE_NETWORK_ERROR", 9},
    {"scene_SETTINGS", 10},
    {"scene_LOADING", 11},
    {"scene_DEALER_MODE", 12},
    {"scene_UPDATE_INFO", 13},
    {"scene_LOGIN_NETWORK_ERROR", 14},
    {"scene_LOGIN_INFORMATION_ERROR", 15},
    {"scene_LOGIN_PASSWORD_ERROR", 16},
    {"scene_LOGIN_INPUT_INFORMATION_ERROR", 17},
    {"scene_LOGIN_SYSTEM_ERROR", 18},
    {"scene_LOGIN_SYSTEM_UPDATE", 19},
    {"scene_LOGIN_CONNECTION_TIME_OUT", 20},
    {"scene_LOGIN_INACTIVE_ACCOUNT_ERROR", 21},
    {"scene_LOGIN_INTEGRATED_MEMBERSHIP", 22},
    {"scene_LOGIN_INITIAL_DEALER", 23},
    {"scene_INPUT_INFO_ERROR", 24},
    {"scene_UPDATE_STOP_CHECK", 25},
    {"scene_UPDATE_ERROR", 26},
    {"scene_SAVE_PATH", 27},
    {"scene_SAVE_PATH_HARDDISK_COMFIRMATION", 28},
    {"scene_SAVE_PATH_REMOVABLEDISK_FORMAT_COMFIRMATION", 29},
    {"scene_REGISTRATION", 30},
    {"scene_SETTINGS_LICENSE", 31},
    {"scene_SETTINGS_TERMS", 32},
    {"scene_NETWORK_ERROR", 33},
    {"scene_TEMPFILE_DELETE", 34},
    {"scene_TEMPFILE_DELETE_INFO", 35},
    {"scene_SETTINGS_BRAND_CHANGE_INFO", 36},
    {"scene_SETTINGS_REGION_CHANGE_INFO", 37},
    {"scene_SETTINGS_LANG_REGION_CONNECTION_ERROR", 38},
    {"scene_NO_IDLLING", 39},
    {"scene_SYSTEM_UPDATE_INFO", 40},
    {"scene_AUTHENTICATED_VEHICLE", 41},
    {"scene_STORAGE_PATH", 42},
    {"scene_LICENSE", 43},
    {"scene_SERCH_VERSION", 44},
    {"scene_TOP_MODEL_VEHICLE", 45},
    {"scene_OTHER_BRAND_VEHICLE_INFO", 46},
    {"scene_NEW_MAP", 47},
    {"scene_NETWORK_INFO", 48},
    {"scene_DOWNLOAD_INFO", 49},
    {"scene_PORTABLE_DEVICE_COPY_ERROR", 50},
    {"scene_PORTABLE_DEVICE_FORMAT_ERROR", 51},
    {"scene_DECOMPRESSION_ERROR3", 52},
    {"scene_DECOMPRESSION_ERROR4", 53},
    {"scene_HARDDISK_MAP_SAVEFOLDER_ERROR", 54},
    {"scene_HARDDISK_MAP_SAVEPATH_ERROR", 55},
    {"scene_HARDDISK_FREESIZE_ERROR", 56},
    {"scene_PORTABLE_DEVICE_NOT_SUPPORT_RU", 57},
    {"scene_VEHICLE_REMOVABLE_STORAGE_MEDIUM_SELECTION", 58},
    {"scene_VEHICLE_REMOVABLE_STORAGE_NOT_SUPPORT_16GB", 59},
    {"scene_VEHICLE_REMOVABLE_STORAGE_NOT_SUPPORT_32GB", 60},
    {"scene_VEHICLE_REMOVABLE_STORAGE_DRIVER_LOCK", 61},
    {"scene_VEHICLE_REMOVABLE_STORAGE_NOT_SUPPORT_NTFS", 62},
    {"scene_VEHICLE_REMOVABLE_STORAGE_NOT_SUPPORT_OS_EXTENTED", 63},
    {"scene_VEHICLE_LIST_MULTI_SELECTION", 64},
    {"scene_PORTABLE_DEVICE_COPY", 65},
    {"scene_SDCARD_AFTER_INSERT_CONFIRM", 66},
    {"scene_SDCARD_INSERT_CONFIRM", 67},
    {"scene_USB_AFTER_INSERT_CONFIRM", 68},
    {"scene_USB_INSERT_CONFIRM", 69},
    {"scene_PORTABLE_DEVICE_COPY_CANCEL", 70},
    {"scene_UPDATE_PAUSE", 71},
    {"scene_SETTING_HARDDISK_MAP_SAVEFOLDER_ERROR", 72},
    {"scene_SETTING_HARDDISK_MAP_SAVEPATH_ERROR", 73},
    {"scene_SETTING_HARDDISK_FREESIZE_ERROR", 74},
    {"scene_INF_DOWNLOAD_ERROR", 75},
    {"scene_UPDATE_DOWNLOAD_ABORT_INFO", 76},
    {"scene_PORTABLE_DEVICE_LACK_OF_SPACE_INFO", 77},
    {"scene_PORTABLE_DEVICE_PAUSE", 79},
    {"scene_AUTOTEST_LOGIN", 80},
    {"scene_DEALER_DOWNLOAD_COMPLETED_INFO", 81},
    {"scene_UPDATE_PREPARATION", 82},
    {"scene_NETWORK_VEHICLE_ERROR", 83},
    {"scene_PORTABLE_DEVICE_COPY_FILESIZE_ERROR", 84},
    {"scene_PORTABLE_DEVICE_COPY_CRC_ERROR", 85},
    {"scene_PORTABLE_DEVICE_COPY_REMOVE_ERROR", 86},
    {"scene_DEALER_INSUFFICIENT_HARDDISK_STORAGE_SPACE", 87},
    {"scene_CLOSE_PROGRAM", 99},
    {"scene_SETTING_FOLDER_SAVE_PATH_ERROR", 500},
    {"scene_SETTING_FOLDER_PATH_LENGTH_ERROR", 501},
    {"scene_HARDDISK_FOLDER_SAVE_PATH_ERROR", 200},
    {"scene_HARDDISK_FOLDER_PATH_LENGTH_ERROR", 201},
    {"scene_UPDATE_COMPLETE_SAVE_PATH_ERROR", 40106},
    {"scene_UPDATE_COMPLETE_DOWNLOAD_FOLDERNAME_ERROR", 40107},
    {"scene_SETTINGS_REGION_SERVICE_CHANGE_INFO", 50620},
    {"scene_SETTINGS_REGION_SERVICE_DISABLE_INFO", 50621},
    {"scene_SETTINGS_REGION_TERMS_CHANGE_INFO", 50622},
    {"scene_HIDDEN_MENU", 50623},
};

// One expected page address. The document part is kept relative, and the test puts "qrc:/qml/" in
// front before comparing.
struct PageAddress {
    const char* property;
    const char* document; // under "qrc:/qml/"
};
// The property names are taken literally, including those without a _QML ending and the one that
// ends in _QML twice. The common mark is the qSCENE_ prefix, by which the test counts the
// properties and compares the total with the length of this array.
const PageAddress kPageAddresses[] = {
    {"qSCENE_HOME_QML", "QebHome.qml"},
    {"qSCENE_LOGIN_QML", "scene/Login.qml"},
    {"qSCENE_VEHICLE_LIST_QML", "scene/VehicleInfoList.qml"},
    {"qSCENE_SELECTED_VEHICLE_INFO_QML", "scene/SelectedVehicleinfo.qml"},
    {"qSCENE_UPDATE_SD_CARD_INFO", "popup/SDCardInfo.qml"},
    {"qSCENE_UPDATE_SD_CARD_FORMAT_INFO", "popup/SDCardFormatInfo.qml"},
    {"qSCENE_UPDATE_SAVE_PATH_QML_QML", "scene/UpdateSavePath.qml"},
    {"qSCENE_UPDATE_DOWNLOAD_QML", "scene/UpdateDownload.qml"},
    {"qSCENE_UPDATE_DOWNLOAD_COMPLETE_QML", "scene/UpdateDownloadComplete.qml"},
    {"qSCENE_UPDATE_NETWORK_ERROR_QML", "popup/UpdateNetworkError.qml"},
    {"qSCENE_SETTINGS_QML", "scene/Settings.qml"},
    {"qSCENE_LOADING_QML", "popup/Loading.qml"},
    {"qSCENE_UPDATE_STOP_CHECK_QML", "scene/UpdateDownloadCancel.qml"},
    {"qSCENE_UPDATE_ERROR_QML", "popup/UpdateDownloadError.qml"},
    {"qSCENE_REGISTRATION_QML", "popup/Registration.qml"},
    {"qSCENE_SETTINGS_LICENSE_QML", "popup/SettingsLicense.qml"},
    {"qSCENE_SETTINGS_TERTMS_KOR_QML", "popup/SettingsTermsAndConditionsKor.qml"},
    {"qSCENE_SETTINGS_TERTMS_QML", "popup/SettingsTermsAndConditions.qml"},
    {"qSCENE_NETWORK_ERROR_QML", "popup/NetworkError.qml"},
    {"qSCENE_TEMPFILE_DELETE_QML", "popup/TempFileDelete.qml"},
    {"qSCENE_TEMPFILE_DELETE_INFO_QML", "popup/TempFileDeleteInfo.qml"},
    {"qSCENE_SETTINGS_BRAND_CHANGE_INFO", "popup/BrandChangeInfo.qml"},
    {"qSCENE_SETTINGS_REGION_CHANGE_INFO", "popup/RegionChangeInfo.qml"},
    {"qSCENE_SETTINGS_LANG_REGION_CONNECTION_ERROR", "popup/LangRegionConnectionError.qml"},
    {"qSCENE_NO_IDLLING", "popup/NoIdling.qml"},
    {"qSCENE_SYSTEM_UPDATE_INFO", "popup/SystemUpdateInfo.qml"},
    {"qSCENE_AUTHENTICATED_VEHICLE_QML", "popup/NotificationAuthenticatedVehicle.qml"},
    {"qSCENE_STORAGE_PATH_QML", "scene/NotificationStoragePath.qml"},
    {"qSCENE_LICENSE_QML", "popup/NotificationLicense.qml"},
    {"qSCENE_SEARCH_VERSION_QML", "popup/NotificationSearchVersion.qml"},
    {"qSCENE_TOP_MODEL_VEHICLE_QML", "popup/NotificationTopModelVehicle.qml"},
    {"qSCENE_OTHER_BRAND_VEHICLE_INFO_QML", "popup/NotificationOtherBrandVehicleInfo.qml"},
    {"qSCENE_NEW_MAP_QML", "popup/NotificationNewMap.qml"},
    {"qSCENE_NETWORK_INFO_QML", "popup/NetworkInfo.qml"},
    {"qSCENE_DOWNLOAD_INFO_QML", "popup/DownloadInfo.qml"},
    {"qSCENE_PORTABLE_DEVICE_COPY_ERROR", "popup/PortableDeviceCopyError.qml"},
    {"qSCENE_PORTABLE_DEVICE_FORMAT_ERROR", "popup/PortableDeviceFormatError.qml"},
    {"qSCENE_DECOMPRESSION_ERROR3", "popup/DecompressionError3.qml"},
    {"qSCENE_DECOMPRESSION_ERROR4", "popup/DecompressionError4.qml"},
    {"qSCENE_HARDDISK_MAP_SAVEFOLDER_ERROR", "popup/HardDiskMapSaveFolderError.qml"},
    {"qSCENE_HARDDISK_MAP_SAVEPATH_ERROR", "popup/HardDiskMapSavePathError.qml"},
    {"qSCENE_HARDDISK_FREESIZE_ERROR", "popup/HardDiskFreeSizeError.qml"},
    {"qSCENE_PORTABLE_DEVICE_NOT_SUPPORT_RU_QML", "popup/PortableDeviceNotSupportRU.qml"},
    {"qSCENE_VEHICLE_REMOVABLE_STORAGE_MEDIUM_SELECTION_QML", "popup/VehicleRemovableStorageMediaSelection.qml"},
    {"qSCENE_VEHICLE_REMOVABLE_STORAGE_NOT_SUPPORT_16GB_QML", "popup/VehicleRemovableStorageNotSupport16GB.qml"},
    {"qSCENE_VEHICLE_REMOVABLE_STORAGE_NOT_SUPPORT_32GB_QML", "popup/VehicleRemovableStorageNotSupport32GB.qml"},
    {"qSCENE_VEHICLE_REMOVABLE_STORAGE_DRIVER_LOCK_QML", "popup/VehicleRemovableStorageDriverLock.qml"},
    {"qSCENE_VEHICLE_REMOVABLE_STORAGE_NOT_SUPPORT_NTFS_QML", "popup/VehicleRemovableStorageNotSupportNtfs.qml"},
    {"qSCENE_VEHICLE_REMOVABLE_STORAGE_NOT_SUPPORT_OS_EXTENTED_QML", "popup/VehicleRemovableStorageNotSupportOsExtented.qml"},
    {"qSCENE_VEHICLE_LIST_MULTI_SELECTION_QML", "scene/VehicleInfoListMultiSelection.qml"},
    {"qSCENE_PORTABLE_DEVICE_COPY_QML", "scene/PortableDeviceCopy.qml"},
    {"qSCENE_SDCARD_AFTER_INSERT_CONFIRM_QML", "popup/SDCardAfterInsertConfirm.qml"},
    {"qSCENE_SDCARD_INSERT_CONFIRM_QML", "popup/SDCardInsertConfirm.qml"},
    {"qSCENE_USB_AFTER_INSERT_CONFIRM_QML", "popup/USBAfterInsertConfirm.qml"},
    {"qSCENE_USB_INSERT_CONFIRM_QML", "popup/USBInsertConfirm.qml"},
    {"qSCENE_PORTABLE_DEVICE_COPY_CANCEL_QML", "scene/PortableDeviceCopyCancel.qml"},
    {"qSCENE_SETTING_HARDDISK_MAP_SAVEFOLDER_ERROR_QML", "popup/SettingHardDiskMapSaveFolderError.qml"},
    {"qSCENE_SETTING_HARDDISK_MAP_SAVEPATH_ERROR_QML", "popup/SettingHardDiskMapSavePathError.qml"},
    {"qSCENE_SETTING_HARDDISK_FREESIZE_ERROR_QML", "popup/SettingHardDiskFreeSizeError.qml"},
    {"qSCENE_INF_DOWNLOAD_ERROR_QML", "popup/INFDownLoadError.qml"},
    {"qSCENE_PORTABLE_DEVICE_LACK_OF_SPACE_INFO_QML", "popup/PortableDeviceLackOfSpaceInfo.qml"},
    {"qSCENE_AUTOTEST_LOGIN_QML", "scene/AutoTestLogin.qml"},
    {"qSCENE_DEALER_DOWNLOAD_COMPLETED_INFO_QML", "popup/DealerDownloadCompletedInfo.qml"},
    {"qSCENE_UPDATE_PREPARATION_QML", "popup/NotificationUpdatePreparation.qml"},
    {"qSCENE_NETWORK_VEHICLE_ERROR_QML", "popup/NetworkVehicleError.qml"},
    {"qSCENE_PORTABLE_DEVICE_COPY_FILESIZE_ERROR", "popup/PortableDeviceCopyFileSizeError.qml"},
    {"qSCENE_PORTABLE_DEVICE_COPY_CRC_ERROR", "popup/PortableDeviceCopyCrcError.qml"},
    {"qSCENE_PORTABLE_DEVICE_COPY_REMOVE_ERROR", "popup/PortableDeviceCopyRemoveError.qml"},
    {"qSCENE_DEALER_INSUFFICIENT_HARDDISK_STORAGE_SPACE_QML", "popup/DealerInsufficientHarddiskStorageSpace.qml"},
    {"qSCENE_CLOSE_PROGRAM_QML", "popup/CloseProgram.qml"},
    {"qSCENE_HARDDISK_FOLDER_SAVE_PATH_ERROR_QML", "popup/HardDiskFolderSavePathError.qml"},
    {"qSCENE_HARDDISK_FOLDER_PATH_LENGTH_ERROR_QML", "popup/HardDiskFolderPathLengthError.qml"},
    {"qSCENE_UPDATE_COMPLETE_SAVE_PATH_ERROR_QML", "popup/UpdateCompleteSavePathError.qml"},
    {"qSCENE_UPDATE_COMPLETE_DOWNLOAD_FOLDERNAME_ERROR_QML", "popup/UpdateCompleteDownLoadFolderNameError.qml"},
    {"qSCENE_SETTINGS_REGION_SERVICE_CHANGE_INFO", "popup/RegionServiceChangeInfo.qml"},
    {"qSCENE_SETTINGS_REGION_SERVICE_DISABLE_INFO", "popup/RegionServiceDisableInfo.qml"},
    {"qSCENE_SETTINGS_REGION_TERMS_CHANGE_INFO", "popup/RegionTermsChangeInfo.qml"},
    {"qSCENE_HIDDEN_MENU_QML", "scene/HiddenMenu.qml"},
    {"qSCENE_BRAND_SELECTION_QML", "scene/BrandSelection.qml"},
    {"qSCENE_BRAND_SELECTION_WITHOUT_LOGIN_QML", "scene/BrandSelectionWithoutLogin.qml"},
};

// Shares the engine, the controller and the saved settings among the tests. SceneController is a
// single instance that outlives each test, so a brand or language left changed would alter the
// font sizes and pictures the next test sees.
class SystemTables : public ::testing::Test {
protected:
    // The three settings are read before the test body runs, so they hold the state the test
    // found, whatever it sets later.
    void SetUp() override
    {
        engine = qmltest::makeEngine();
        scene = SceneController::getInstance();
        savedLanguage = scene->property("nCurrentLanguage");
        savedBrand = scene->property("nBrandType");
        savedSettingBrand = scene->property("nSettingBrandType");
    }
    // GoogleTest calls this even when a fatal assertion has ended the test body early, so the
    // settings are restored after a failure too.
    void TearDown() override
    {
        scene->setCurrentLanguage(savedLanguage.toString());
        scene->setProperty("nBrandType", savedBrand);
        scene->setProperty("nSettingBrandType", savedSettingBrand);
    }

    // Loads a table from the resources: table("FontInfo") creates qrc:/qml/system/FontInfo.qml. A
    // failure is recorded with the QML error text, but it does not stop the caller, which gets a
    // null pointer back; that is why each test follows the call with its own ASSERT_TRUE. The
    // caller owns the object.
    std::unique_ptr<QObject> table(const char* name)
    {
        QString error;
        std::unique_ptr<QObject> object(
            qmltest::create(*engine, QStringLiteral("qrc:/qml/system/%1.qml").arg(QLatin1String(name)), &error));
        EXPECT_TRUE(object) << qPrintable(error);
        return object;
    }

    // Has to outlive the objects table() returns. Those are locals of a test body, so they are
    // gone before the fixture and its engine are destroyed.
    std::unique_ptr<QQmlEngine> engine;
    // Borrowed from getInstance() and not deleted here.
    SceneController* scene = nullptr;
    QVariant savedLanguage, savedBrand, savedSettingBrand;
};

// name -> (width, height) of every picture the manifest lists.
std::map<QString, QSize> manifestSizes()
{
    std::map<QString, QSize> sizes;
    QFile file(QString::fromStdString(testsupport::sourceDir()) + "/Resource/image/manifest.txt");
    EXPECT_TRUE(file.open(QIODevice::ReadOnly | QIODevice::Text)) << qPrintable(file.fileName());
    QTextStream in(&file);
    while (!in.atEnd()) {
        // Repeated blanks between the columns do no harm, because empty parts are dropped.
        const QStringList w = in.readLine().split(' ', Qt::SkipEmptyParts);
        // Lines with fewer than three fields and lines starting with # are passed over. Fields
        // after the third are ignored, and a name listed twice keeps its last size.
        if (w.size() >= 3 && !w[0].startsWith('#'))
            sizes[w[0]] = QSize(w[1].toInt(), w[2].toInt());
    }
    return sizes;
}

// QFile and QImage open resources by ":/..." paths, not by qrc URLs. Dropping the first three
// characters keeps the colon: "qrc:/Resource/doc/License.html" becomes
// ":/Resource/doc/License.html". Text without the qrc scheme comes back unchanged.
QString resourcePath(const QString& url)
{
    return url.startsWith(QLatin1String("qrc:")) ? url.mid(3) : url;
}

} // namespace

TEST_F(SystemTables, SceneIdsAndPageAddressesAreThoseOfTheSceneTable)
{
    auto info = table("SystemInfo");
    ASSERT_TRUE(info);
    int sceneIds = 0;
    int addresses = 0;
    const QMetaObject* meta = info->metaObject();
    // Starting at propertyOffset() leaves out properties inherited from the base type, so just
    // those declared by the table itself are counted.
    for (int i = meta->propertyOffset(); i < meta->propertyCount(); ++i) {
        const QString name = QString::fromLatin1(meta->property(i).name());
        // The comparison yields 0 or 1, which is added up. Case matters, so a qSCENE_ name is not
        // counted as a scene_ one.
        sceneIds += name.startsWith(QLatin1String("scene_"));
        addresses += name.startsWith(QLatin1String("qSCENE_"));
    }
    // The totals catch a property that has no row in the arrays; the loops below catch a row that
    // has no property or a different value.
    EXPECT_EQ(int(std::size(kSceneIds)), sceneIds);
    EXPECT_EQ(int(std::size(kPageAddresses)), addresses);
    for (const SceneId& s : kSceneIds) {
        SCOPED_TRACE(s.name);
        // An unknown name gives an invalid QVariant, which toInt() would turn into 0, the number
        // of scene_HOME. Validity is therefore checked before the number.
        const QVariant value = info->property(s.name);
        ASSERT_TRUE(value.isValid());
        EXPECT_EQ(s.id, value.toInt());
    }
    for (const PageAddress& a : kPageAddresses) {
        SCOPED_TRACE(a.property);
        // No separate validity check is needed here: a missing property reads as an empty string,
        // which cannot equal an address starting with "qrc:/qml/".
        EXPECT_EQ(QStringLiteral("qrc:/qml/") + QLatin1String(a.document), info->property(a.property).toString());
    }
    EXPECT_EQ("qrc:/qml/QebHome.qml", info->property("qSCENE_HOME_QML").toString());
    EXPECT_TRUE(QFile::exists(":/qml/QebHome.qml"));
    // The folder constants keep their closing slash, so a document name can be appended directly.
    for (const char* folder : {"qmlPath", "qmlScenePath", "qmlPopupPath", "htmlPath"})
        EXPECT_TRUE(info->property(folder).toString().endsWith('/')) << folder;
}

// The program's enumerations and the pages' constants are one set of names
// and numbers: each name of the program is a constant of the pages with the
// same number, and each constant of the group is a name of the program.
TEST_F(SystemTables, PageConstantsAreTheNamesOfTheProgram)
{
    auto info = table("SystemInfo");
    ASSERT_TRUE(info);
    // Pairs an enumeration with the prefix its constants carry in the table. The enumeration gives
    // the names for the first direction, the prefix selects the properties for the second.
    struct Group {
        QMetaEnum names;
        const char* prefix;
    };
    const Group groups[] = {
        {QMetaEnum::fromType<sceneid::SceneId>(), "scene_"},
        {QMetaEnum::fromType<UpdateSceneController::eUpdateStatus>(), "status_UP_"},
        {QMetaEnum::fromType<SceneController::eUrlType>(), "site"},
        {QMetaEnum::fromType<SceneController::eRegionType>(), "region_"},
    };
    const QMetaObject* meta = info->metaObject();
    for (const Group& group : groups) {
        SCOPED_TRACE(group.names.name());
        // From the program to the pages: the key of each enumerator is itself the property name.
        // Adding an enumerator without adding the constant stops the test here.
        for (int k = 0; k < group.names.keyCount(); ++k) {
            const QVariant value = info->property(group.names.key(k));
            ASSERT_TRUE(value.isValid()) << group.names.key(k) << " is no constant of the pages";
            EXPECT_EQ(group.names.value(k), value.toInt()) << group.names.key(k);
        }
        // From the pages back to the program: a property with the group's prefix must be a key of
        // its enumeration. This catches a constant whose enumerator was renamed or removed.
        for (int i = meta->propertyOffset(); i < meta->propertyCount(); ++i) {
            const QByteArray name = meta->property(i).name();
            // Names outside the group count as known and pass. For the prefix "region_",
            // "region_KOREA" is looked up, while "sRegion_KOREA" starts differently and is left
            // alone.
            bool known = !name.startsWith(group.prefix);
            // keyToValue() reports through its second argument whether the key exists. The
            // returned number is not needed, since the loop above has compared the values already.
            if (!known)
                group.names.keyToValue(name.constData(), &known);
            EXPECT_TRUE(known) << name.constData() << " has no name in the program";
        }
    }
    EXPECT_STREQ("scene_HIDDEN_MENU", sceneid::sceneIdName(sceneid::scene_HIDDEN_MENU));
    // 78 is the gap in the scene numbers. A number without a name must give an empty string; a
    // null pointer would fail this comparison.
    EXPECT_STREQ("", sceneid::sceneIdName(78));
}

TEST_F(SystemTables, ConstantsOfBrandsRegionsLanguagesAndStates)
{
    auto info = table("SystemInfo");
    ASSERT_TRUE(info);
    // A sample from each group of constants, not the full set; the counts below and the
    // enumeration test cover more. Numbers and texts share the list by way of QVariant. Names such
    // as status_UP_RESUEM are lookup keys and have to match the property letter for letter.
    const std::pair<const char*, QVariant> cases[] = {
        {"brand_LUSTREM", 0}, {"brand_ZOL", 1}, {"brand_PRAVENU", 2}, {"brand_NA", 3},
        {"user_nonmember", 0}, {"user_member", 1},
        {"siteUpdateGuide", 0}, {"siteCustomerCenter", 4}, {"siteDealerAccountsJoin", 6},
        {"region_KOREA", 0}, {"region_RUSSIA", 4}, {"region_MIDDLE_EAST", 9},
        {"sRegion_KOREA", "KR/"}, {"sRegion_NEW_ZEALAND", "NZ/"}, {"sRegion_MIDDLE_EAST", "ME/"},
        {"sLanguage_Korean", "KO/"}, {"sLanguage_Turkish", "TR/"},
        {"lang_korean", "ko_KR"}, {"lang_english_uk", "en_UK"}, {"lang_french_eu", "fr_EU"},
        {"lang_spanish_eu", "es_EU"}, {"lang_arabic", "ar_ME"}, {"lang_greeks", "el_GR"},
        {"lang_icelandic", "is_IS"}, {"lang_ukrainian", "uk_UA"},
        {"lan_Korean", "ko_KR"}, {"lan_English_UK", "en_UK"}, {"lan_Turkish", "tr_TR"},
        {"sTR_WINDOWS_FILEPATH", "file:///"}, {"sTR_MACOS_FILEPATH", "file://"},
        {"iLOG_FATAL", 0}, {"iLOG_INFO", 3},
        {"strBrand", 0}, {"strDiskFreeSize", 3},
        {"status_UP_INIT", 0}, {"status_UP_RESUEM", 4}, {"status_UP_UNZIP_DONE", 8}, {"status_UP_COMPLETE", 11},
        {"settingFolderNormal", 0}, {"settingFolderFreeSizeError", 3}, {"settingFolderPathLengthError", 5},
        {"sTermsOfUseEnAu", "qrc:/Resource/doc/TermsOfUse/TermsOfUse_enAU.html"},
        {"sTermsOfUseLvLV", "qrc:/Resource/doc/TermsOfUse/TermsOfUse_lvLV.html"},
        {"sTermsOfUseKoUs", "qrc:/Resource/doc/TermsOfUse/TermsOfUse_koUS.html"},
        {"sLicenseCEnKr", "qrc:/Resource/doc/License_C/License_C_enKR.html"},
        {"sLicenseDKoKr", "qrc:/Resource/doc/License_D/License_D_koKR.html"},
        {"sOpenLicenser", "qrc:/Resource/doc/License.html"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.first);
        const QVariant value = info->property(c.first);
        ASSERT_TRUE(value.isValid());
        // Both sides are compared as text, so an int here and a number of another type from QML
        // still agree: 4 and 4.0 both read "4".
        EXPECT_EQ(c.second.toString(), value.toString());
    }
    // Just the end of the address is fixed, so the test does not depend on the host in front of
    // it.
    EXPECT_TRUE(info->property("sUPDATE_GUIDE_ZOL_KR_KO").toString().endsWith("/KR/KO/updateGuide"));
    EXPECT_TRUE(info->property("sPASSWORD_SEARCH_LINK").toString().contains(":8081/web/v1/user/password-search"));

    // Every document address names a document of the resources, and there
    // are 41 of them; 31 locale codes.
    int documents = 0;
    int locales = 0;
    const QMetaObject* meta = info->metaObject();
    // One pass over the table's own properties gathers both counts, so a constant added later is
    // examined without being listed here.
    for (int i = meta->propertyOffset(); i < meta->propertyCount(); ++i) {
        const QString name = QString::fromLatin1(meta->property(i).name());
        const QString value = meta->property(i).read(info.get()).toString();
        // "lang_" counts the locale codes once. The similar "lan_" constants repeat codes under
        // other names and do not match, as their fourth character is already the underscore.
        locales += name.startsWith(QLatin1String("lang_"));
        // Documents are recognised by their address rather than by the property's name, so a
        // document constant is opened and read whatever it is called.
        if (value.startsWith(QLatin1String("qrc:/Resource/doc/")) && value.endsWith(QLatin1String(".html"))) {
            ++documents;
            QFile doc(resourcePath(value));
            ASSERT_TRUE(doc.open(QIODevice::ReadOnly)) << qPrintable(name);
            const QByteArray html = doc.readAll();
            // The documents must be plain pages without script elements. The search is on raw
            // bytes and distinguishes case.
            EXPECT_FALSE(html.contains("<script")) << qPrintable(name);
        }
    }
    // This counts properties, not distinct files: two constants naming the same document count
    // twice.
    EXPECT_EQ(41, documents);
    EXPECT_EQ(31, locales);
}

TEST_F(SystemTables, SizesIncludingTheirBindings)
{
    auto sizes = table("SizeInfo");
    ASSERT_TRUE(sizes);
    // Values computed from other sizes are compared as finished numbers, so a change to one base
    // size can show up in several rows.
    const std::pair<const char*, int> cases[] = {
        {"w_ORVANDO_WIDTH", 900}, {"h_ORVANDO_HEIGHT", 680}, {"h_ORVANDO_TOP_HEIGHT", 60},
        {"h_ORVANDO_BOTTOM_HEIGHT", 30}, {"h_ORVANDO_POPUP_TYPE1_HEIGHT", 620},
        {"h_ORVANDO_POPUP_TYPE1_BUTTON_X", 508}, {"h_ORVANDO_POPUP_BUTTON_BOTTOM_MARGINE", 62},
        {"w_TOP_ICON_RIGHT_TYPE1", 224}, {"w_TOP_LEFT_WIDTH", 413}, {"mgn_LOGIN_TEXT_RIGHT", 0},
        {"w_TOP_ICON_HEADER_LINE", 1}, {"w_TOP_ICON_RIGHT_TYPE2", 1}, {"w_BUTTON_WIDTH", 200},
        {"h_BUTTON_HEIGHT", 50}, {"w_HOME_BRAND_BUTTON_WIDTH", 465}, {"h_LOGIN_BUTTON_HEIGHT", 52},
        {"w_BUTTON_TYPE3_CHANGE_LONG_WIDTH", 243}, {"w_AUTOTEST_LOGIN_BUTTON_WIDTH", 480},
        {"m_VEHICLE_INFO_LIST_MARGIN", 50}, {"x_DELEGATE", 21}, {"y_ARW", 5},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.second, sizes->property(c.first).toInt()) << c.first;
    int count = 0;
    const QMetaObject* meta = sizes->metaObject();
    for (int i = meta->propertyOffset(); i < meta->propertyCount(); ++i) {
        // The sizes are read-only to the pages, so no page can shift the layout of another by
        // assigning to one.
        EXPECT_FALSE(meta->property(i).isWritable()) << meta->property(i).name();
        ++count;
    }
    // A size added to or removed from the table has to be matched here, and its value considered
    // for the cases above.
    EXPECT_EQ(78, count);
}

TEST_F(SystemTables, FontSizesFollowLanguageAndBrand)
{
    auto fonts = table("FontInfo");
    ASSERT_TRUE(fonts);
    // Columns: Korean with Pravenu, Korean with another brand, another
    // language with Zol, another language with another brand.
    const struct {
        // The brands are the numbers of the brand constants: 0 Lustrem, 1 Zol, 2 Pravenu, 3 none.
        // Brand 7 stands for no brand and must fall into the "another brand" column. The
        // lower-case "ko_kr" must count as another language, so the match on the language code is
        // exact.
        const char* language;
        int brand;
        int column;
    } situations[] = {
        {"ko_KR", 2, 0}, {"ko_KR", 0, 1}, {"ko_KR", 1, 1}, {"ko_KR", 3, 1}, {"ko_KR", 7, 1},
        {"en_US", 1, 2}, {"en_US", 0, 3}, {"en_UK", 2, 3}, {"ar_ME", 3, 3}, {"ko_kr", 0, 3},
    };
    // Most rows follow one pattern: the nominal size, two less, one less, and the nominal size
    // again, as in 20, 18, 19, 20. The exception is brandSelectionFontSizeRegular16, whose second
    // column is 15 rather than 14. Reading an example through: "ko_KR" with brand 1 selects column
    // 1, so fontsizeRegular10 must be 8; "en_US" with brand 1 selects column 2 and gives 9.
    const struct {
        const char* name;
        int values[4];
    } sizes[] = {
        {"fontsizeRegular10", {10, 8, 9, 10}}, {"fontsizeRegular12", {12, 10, 11, 12}},
        {"fontsizeRegular13", {13, 11, 12, 13}}, {"fontsizeRegular14", {14, 12, 13, 14}},
        {"fontsizeRegular15", {15, 13, 14, 15}}, {"fontsizeRegular16", {16, 14, 15, 16}},
        {"fontsizeRegular18", {18, 16, 17, 18}}, {"fontsizeRegular20", {20, 18, 19, 20}},
        {"fontsizeRegular22", {22, 20, 21, 22}}, {"fontsizeRegular24", {24, 22, 23, 24}},
        {"fontsizeRegular26", {26, 24, 25, 26}}, {"fontsizeRegular28", {28, 26, 27, 28}},
        {"fontsizeRegular30", {30, 28, 29, 30}}, {"brandSelectionFontSizeRegular16", {16, 15, 15, 16}},
        {"brandSelectionFontSizeRegular18", {18, 16, 17, 18}},
        {"brandSelectionFontSizeRegular22", {22, 20, 21, 22}},
    };
    // The same instance throughout: sizes follow the changes without a reload.
    for (const auto& s : situations) {
        // Both settings are changed before any size is read. QML bindings are re-evaluated when
        // the change is signalled, so the values can be read straight away without running the
        // event loop.
        scene->setCurrentLanguage(QString::fromLatin1(s.language));
        scene->setProperty("nBrandType", s.brand);
        for (const auto& size : sizes)
            EXPECT_EQ(size.values[s.column], fonts->property(size.name).toInt())
                << size.name << " " << s.language << " brand " << s.brand;
    }
    const std::pair<const char*, const char*> colours[] = {
        {"lustremTextColor", "#A36B4F"}, {"zolFocusColor", "#A50A1D"}, {"homeTitleBGColor", "#5D6369"},
        {"topBGColor", "#4B535D"}, {"fPC20300_I_TextColor", "#a1a1a1"}, {"downloadTextColor2", "#5E6C7D"},
    };
    // The colours are compared as text, case included. They have to stay string properties with
    // this spelling: a property of type color would read back in lower-case digits.
    for (const auto& c : colours)
        EXPECT_EQ(QLatin1String(c.second), fonts->property(c.first).toString()) << c.first;
    EXPECT_EQ(3, fonts->property("fType_NOMEMVER").toInt());
    EXPECT_EQ("qrc:/Resource/fonts/LustremSansTextGlobal-Regular.otf", fonts->property("fLustremFont").toString());
}

// Every font file of the resources loads, and the ones the languages need
// draw their scripts: Hangul for Korean, Arabic for the Arabic language.
TEST_F(SystemTables, FontFilesLoadAndCoverTheirScripts)
{
    // The samples are one character per script: U+D55C is a Hangul syllable, U+0416 a Cyrillic
    // letter and U+0639 an Arabic letter. One glyph shows that the script is present, not that it
    // is complete.
    const struct {
        const char* file;
        QChar sample; // 0: Latin only
    } files[] = {
        {"LustremSansTextGlobal-Regular.otf", QChar(0xD55C)}, {"LustremSansTextGlobal-Medium.otf", QChar(0xD55C)},
        {"ZolSignatureRegular.ttf", QChar(0x0416)}, {"ZolSignatureBold.ttf", QChar(0x0416)},
        {"NotoSans-Regular.ttf", QChar(0x0639)}, {"NotoSans-Bold.ttf", QChar(0x0639)},
        {"PravenuSansHeadKROTFRegular.otf", QChar(0xD55C)}, {"PravenuSansHeadKROTFMedium.otf", QChar(0xD55C)},
        {"PravenuSansHead-Regular.otf", QChar(0x0416)}, {"PravenuSansHead-Medium.otf", QChar(0x0416)},
        {"OrvandoZol-Regular.ttf", QChar()}, {"OrvandoPravenu-Regular.ttf", QChar()},
    };
    for (const auto& f : files) {
        SCOPED_TRACE(f.file);
        QFile file(QStringLiteral(":/Resource/fonts/") + QLatin1String(f.file));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        // QRawFont is built from the bytes of this one file and does no font fallback, so a glyph
        // installed elsewhere on the system cannot stand in for a missing one. The pixel size of
        // 16 has no bearing on which characters are covered.
        QRawFont font(file.readAll(), 16);
        ASSERT_TRUE(font.isValid());
        EXPECT_TRUE(font.supportsCharacter(QChar('A')));
        // A default QChar is the null character and marks the fonts that are checked for the Latin
        // letter alone.
        if (!f.sample.isNull()) {
            EXPECT_TRUE(font.supportsCharacter(f.sample)) << std::hex << f.sample.unicode();
        }
    }
    // Each font package's licence ships beside the fonts.
    for (const char* package : {"fonts-nanum", "fonts-lato", "fonts-dejavu-core", "fonts-open-sans"})
        EXPECT_TRUE(QFile::exists(QStringLiteral(":/Resource/fonts/licenses/%1.txt").arg(package))) << package;
    QFile licences(":/Resource/doc/License.html");
    ASSERT_TRUE(licences.open(QIODevice::ReadOnly));
    const QByteArray html = licences.readAll();
    // The licence page must mention each of these by name. The search distinguishes case, so the
    // spelling here has to follow the page.
    for (const char* name : {"libcurl", "OpenSSL", "libzip", "zlib", "TinyXML-2", "nlohmann-json", "Qt 5",
                             "fonts-nanum", "Apache License", "GNU LESSER GENERAL PUBLIC LICENSE"})
        EXPECT_TRUE(html.contains(name)) << name;
}

TEST_F(SystemTables, EveryPictureEntryIsAResourceOfItsSize)
{
    // Set before the table is created, so the pictures that depend on the settings brand start
    // from a known one instead of whatever an earlier test or default left.
    scene->setProperty("nSettingBrandType", 0);
    auto images = table("ImageInfo");
    ASSERT_TRUE(images);
    const auto manifest = manifestSizes();
    int entries = 0;
    const QMetaObject* meta = images->metaObject();
    for (int i = meta->propertyOffset(); i < meta->propertyCount(); ++i) {
        const QString name = QString::fromLatin1(meta->property(i).name());
        // imgPath is not checked as a picture and is left out of the count.
        if (name == QLatin1String("imgPath"))
            continue;
        ++entries;
        SCOPED_TRACE(qPrintable(name));
        EXPECT_FALSE(meta->property(i).isWritable());
        // The address may still contain "%1", a place for the brand's initial that is filled in
        // below.
        QString url = meta->property(i).read(images.get()).toString();
        ASSERT_TRUE(url.startsWith(QLatin1String("qrc:/Resource/image/")));
        // An address with the placeholder is tried for all three brands: "ico_num2_%1.png" stands
        // for ico_num2_x.png, ico_num2_z.png and ico_num2_v.png. An address without it names one
        // file, so the loop ends after the first round.
        for (const char* initial : {"x", "z", "v"}) {
            const QString file = QString(url).replace(QLatin1String("%1"), QLatin1String(initial));
            const QImage image(resourcePath(file));
            ASSERT_FALSE(image.isNull()) << qPrintable(file);
            // The manifest is keyed by bare file name, hence the part after the last slash.
            const auto listed = manifest.find(file.section('/', -1));
            ASSERT_NE(manifest.end(), listed);
            // The size read from the decoded image must equal the one in the manifest, so
            // replacing a picture by one of another size means updating the manifest too.
            EXPECT_EQ(listed->second, image.size()) << qPrintable(file);
            if (!url.contains(QLatin1String("%1")))
                break;
        }
    }
    // Counts table entries, not files: an entry with the placeholder counts once although three
    // files were opened for it.
    EXPECT_EQ(255, entries);

    // Sizes as the picture table gives them.
    const std::tuple<const char*, int, int> sizes[] = {
        {"imgBtnNextLustremNormal", 200, 50}, {"imgBtnLoginZolFocus", 400, 54}, {"imgBtnUpdate02PravenuFocus", 144, 34},
        {"imgBtnEndLongZolPress", 220, 50}, {"imgBtnChangeLongNormal", 243, 42}, {"imgBtnBrandPravenuDisable", 465, 125},
        {"imgIconBackNormal", 26, 26}, {"imgIconMini2Focus", 24, 24}, {"imgRadioDisable", 20, 20},
        {"imgTopLogoZolRe", 324, 36}, {"imgCiZol", 401, 323}, {"imgUpdateReady", 900, 56}, {"imgQuestion", 340, 355},
        {"imgSDCardSmallInfoAb", 680, 213}, {"imgBgUpdaterAlert", 500, 250}, {"imgLoginBtnLine", 1, 20},
        {"imgTextBgList", 800, 75}, {"imgIconArrow", 6, 12}, {"iconKeyboard", 25, 15}, {"imgSelectBoxArrow", 10, 7},
    };
    // These sizes are fixed independently of the manifest, so changing a picture and its manifest
    // line together still shows up here. A picture that cannot be loaded has size 0 by 0 and fails
    // as well.
    for (const auto& [entry, w, h] : sizes)
        EXPECT_EQ(QSize(w, h), QImage(resourcePath(images->property(entry).toString())).size()) << entry;

    // Files that pages address directly.
    const std::tuple<QString, int, int> further[] = {
        {"img_loading01.png", 110, 110}, {"img_loading12.png", 110, 110}, {"img_loading_s_07.png", 80, 80},
        {"img_update12.png", 47, 47}, {"icon_Close.png", 143, 146}, {"login_arrow.png", 20, 11},
        {"bg_navi_ver_check_1_kr_cross.png", 679, 129}, {"bg_navi_ver_check_1_ab_cross.png", 680, 129},
        {"QeB_icon.png", 256, 256},
    };
    // These files are loaded by name rather than through an ImageInfo entry, so the loop over the
    // table does not vouch for them.
    for (const auto& [file, w, h] : further)
        EXPECT_EQ(QSize(w, h), QImage(":/Resource/image/" + file).size()) << qPrintable(file);
}

TEST_F(SystemTables, FileNamesOfTheExceptions)
{
    auto images = table("ImageInfo");
    ASSERT_TRUE(images);
    // File names that cannot be derived from the entry's name by one rule. The Lustrem end button
    // is "btn_end_x.png" with no state letter, while Zol's is "btn_end_z_n.png". Focus ends in
    // "_f" for some buttons and in "_s" for others. imgIconNum2 must keep its unfilled "%1", which
    // is completed with the brand's initial later.
    const std::pair<const char*, const char*> cases[] = {
        {"imgBtnEndLustremNormal", "btn_end_x.png"}, {"imgBtnEndZolNormal", "btn_end_z_n.png"},
        {"imgBtnEndLongLustremFocus", "btn_end_x_long_f.png"}, {"imgBtnUpdate02PravenuFocus", "btn_update02_v_s.png"},
        {"imgBtnUpdateCancelFocus", "btn_updatecancel_s.png"}, {"imgBtnOkPravenuFocus", "btn_ok_v_f.png"},
        {"imgTopTypeTypeZolRe", "top_logotype_z_ab.png"}, {"imgRadioUnChecked", "btn_radio_non_checked.png"},
        {"imgIconForder", "icon_folder.png"}, {"imgIconUserChangeNormal", "icon_user-change2_n.png"},
        {"imgIconMini2Press", "icon_mini_2_p.png"}, {"imgHome", "icon_user_change.png"},
        {"imgBtnBrandZolNormal", "btn_login_non_z_n.png"}, {"imgLoginNoneNormal", "btn_login_none_n.png"},
        {"imgCiPravenu", "ci_pravenu.png"}, {"imgIconNum2", "ico_num2_%1.png"}, {"imgIcoFav", "ico_fav.png"},
        {"imgbxLogin2", "bx_login2.png"}, {"iconKeyboard", "icon_keyboard.png"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(QStringLiteral("qrc:/Resource/image/") + QLatin1String(c.second), images->property(c.first).toString())
            << c.first;
}

// The progress bars follow the brand the settings page works on, not the
// current brand, at once; any value but 0 and 1 gives Pravenu's.
TEST_F(SystemTables, ProgressStepsFollowTheSettingsBrand)
{
    // The current brand is held at 0 throughout, so a change in the pictures can come from the
    // settings brand alone.
    scene->setProperty("nBrandType", 0);
    scene->setProperty("nSettingBrandType", 0);
    // The table is created once, before the loop. Each change of brand must therefore reach an
    // object that already exists, through its bindings.
    auto images = table("ImageInfo");
    ASSERT_TRUE(images);
    // The values 3 and -1 lie outside the three brands and check the fallback to "v".
    const std::pair<int, const char*> cases[] = {{0, "x"}, {1, "z"}, {2, "v"}, {3, "v"}, {-1, "v"}};
    for (const auto& [brand, initial] : cases) {
        scene->setProperty("nSettingBrandType", brand);
        const struct {
            const char* entry;
            int step;
        } steps[] = {{"imgUpdateReady", 0}, {"imgVehicleStep", 1}, {"imgUpdateStep", 2}, {"imgUpdateComplateStep", 3}};
        // The first arg() fills the step and the second the initial: step 2 with brand 1 gives
        // "progress_step2_z.png".
        for (const auto& s : steps)
            EXPECT_EQ(QStringLiteral("qrc:/Resource/image/progress_step%1_%2.png").arg(s.step).arg(initial),
                      images->property(s.entry).toString())
                << s.entry << " " << brand;
    }
    // Working through the settings brands must not have moved the current brand.
    EXPECT_EQ(0, scene->property("nBrandType").toInt());
}

// A button's four states must be told apart on screen: no two of its
// pictures may be nearly alike.
TEST_F(SystemTables, StatePicturesOfAControlDiffer)
{
    auto images = table("ImageInfo");
    ASSERT_TRUE(images);
    const QStringList states = {"Normal", "Press", "Focus", "Disable"};
    // A stem is an entry's name without its state. The stems are gathered from the table, so a new
    // button joins the comparison by having a Normal entry.
    QStringList stems;
    const QMetaObject* meta = images->metaObject();
    for (int i = meta->propertyOffset(); i < meta->propertyCount(); ++i) {
        const QString name = QString::fromLatin1(meta->property(i).name());
        // "Normal" has six letters: imgBtnChangeLongNormal leaves imgBtnChangeLong, to which the
        // four state names are then added.
        if (name.endsWith(QLatin1String("Normal")))
            stems << name.chopped(6);
    }
    // Fixes the number of stems, so that a renamed Normal entry cannot quietly drop a button from
    // the comparison.
    ASSERT_EQ(44, stems.size());
    for (const QString& stem : stems) {
        QList<QImage> pictures;
        // The pictures are brought to one format, with eight bits each for red, green, blue and
        // alpha, so their pixels can be compared channel by channel. Their order follows the list
        // of states, which the failure message relies on.
        for (const QString& state : states)
            pictures << QImage(resourcePath(images->property(qPrintable(stem + state)).toString()))
                            .convertToFormat(QImage::Format_ARGB32);
        for (int a = 0; a < 4; ++a) {
            // Starting b after a visits each pair once and no picture against itself: six pairs
            // for four states.
            for (int b = a + 1; b < 4; ++b) {
                // Mean difference per pixel and channel, on a 0..255 scale.
                double total = 0;
                const QImage& p = pictures[a];
                const QImage& q = pictures[b];
                // The loops below use the first picture's width and height for both, so equal
                // sizes are a precondition for reading the second. A missing state picture beside
                // a loaded one also fails here, as its size is 0 by 0.
                ASSERT_EQ(p.size(), q.size());
                for (int y = 0; y < p.height(); ++y) {
                    for (int x = 0; x < p.width(); ++x) {
                        const QRgb u = p.pixel(x, y);
                        const QRgb v = q.pixel(x, y);
                        // Alpha counts like a colour, so two states that differ only in
                        // transparency are still told apart.
                        total += std::abs(qRed(u) - qRed(v)) + std::abs(qGreen(u) - qGreen(v))
                               + std::abs(qBlue(u) - qBlue(v)) + std::abs(qAlpha(u) - qAlpha(v));
                    }
                }
                // Dividing by pixels times four channels makes the limit independent of the
                // picture's size. A 200 by 50 button has 10000 pixels, so the total must exceed
                // 80000. If 1000 pixels differ by 30 in red, green and blue, the total is 90000
                // and the mean 2.25, just enough.
                EXPECT_GT(total / (p.width() * p.height() * 4.0), 2.0)
                    << qPrintable(stem + states[a]) << " and " << qPrintable(states[b]);
            }
        }
    }
}

// The last line of the log files of a folder.
QString lastLogLine(const QString& folder)
{
    // Flushing comes first, so that lines still held back by the logger are in the files before
    // they are read.
    flushLog();
    QString last;
    // The files are taken in name order and a later one overrides an earlier one. The result is
    // the newest line as long as the file names sort by time.
    for (const QString& name : QDir(folder).entryList({"*.log"}, QDir::Files, QDir::Name)) {
        QFile file(folder + '/' + name);
        if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
            continue;
        // A log file normally ends with a line break; dropping empty parts keeps that from
        // yielding an empty last line.
        const QStringList lines = QString::fromUtf8(file.readAll()).split('\n', Qt::SkipEmptyParts);
        if (!lines.isEmpty())
            last = lines.last();
    }
    // Stays empty when the folder has no log file with a line in it, which makes the caller's
    // comparison fail.
    return last;
}

TEST_F(SystemTables, LogCallWritesOneInfoLineMarkedQml)
{
    const QString folder = QString::fromStdString(testsupport::sandboxRoot()) + "/qml-log";
    ASSERT_TRUE(QDir().mkpath(folder));
    // The log is sent to a folder inside the test's sandbox before the first call, so
    // lastLogLine() looks where the lines are written.
    setLogDirPath(folder);
    QString error;
    std::unique_ptr<QObject> log(qmltest::create(*engine, "qrc:/qml/system/DLTLog.qml", &error));
    ASSERT_TRUE(log) << qPrintable(error);
    // The expected line is the tag, the name, one blank and the data. The blank is added
    // regardless: without data the line ends in it, "found URL " yields two in a row, and an empty
    // name gives "[LOG_INFO][qml] 3". The boolean is written as "true".
    const struct {
        QVariant name;
        QVariant data;
        const char* line;
    } cases[] = {
        {"CommonButtonType1.qml onDoubleClicked", {}, "[LOG_INFO][qml]CommonButtonType1.qml onDoubleClicked "},
        {"found URL ", "page.qml", "[LOG_INFO][qml]found URL  page.qml"},
        {"pop: settingsLayer.visible: ", true, "[LOG_INFO][qml]pop: settingsLayer.visible:  true"},
        {"", 3, "[LOG_INFO][qml] 3"},
    };
    // "yyyy/MM/dd hh:mm:ss.zzz" then the level tag, without a blank.
    const QRegularExpression stamp("^\\d{4}/\\d\\d/\\d\\d \\d\\d:\\d\\d:\\d\\d\\.\\d{3}\\[");
    for (const auto& c : cases) {
        // The function is declared in QML with untyped parameters, so Qt sees each as a QVariant,
        // and the arguments must be passed as such for the call to be found. The level 3 is the
        // value of iLOG_INFO.
        QMetaObject::invokeMethod(log.get(), "hlog", Q_ARG(QVariant, 3), Q_ARG(QVariant, c.name),
                                  Q_ARG(QVariant, c.data));
        const QString line = lastLogLine(folder);
        // The line starts with the time, which varies, so its end is compared here and the form of
        // its start by the pattern.
        EXPECT_TRUE(line.endsWith(QLatin1String(c.line))) << qPrintable(line) << " / " << c.line;
        EXPECT_TRUE(stamp.match(line).hasMatch()) << qPrintable(line);
    }
}

// The guide to the version search pictures its steps: every panel holds a
// drawing (the menu, the information page, the version line), one part of
// it picked out in blue.
TEST_F(SystemTables, TheVersionSearchPictureShowsItsSteps)
{
    // The number of panels is given per picture because the Korean one has three and the others
    // two; the geometry below is computed from it.
    const struct {
        const char* file;
        int panels;
    } pictures[] = {
        {"bg_navi_ver_check_1_cross.png", 2},
        {"bg_navi_ver_check_1_kr_cross.png", 3},
        {"bg_navi_ver_check_1_ab_cross.png", 2},
    };
    for (const auto& picture : pictures) {
        SCOPED_TRACE(picture.file);
        const QImage image(resourcePath(QStringLiteral("qrc:/Resource/image/") + picture.file));
        ASSERT_FALSE(image.isNull());
        const int gap = 60;
        // Takes off 20 pixels at each side and the gaps between the panels, then divides the rest.
        // The Korean picture is 679 wide with three panels: 679 - 40 - 120 = 519, so each is 173
        // wide. They start at 20, 253 and 486, and the last ends at 659, again 20 short of the
        // edge.
        const int width = (image.width() - 40 - gap * (picture.panels - 1)) / picture.panels;
        for (int i = 0; i < picture.panels; ++i) {
            const int left = 20 + i * (width + gap);
            int ink = 0, blue = 0, all = 0;
            // The scan stays 30 rows from the top and bottom and 10 columns from a panel's sides,
            // so frames and surroundings are not mistaken for the drawing.
            for (int y = 30; y < image.height() - 30; ++y) {
                for (int x = left + 10; x < left + width - 10; ++x) {
                    const QColor c = image.pixelColor(x, y);
                    ++all;
                    // A pixel darker than lightness 235 counts as drawn, which leaves out white
                    // and near-white background.
                    ink += c.lightness() < 235 ? 1 : 0;
                    // Blue must exceed red by more than 60, so greys, whose channels are about
                    // equal, do not count as the highlighted part.
                    blue += (c.blue() > c.red() + 60) ? 1 : 0;
                }
            }
            // More than a tenth of the scanned area must be drawn. In a 173 by 129 panel that area
            // is 153 by 69, or 10557 pixels, so at least 1056 of them.
            EXPECT_GT(ink * 10, all) << "panel " << i << " is empty";
            EXPECT_GT(blue, 20) << "panel " << i << " picks nothing out";
        }
    }
}

// The notice bar's plus stands out from the bar's grey.
TEST_F(SystemTables, TheNoticePlusIsVisibleOnTheBar)
{
    const QImage plus(resourcePath(QStringLiteral("qrc:/Resource/image/notice_more_n.png")));
    ASSERT_FALSE(plus.isNull());
    // The bar's lightness is the mean of its largest and smallest channel, (190 + 180) / 2 = 185.
    // The check below therefore asks for a pixel darker than 105.
    const QColor bar("#B4B9BE");
    // Starts at the lightest value, so a picture without solid pixels leaves 185 - 255 = -70 and
    // fails.
    int darkest = 255;
    for (int y = 0; y < plus.height(); ++y) {
        for (int x = 0; x < plus.width(); ++x) {
            const QColor c = plus.pixelColor(x, y);
            // Only nearly opaque pixels count. The colour of a soft, half-transparent edge is not
            // what appears on the bar.
            if (c.alpha() > 200)
                darkest = std::min(darkest, c.lightness());
        }
    }
    EXPECT_GT(bar.lightness() - darkest, 80) << "the plus is hardly darker than the bar";
}

// The pale marks of the notices are drawn whole inside their pictures: a
// margin along every edge stays empty, so none is cut where the notice
// places and sizes it.
TEST_F(SystemTables, TheMarksKeepClearOfTheirEdges)
{
    for (const char* file : {"img_q.png", "img_alert.png", "img_error.png", "img_info.png"}) {
        SCOPED_TRACE(file);
        const QImage mark(resourcePath(QStringLiteral("qrc:/Resource/image/") + file));
        ASSERT_FALSE(mark.isNull());
        // Counts the pixels that are at all visible, to be checked once the whole picture has been
        // scanned.
        int drawn = 0;
        for (int y = 0; y < mark.height(); ++y) {
            for (int x = 0; x < mark.width(); ++x) {
                const int alpha = mark.pixelColor(x, y).alpha();
                drawn += alpha > 0 ? 1 : 0;
                // The margin is 8 pixels wide on each side: in a picture 100 wide, columns 0 to 7
                // and 92 to 99 must be empty.
                const bool clear = x < 8 || y < 8 || x >= mark.width() - 8 || y >= mark.height() - 8;
                if (clear && alpha > 0) {
                    // One report is enough, so the test ends at the first pixel found in the
                    // margin instead of adding a failure for each. Marks later in the list are
                    // then not examined in that run.
                    ADD_FAILURE() << "drawn at " << x << "," << y;
                    return;
                }
            }
        }
        // A fully transparent picture would satisfy the margin rule, so a minimum of visible
        // pixels is required as well.
        EXPECT_GT(drawn, 5000) << "the mark is there";
    }
}
