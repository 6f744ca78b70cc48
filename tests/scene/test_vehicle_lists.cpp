// The vehicle pages' lists on the sample vehicle data, the selected
// vehicle's texts, and the hand-over calls of the vehicle manager.
#include "scene/SceneController.h"

#include "platform/HPlatformInterface.h"
#include "scene/support/SampleVehicles.h"

#include <gtest/gtest.h>

#include <QSignalSpy>

#include <memory>

namespace {

// Runs a SceneController, built afresh for each test, through its list getters, selection calls
// and signals. names() flattens a returned list of maps into one string per entry, the value under
// the key plus "*" when isRegister is true, so one comparison covers content, order and
// registration. Tests that need other vehicles copy the sample list, change the copy and hand it
// over again with setVehicleInfoList.
QStringList names(const QVariantList& list, const char* key)
{
    QStringList out;
    for (const QVariant& entry : list)
        out << entry.toMap().value(key).toString() + (entry.toMap().value("isRegister").toBool() ? "*" : "");
    return out;
}

class VehicleLists : public ::testing::Test {
protected:
    void SetUp() override
    {
        scene = std::make_unique<SceneController>(nullptr); // no services needed
        scene->setCurrentLanguage("en_US");
        // Region and language together decide which names are shown. Region 1 with en_US is the
        // common start; the Korean test below moves to region 0 and ko_KR.
        scene->setRegionType(1);
        scene->setVehicleInfoList(testsupport::sampleVehicles());
    }
    std::unique_ptr<SceneController> scene;
};

} // namespace

TEST_F(VehicleLists, VehicleNamesRegisteredFirstThenMatchesSortedUnlessKorean)
{
    std::vector<VehicleInfo> vehicles = testsupport::sampleVehicles();
    VehicleInfo extra = vehicles[1]; // a second unregistered vehicle, ahead of Corvo in the list
    // Both names are set because either may be shown, depending on region and language.
    extra.vehicleName = extra.vehicleNameEn = "Brio";
    // "Navi 7" keeps Brio out of the search "navi 1", which finds Corvo through its device "Navi
    // 12".
    extra.deviceName = extra.deviceNameEn = "Navi 7";
    vehicles.insert(vehicles.begin(), extra);
    scene->setVehicleInfoList(vehicles);
    // The search filters only the unregistered vehicles: "nothing" still lists Aster, Mira and
    // Tarn. It looks at device names as well as vehicle names and ignores case.
    const struct {
        const char* language;
        const char* search;
        QStringList expected;
    } cases[] = {
        {"en_US", "", {"Aster*", "Mira*", "Tarn*", "Brio", "Corvo"}},
        {"en_US", "navi 1", {"Aster*", "Mira*", "Tarn*", "Corvo"}},
        {"en_US", "CORVO", {"Aster*", "Mira*", "Tarn*", "Corvo"}},
        {"en_US", "nothing", {"Aster*", "Mira*", "Tarn*"}},
        {"ko_KR", "", {"Aster*", "Mira*", "Tarn*", "Brio", "Corvo"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.language) + " [" + c.search + "]");
        scene->setCurrentLanguage(c.language);
        EXPECT_EQ(c.expected, names(scene->getVehicleNameList(c.search), "vehicleName"));
    }
    // Korean keeps the list's order for the others.
    std::swap(vehicles[0], vehicles[2]); // Corvo before Brio
    // The ko_KR row above cannot tell list order from sorting, since Brio comes first either way.
    // After the swap only the list's own order puts Corvo ahead of Brio.
    scene->setVehicleInfoList(vehicles);
    scene->setCurrentLanguage("ko_KR");
    EXPECT_EQ((QStringList{"Aster*", "Mira*", "Tarn*", "Corvo", "Brio"}), names(scene->getVehicleNameList(""), "vehicleName"));
}

TEST_F(VehicleLists, DevicesOfAVehicleRegisteredFirstByOrderAndSearch)
{
    std::vector<VehicleInfo> vehicles = testsupport::sampleVehicles();
    // The unregistered devices are added as 12, then 10, so the expected "Navi 10", "Navi 12"
    // cannot come from the order of insertion.
    for (auto [device, order, registered] : {std::tuple{"Navi 12", "12 inch", false}, std::tuple{"Navi 10", "10 inch", false},
                                             std::tuple{"Navi 4", "4 inch", true}}) {
        // A copy of the sample's Aster keeps its vehicle and model names, so each new device
        // belongs to the same vehicle.
        VehicleInfo v = vehicles[0];
        v.deviceName = v.deviceNameEn = device;
        v.deviceText2 = order;
        v.isRegistered = registered;
        // The sample's Navi 8 has a version starting with LA8.KOR, so a search for LA8EURS5W finds
        // the three added devices and leaves Navi 8 out.
        v.swVersion = "LA8.EUR.S5W_M.V010.000.240101";
        vehicles.push_back(v);
    }
    scene->setVehicleInfoList(vehicles);
    // Unlike the vehicle name list, this search drops registered entries too: "navi 1" leaves out
    // Navi 4 and Navi 8. No match gives an empty list.
    const struct {
        const char* search;
        QStringList expected;
    } cases[] = {
        {"", {"Navi 4*", "Navi 8*", "Navi 10", "Navi 12"}},
        {"navi 1", {"Navi 10", "Navi 12"}},
        {"LA8EURS5W", {"Navi 4*", "Navi 10", "Navi 12"}},   // software version prefix, separators ignored
        {"LA8.EUR.S5W_M", {"Navi 4*", "Navi 10", "Navi 12"}},
        {"ASTER", {"Navi 4*", "Navi 8*", "Navi 10", "Navi 12"}}, // model name
        {"zzz", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.search);
        EXPECT_EQ(c.expected, names(scene->getDeviceNameList("Aster", c.search), "deviceName"));
    }
    EXPECT_TRUE(scene->getDeviceNameList("aster", "").isEmpty()); // vehicle names are case-sensitive
}

TEST_F(VehicleLists, NamesByDeviceAndByPrefix)
{
    // This lookup needs the whole device name, in any case: "NAVI 8" finds Aster, while "Navi"
    // alone finds nothing.
    EXPECT_EQ((QStringList{"Aster"}), scene->getOnlyVehicleNameList("NAVI 8"));
    EXPECT_TRUE(scene->getOnlyVehicleNameList("Navi").isEmpty());
    // Here the start of a device name is enough: "Navi" reaches Aster by Navi 8 and Corvo by Navi
    // 12. An empty prefix lists all four sample vehicles.
    EXPECT_EQ((QStringList{"Aster*", "Corvo"}), names(scene->getVehicleNameListSearch("Navi"), "vehicleName"));
    EXPECT_EQ((QStringList{"Mira*"}), names(scene->getVehicleNameListSearch("Zol"), "vehicleName"));
    EXPECT_EQ(4, scene->getVehicleNameListSearch("").size());
}

TEST_F(VehicleLists, ModelAndSoftwareSearch)
{
    // Models and devices run in parallel, one pair per match, while a vehicle matched twice is
    // listed once. For LA8KORS5WMV003 the pattern is cut to 14 characters, LA8KORS5WMV00?, and "?"
    // takes the 3. For LA8KORS5WMV01 it is cut to LA8KORS5WMV00, whose last 0 differs from the 1,
    // so nothing matches.
    const struct {
        const char* search;
        QStringList models;
        QStringList devices;
        QStringList vehicles;
    } cases[] = {
        // Pattern "LA8.KOR.S5W_M.V00?.*" without its separators, cut to the search's length.
        {"LA8KORS5WMV003", {"ASTER"}, {"Navi 8"}, {"Aster"}},
        {"LA8KORS5WMV01", {}, {}, {}},
        // A short search matches the pattern and the version itself; the
        // pattern matches come first.
        {"LA8KORS5WMV0", {"ASTER", "LA8.KOR.S5W_M.V001.001.240101"}, {"Navi 8", "Navi 8"}, {"Aster"}},
        {"ZM10", {"MIRA", "ZM10.KOR.S5W_M.V003.001.240301"}, {"Zol Nav", "Zol Nav"}, {"Mira"}},
        // The software list: the version itself is the match.
        {"PT12KORCCNMV001000", {"TARN", "PT12.KOR.CCN_M.V001.000.240401"}, {"Pravenu Nav", "Pravenu Nav"}, {"Tarn"}},
        // What the list shows finds its vehicle: the device name and the
        // model name, in any case, blanks and separators left out or not.
        {"Navi 8", {"Navi 8"}, {"Navi 8"}, {"Aster"}},
        {"navi8", {"Navi 8"}, {"Navi 8"}, {"Aster"}},
        {"aster", {"ASTER"}, {"Navi 8"}, {"Aster"}},
        {"la8 kor s5w m v003", {"ASTER"}, {"Navi 8"}, {"Aster"}},
        {"", {}, {}, {}},
        {"._| ", {}, {}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.search);
        // The spy must exist before the call, because the answer is emitted during it. A new spy
        // for each search keeps the count at one.
        QSignalSpy answer(scene.get(), &SceneController::vehicleModeSwListChanged);
        scene->getVehicleModelSWList(c.search);
        ASSERT_EQ(1, answer.count()); // synchronously
        const QList<QVariant> args = answer.first();
        EXPECT_EQ(c.models, args[0].toStringList());
        EXPECT_EQ(c.devices, args[1].toStringList());
        EXPECT_EQ(c.vehicles, names(args[2].toList(), "vehicleName"));
    }
}

TEST_F(VehicleLists, TheSelectedVehicleAndItsTexts)
{
    scene->setSelectedDeviceName("Navi 12");
    EXPECT_EQ(QString("Navi 12"), scene->getSelectedDeviceName());
    EXPECT_EQ(QString("USB"), scene->getStorageType());
    scene->setSelectedDeviceName("no such device"); // stays
    EXPECT_EQ(QString("Navi 12"), scene->getSelectedDeviceName());
    // Changing the device also changes what is derived from it: the storage type goes from USB to
    // SD Card.
    scene->setSelectedDeviceName("Navi 8");
    EXPECT_EQ(QString("SD Card"), scene->getStorageType());
    EXPECT_EQ(QString("LM_ASTER_NAV.inf"), scene->getSelectedVehicleNameEng());
    EXPECT_EQ(QString("lm_aster_navi8.png"), scene->getDeviceImageName());
    EXPECT_EQ(QString("Update the Aster?"), scene->sendInsertStringRequest(4, "Update the [#Vehicle#]?"));

    // FAT32 is the answer for platforms 2 and 8 but also for those without a name, so the format
    // alone does not show whether a platform is known. The name is checked as well.
    const struct {
        const char* platform;
        const char* format;
        bool named;
    } platforms[] = {
        {"2", "FAT32", true}, {"10", "exFAT", true}, {"13", "exFAT", true}, {"20", "exFAT", true},
        {"8", "FAT32", true}, {"1", "FAT32", false}, {"21", "FAT32", false}, {"gen5w", "FAT32", false},
    };
    for (const auto& p : platforms) {
        SCOPED_TRACE(p.platform);
        // Only the platform of this copy changes, and the selection is replaced by it in each
        // round.
        VehicleInfo v = scene->selectedVehicle();
        v.platform = p.platform;
        scene->setSelectedVehicle(v, {});
        EXPECT_EQ(QString(p.format), scene->getPlatformFormat());
        EXPECT_EQ(p.named, !scene->getPlatformName().isEmpty());
    }
}

TEST_F(VehicleLists, KoreanNamesInKoreaWithTheKoreanInterface)
{
    std::vector<VehicleInfo> vehicles = testsupport::sampleVehicles();
    // Only the local names become Korean. The English ones stay, so the device can still be
    // selected as "Navi 8".
    vehicles[0].deviceName = "내비 8";
    vehicles[0].vehicleName = "아스터";
    scene->setVehicleInfoList(vehicles);
    scene->setSelectedDeviceName("Navi 8");
    EXPECT_EQ(QString("Navi 8"), scene->getSelectedDeviceName());
    // Region and language change after the selection and nothing is selected again, so the getters
    // must choose the name when they are called.
    scene->setRegionType(0);
    scene->setCurrentLanguage("ko_KR");
    EXPECT_EQ(QString("내비 8"), scene->getSelectedDeviceName());
    EXPECT_EQ(QString("아스터*"), names(scene->getVehicleNameList(""), "vehicleName").first());
}

TEST_F(VehicleLists, TheVehicleManagersCallsSwitchScenesBeforeTheirSignals)
{
    // The handlers run while the signal is being emitted and note the scene of that moment. A
    // scene switched only after its signal would leave the previous id here.
    std::vector<int> scenesAtSignal;
    QObject::connect(scene.get(), &SceneController::vehicleInfoSetting,
                     [&] { scenesAtSignal.push_back(scene->getSceneId()); });
    QObject::connect(scene.get(), &SceneController::updateSelectedVehicleInfoScreen,
                     [&] { scenesAtSignal.push_back(scene->getSceneId()); });
    const std::vector<VehicleInfo> vehicles = testsupport::sampleVehicles();
    scene->setSelectedDeviceName("Navi 8");
    scene->setVehicleInfoList(vehicles);
    EXPECT_TRUE(scene->getSelectedDeviceName().isEmpty()); // the selection is cleared
    // This call takes the list and a selection together, so the device of vehicles[2] is selected
    // without a separate call.
    scene->setVehicleInfoListLastMode(vehicles, vehicles[2]);
    EXPECT_EQ(QString("Zol Nav"), scene->getSelectedDeviceName());
    StorageDeviceInfo drive;
    drive.volumePath = "/media/user/SD";
    scene->setSelectedVehicle(vehicles[1], {{"/media/user/SD", drive}});
    EXPECT_EQ(QString("Navi 12"), scene->getSelectedDeviceName());
    EXPECT_EQ(1u, scene->getDriveList().size());
    EXPECT_EQ((std::vector<int>{2, 2, 3}), scenesAtSignal);
}
