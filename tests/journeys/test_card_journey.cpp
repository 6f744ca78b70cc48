// Each file system a vehicle can ask for, on the card the README makes
// (exFAT, labelled "CARD"), driven from outside as a member in Korea meets
// it: the vehicle picked, the SD card guide naming the vehicle's file
// system, the format confirmation naming the card, the format into that
// file system, mounted again through FUSE where the kernel has no driver,
// the download copied onto the card, the completion. The card keeps its
// name, holds the vehicle's file system and the package's files; a second
// start of the same installation finds it again by its name.
#include "testsupport/Journey.h"
#include "testsupport/LoopDrive.h"
#include "testsupport/TestFiles.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QFileInfo>

QCoreApplication* orvandoCreateApplication(int& argc, char** argv)
{
    return new QCoreApplication(argc, argv);
}

namespace {

// What the drive selection shows for the card: its label and size.
const char* kCardShown = "CARD Drive ( 0.25 GB )";

struct Vehicle {
    const char* id;
    const char* password;
    const char* name;
    const char* device;
    const char* fileSystem;  // the one its head unit reads
};

// The file system the boot sector names.
std::string fileSystemOnCard(const testsupport::LoopDrive& card)
{
    const std::string boot = card.readImage();
    if (boot.size() >= 90 && boot.substr(3, 8) == "EXFAT   ")
        return "exFAT";
    if (boot.size() >= 90 && boot.substr(82, 8) == "FAT32   ")
        return "FAT32";
    return "unknown";
}

void runJourney(const Vehicle& v)
{
    std::string why;
    std::unique_ptr<testsupport::LoopDrive> card = testsupport::LoopDrive::create(256, why);
    if (!card || !card->makeExfat("CARD") || !card->mount())
        GTEST_SKIP() << "no exFAT card on a loop device: " << why;
    testsupport::writeFile(card->mountPoint() + "/mine.txt", "the owner's file");
    journey::Journey j(std::string("card-") + v.fileSystem);
    if (!j.ready())
        GTEST_SKIP() << j.whyNotReady();
    j.countAsRemovable(card->device());
    ASSERT_TRUE(j.start()) << j.logTail();

    ASSERT_NO_FATAL_FAILURE(j.firstLogIn(v.id, v.password));
    ASSERT_NO_FATAL_FAILURE(j.pickVehicle(v.name, v.device));
    ASSERT_TRUE(j.waitText(kCardShown, 60000).found) << j.shownNames() << j.logTail();
    j.shot("selected-vehicle");
    ASSERT_TRUE(j.clickText("Next", 60000)) << j.shownNames();

    // The SD card guide names the vehicle's file system, in its table and
    // in its text.
    ASSERT_TRUE(j.waitShown("buttonSDCardInfoConfirm", 60000).found) << j.shownNames();
    j.shot("sd-card-guide");
    EXPECT_EQ(j.now("formatID").text.toStdString(), v.fileSystem);
    const QString guide = j.now("sdcardInfotext").text;
    EXPECT_TRUE(guide.contains(QLatin1String(v.fileSystem))) << guide.toStdString();
    EXPECT_FALSE(guide.contains(std::string(v.fileSystem) == "FAT32" ? "exFAT" : "FAT32")) << guide.toStdString();
    ASSERT_TRUE(j.click("buttonSDCardInfoConfirm"));
    ASSERT_TRUE(j.waitShown("driveText").found) << j.shownNames();
    EXPECT_TRUE(j.now("driveText").text.contains("CARD")) << j.now("driveText").text.toStdString();
    j.shot("format-confirmation");
    ASSERT_TRUE(j.click("button_yes"));

    // Formatted and mounted again, downloaded and copied: complete.
    ASSERT_TRUE(j.waitShown("download_label", 120000).found) << j.shownNames() << j.logTail();
    j.shot("downloading");
    ASSERT_TRUE(journey::Journey::waitUntil(
        [&] {
            if (j.now("button_yes").found && j.now("qrc:/qml/popup/NoIdling.qml").found)
                j.click("button_yes");
            return j.now("complete_body").found;
        },
        300000))
        << j.shownNames() << j.logTail();
    j.shot("complete");
    EXPECT_EQ(0, j.quit()) << j.logTail();

    // The card: the vehicle's file system, its name kept, the owner's file
    // gone with the format, the package's files there.
    EXPECT_EQ(fileSystemOnCard(*card), v.fileSystem);
    const std::string mounted = testsupport::mountPointOf(card->device());
    ASSERT_FALSE(mounted.empty()) << "the card is not mounted after the update";
    EXPECT_FALSE(QFileInfo::exists(QString::fromStdString(mounted + "/mine.txt")));
    const nlohmann::json package = j.package();
    for (const char* part : {"plain", "split"}) {
        const std::vector<std::string> found =
            testsupport::filesNamed(mounted, package[part]["name"].get<std::string>());
        ASSERT_EQ(1u, found.size()) << part << " on the card";
        EXPECT_EQ(package[part]["size"].get<long long>(), QFileInfo(QString::fromStdString(found[0])).size());
        EXPECT_EQ(package[part]["crc"].get<long long>(), journey::signedCrcOf(QString::fromStdString(found[0]))) << found[0];
    }

    // The same installation again: logged in, the vehicle's page offers
    // the card under its name.
    ASSERT_TRUE(j.start()) << j.logTail();
    bool loggedIn = false;
    ASSERT_TRUE(journey::Journey::waitUntil(
        [&] {
            if (!loggedIn && j.now("idControl").found && j.now("button_login").found) {
                loggedIn = j.typeInto("idControl", v.id) && j.typeInto("pwControl", v.password)
                           && j.click("button_login");
                return false;
            }
            for (const char* dismiss : {"updatesavepathConfirmbtn", "buttonOK"}) {
                if (j.now(dismiss).found)
                    j.click(dismiss);
            }
            if (!j.waitText("Next", 0).found && j.waitText(v.device, 0).found) {
                j.clickText(v.name, 1000);
                j.clickText(v.device, 1000);
                j.click("button_ok", 1000);
            }
            return j.waitText(kCardShown, 0).found;
        },
        120000))
        << j.shownNames() << j.logTail();
    j.shot("second-start-card");
    EXPECT_EQ(0, j.quit()) << j.logTail();
}

TEST(CardJourney, AFat32VehicleFormatsTheReadmesCardAndCopiesThePackageOntoIt)
{
    runJourney({"lm.driver", "sample-pass-lm", "Aster", "Navi 8", "FAT32"});
}

TEST(CardJourney, AnExfatVehicleFormatsTheReadmesCardAndCopiesThePackageOntoIt)
{
    runJourney({"lm.sdcard", "sample-pass-sd", "Vela", "Navi 10", "exFAT"});
}

} // namespace
