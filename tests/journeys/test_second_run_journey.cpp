// The day after, as a user meets it, driven from outside with the pointer:
// each journey of a first start is followed by a second start of the same
// installation (the same settings, download folder and drive), which must
// reach the end of an update again. After an update finished onto the SD
// card, after quitting in the middle of the download (it resumes), after
// quitting while the package goes onto the card, after a dealer's login,
// and after a change of region. And a USB stick with the user's own file
// on it, which no Next formats: the stick is named and Yes asked for first.
#include "testsupport/Journey.h"
#include "testsupport/LoopDrive.h"
#include "testsupport/TestFiles.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QFile>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

QCoreApplication* orvandoCreateApplication(int& argc, char** argv)
{
    return new QCoreApplication(argc, argv);
}

namespace {

namespace fs = std::filesystem;

using journey::kCardOwner;
using journey::kDriver;
using journey::kVolumes;
using journey::Member;
const Member kStickOwner = {"lm.driver", "sample-pass-lm", "Corvo", "Navi 12"};
const char* kNoDescription = "No download information was found.";

// A first start in Korea: the terms, the member's login (remembered, with
// auto login), the notices, and the vehicle and device picked: the
// selected vehicle's page.
void firstLogin(journey::Journey& j, const Member& member)
{
    ASSERT_NO_FATAL_FAILURE(j.firstLogIn(member.id, member.password, true));
}

void pickTheVehicle(journey::Journey& j, const Member& member)
{
    ASSERT_NO_FATAL_FAILURE(j.pickVehicle(member.vehicle, member.device));
    ASSERT_TRUE(j.waitText("Next", 60000).found) << j.shownNames();
}

// What a start showed on its way to the end of the update.
struct Road {
    bool reached = false;
    int formatQuestions = 0;   // answered Yes
    bool vehicleList = false;  // the vehicle list came (else the start went to the vehicle itself)
    std::string failure;       // what stopped it
};

// From whatever the window shows, on to the end of the update, answering
// each page as the user does: the vehicle list's OK (the vehicle used last
// is chosen), Next, the SD card guide, Yes to the format question, the save
// path, the idle warning. A popup saying no description was found, or a
// download page that never gets going, ends it as a failure.
Road reachTheEnd(journey::Journey& j, int timeoutMs = 240000)
{
    Road road;
    // Clicks and waits until the control has gone (the next page came).
    const auto answer = [&j](const QString& name) {
        j.click(name, 0);
        j.waitGone(name, 10000);
    };
    journey::Journey::waitUntil(
        [&] {
            if (!j.running()) {
                road.failure = "the program ended";
                return true;
            }
            if (j.now("complete_body").found) {
                road.reached = true;
                return true;
            }
            if (j.waitText(kNoDescription, 0).found) {
                road.failure = "the description popup";
                return true;
            }
            if (j.now("driveText").found) {
                ++road.formatQuestions;
                answer("button_yes");
            } else if (j.now("qrc:/qml/popup/NoIdling.qml").found) {
                answer("button_yes");
            } else if (j.now("buttonSDCardInfoConfirm").found) {
                answer("buttonSDCardInfoConfirm");
            } else if (j.now("updatesavepathConfirmbtn").found) {
                answer("updatesavepathConfirmbtn");
            } else if (j.now("buttonOK").found) {
                answer("buttonOK");
            } else if (j.now("selectVehicleInfoListView").found && j.now("button_ok").found) {
                road.vehicleList = true;
                answer("button_ok");
            } else if (!j.now("showProgress").found && j.waitText("Next", 0).found) {
                j.clickText("Next", 0);
                journey::Journey::waitUntil([&j] { return !j.waitText("Next", 0).found; }, 10000);
            }
            return false;
        },
        timeoutMs);
    if (!road.reached && road.failure.empty())
        road.failure = "the end never came: " + j.shownNames();
    return road;
}

using journey::Fetch;

// The GETs of the package's volumes the server answered, in order.
std::vector<Fetch> volumeFetches(journey::Journey& j)
{
    return journey::fetchesBelow(j, kVolumes);
}

// The INF descriptions the server was asked for.
size_t descriptionFetches(journey::Journey& j)
{
    size_t fetched = 0;
    for (const auto& r : j.server().requests()) {
        const std::string path = r.value("path", std::string());
        fetched += r.value("method", std::string()) == "GET" && path.size() > 4
                   && path.compare(path.size() - 4, 4, ".inf") == 0;
    }
    return fetched;
}

// The login requests' ids, in order.
std::vector<std::string> loginIds(journey::Journey& j)
{
    std::vector<std::string> ids;
    for (const auto& r : j.server().requestsTo("/api/ChkRegistV2"))
        ids.push_back(r["body"].value("D1", std::string()));
    return ids;
}

// An exFAT card on a loop device, counted as removable from the first
// start on and mounted; null (with the reason) where none can be had.
std::unique_ptr<testsupport::LoopDrive> insertedCard(journey::Journey& j, const char* label, std::string& why)
{
    std::unique_ptr<testsupport::LoopDrive> card = testsupport::LoopDrive::create(256, why);
    if (!card || !card->makeExfat(label) || !card->mount())
        return nullptr;
    j.countAsRemovable(card->device());
    return card;
}

TEST(SecondRunJourney, AfterAnUpdateFinishedOntoTheCardTheNextStartUpdatesItAgain)
{
    journey::Journey j("second-run-card");
    if (!j.ready())
        GTEST_SKIP() << j.whyNotReady();
    ASSERT_NO_FATAL_FAILURE(journey::freshUserFolders());
    std::string why;
    std::unique_ptr<testsupport::LoopDrive> card = insertedCard(j, "CARD", why);
    if (!card)
        GTEST_SKIP() << "no exFAT drive on a loop device: " << why;
    ASSERT_TRUE(j.start()) << j.logTail();
    ASSERT_NO_FATAL_FAILURE(firstLogin(j, kCardOwner));
    ASSERT_NO_FATAL_FAILURE(pickTheVehicle(j, kCardOwner));
    const Road first = reachTheEnd(j);
    ASSERT_TRUE(first.reached) << first.failure << j.logTail();
    EXPECT_EQ(1, first.formatQuestions);
    j.shot("first-complete");
    ASSERT_EQ(0, j.quit()) << j.logTail();

    // The next day, the card still in: the member is logged in by itself,
    // the card's vehicle found, and the update goes onto the card again,
    // the card named and Yes asked first.
    j.server().clearRequests();
    ASSERT_TRUE(j.start()) << j.logTail();
    const Road second = reachTheEnd(j);
    j.shot("second-end");
    ASSERT_TRUE(second.reached) << second.failure << j.logTail();
    EXPECT_EQ(1, second.formatQuestions);
    EXPECT_GT(descriptionFetches(j), 0u);
    EXPECT_EQ(std::vector<std::string>{kCardOwner.id}, loginIds(j));
}

TEST(SecondRunJourney, AfterQuittingMidDownloadTheNextStartResumesIt)
{
    journey::Journey j("second-run-resume");
    if (!j.ready())
        GTEST_SKIP() << j.whyNotReady();
    ASSERT_NO_FATAL_FAILURE(journey::freshUserFolders());
    ASSERT_TRUE(j.serveLargerPackage(8));
    j.server().setFault({{"path", kVolumes}, {"rateKiBs", 256}});
    ASSERT_TRUE(j.start()) << j.logTail();
    ASSERT_NO_FATAL_FAILURE(firstLogin(j, kDriver));
    ASSERT_NO_FATAL_FAILURE(pickTheVehicle(j, kDriver));
    ASSERT_TRUE(j.clickText("Next"));
    ASSERT_TRUE(j.click("updatesavepathConfirmbtn", 60000)) << j.shownNames();
    ASSERT_TRUE(j.waitShown("showProgress", 60000).found) << j.shownNames();
    // Some volumes under way, then the window closed.
    ASSERT_TRUE(journey::Journey::waitUntil([&] { return volumeFetches(j).size() >= 2; }, 60000)) << j.logTail();
    j.shot("first-downloading");
    ASSERT_EQ(0, j.quit()) << j.logTail();
    const std::vector<Fetch> before = volumeFetches(j);
    EXPECT_FALSE(j.now("complete_body").found);

    // The next start: the line is wide again; the download takes up where
    // it stopped.
    j.server().clearFault();
    ASSERT_TRUE(j.start()) << j.logTail();
    const Road second = reachTheEnd(j);
    j.shot("second-end");
    ASSERT_TRUE(second.reached) << second.failure << j.logTail();
    EXPECT_TRUE(second.vehicleList);
    EXPECT_GT(journey::resumedFetches(volumeFetches(j), before.size()), 0)
        << "no volume begun before the quit was taken up";
}

TEST(SecondRunJourney, AfterQuittingMidCopyTheNextStartFinishesTheCard)
{
    journey::Journey j("second-run-copy");
    if (!j.ready())
        GTEST_SKIP() << j.whyNotReady();
    ASSERT_NO_FATAL_FAILURE(journey::freshUserFolders());
    std::string why;
    std::unique_ptr<testsupport::LoopDrive> card = insertedCard(j, "CARD", why);
    if (!card)
        GTEST_SKIP() << "no exFAT drive on a loop device: " << why;
    ASSERT_TRUE(j.serveLargerPackage(8));
    j.server().setFault({{"path", kVolumes}, {"rateKiBs", 256}});
    ASSERT_TRUE(j.start()) << j.logTail();
    ASSERT_NO_FATAL_FAILURE(firstLogin(j, kCardOwner));
    ASSERT_NO_FATAL_FAILURE(pickTheVehicle(j, kCardOwner));
    ASSERT_TRUE(j.clickText("Next"));
    ASSERT_TRUE(j.click("buttonSDCardInfoConfirm", 60000)) << j.shownNames();
    ASSERT_TRUE(j.waitShown("driveText").found) << j.shownNames();
    ASSERT_TRUE(j.click("button_yes")) << j.shownNames();
    // The first file is on the card while the volumes still come: the
    // window closed then.
    const std::string mount = card->mountPoint();
    ASSERT_TRUE(journey::Journey::waitUntil([&] { return !testsupport::filesNamed(mount, "readme.txt").empty(); },
                                            120000))
        << j.logTail();
    j.shot("first-copying");
    ASSERT_EQ(0, j.quit()) << j.logTail();

    j.server().clearFault();
    j.server().clearRequests();
    ASSERT_TRUE(j.start()) << j.logTail();
    const Road second = reachTheEnd(j);
    j.shot("second-end");
    ASSERT_TRUE(second.reached) << second.failure << j.logTail();
    EXPECT_EQ(1, second.formatQuestions);
    const nlohmann::json package = j.package();
    for (const char* part : {"plain", "split"}) {
        const std::string name = package[part]["name"].get<std::string>();
        EXPECT_EQ(1u, testsupport::filesNamed(testsupport::mountPointOf(card->device()), name).size()) << name;
    }
}

TEST(SecondRunJourney, AfterADealersLoginTheNextStartLogsTheMemberIn)
{
    journey::Journey j("second-run-dealer");
    if (!j.ready())
        GTEST_SKIP() << j.whyNotReady();
    ASSERT_NO_FATAL_FAILURE(journey::freshUserFolders());
    ASSERT_TRUE(j.start()) << j.logTail();
    ASSERT_NO_FATAL_FAILURE(firstLogin(j, kDriver));
    // The dealer's login opens with its keys from the vehicle list.
    ASSERT_TRUE(j.waitShown("selectVehicleInfoListView", 60000).found) << j.shownNames();
    j.key("ctrl+shift+F5");
    ASSERT_TRUE(j.waitShown("loginButton").found) << j.shownNames();
    ASSERT_TRUE(j.typeInto("idControl", "lm.dealer"));
    ASSERT_TRUE(j.typeInto("pwControl", "sample-pass-dealer"));
    ASSERT_TRUE(j.click("loginButton"));
    ASSERT_TRUE(j.waitShown("modelListView", 60000).found) << j.shownNames() << j.logTail();
    j.shot("dealer-page");
    ASSERT_EQ(0, j.quit()) << j.logTail();

    // The next start logs the member in by itself, with the member's id:
    // no refusal, the member's vehicles, an update to its end.
    j.server().clearRequests();
    ASSERT_TRUE(j.start()) << j.logTail();
    ASSERT_EQ(1u, j.server().waitForRequests("/api/ChkRegistV2", 1, 60000).size()) << j.shownNames();
    const Road second = reachTheEnd(j);
    j.shot("second-end");
    EXPECT_EQ(std::vector<std::string>{kDriver.id}, loginIds(j));
    ASSERT_TRUE(second.reached) << second.failure << j.logTail();
    EXPECT_TRUE(second.vehicleList);
}

TEST(SecondRunJourney, AfterARegionSwitchTheNextStartIsInThatRegion)
{
    journey::Journey j("second-run-region");
    if (!j.ready())
        GTEST_SKIP() << j.whyNotReady();
    ASSERT_NO_FATAL_FAILURE(journey::freshUserFolders());
    ASSERT_TRUE(j.start()) << j.logTail();
    ASSERT_NO_FATAL_FAILURE(j.acceptTerms());
    ASSERT_TRUE(j.click("settingImg")) << j.shownNames();
    ASSERT_TRUE(j.click("country_combo")) << j.shownNames();
    ASSERT_TRUE(j.clickText("Europe")) << j.shownNames();
    ASSERT_TRUE(j.click("button_yes"));
    ASSERT_TRUE(j.waitShown("regionText").found) << j.shownNames();
    ASSERT_TRUE(j.click("button_yes"));
    ASSERT_TRUE(j.waitGone("regionText")) << j.shownNames();
    ASSERT_TRUE(j.click("naviSystemSWLicenseRadioUse")) << j.shownNames();
    ASSERT_TRUE(j.click("button_yes"));
    ASSERT_TRUE(j.click("homeBrand_lustrem_btn", 60000)) << j.shownNames();
    ASSERT_TRUE(j.click("updatesavepathConfirmbtn", 60000)) << j.shownNames() << j.logTail();
    ASSERT_TRUE(j.click("buttonOK", 60000)) << j.shownNames();
    ASSERT_TRUE(j.waitShown("selectVehicleInfoListView", 60000).found) << j.shownNames() << j.logTail();
    ASSERT_NO_FATAL_FAILURE(pickTheVehicle(j, {"", "", "Vela", "Navi 10 EU"}));
    const Road first = reachTheEnd(j);
    ASSERT_TRUE(first.reached) << first.failure << j.logTail();
    ASSERT_EQ(0, j.quit()) << j.logTail();

    // The next start is in Europe: its brands, no Korean terms, no login;
    // the guest's update reaches its end again.
    ASSERT_TRUE(j.start()) << j.logTail();
    ASSERT_TRUE(j.waitShown("homeBrand_lustrem_btn", 60000).found) << j.shownNames();
    EXPECT_FALSE(j.now("naviSystemSWLicenseRadioUse").found);
    EXPECT_FALSE(j.now("idControl").found);
    ASSERT_TRUE(j.click("homeBrand_lustrem_btn"));
    const Road second = reachTheEnd(j);
    j.shot("second-end");
    ASSERT_TRUE(second.reached) << second.failure << j.logTail();
}

// A USB vehicle with a stick that holds a file of the user's: Next names
// the stick and asks; No keeps the file; Yes formats, and the update goes
// onto the stick.
TEST(SecondRunJourney, AUsbStickIsNamedAndFormattedOnlyAfterYes)
{
    journey::Journey j("usb-question");
    if (!j.ready())
        GTEST_SKIP() << j.whyNotReady();
    ASSERT_NO_FATAL_FAILURE(journey::freshUserFolders());
    std::string why;
    std::unique_ptr<testsupport::LoopDrive> stick = insertedCard(j, "STICK", why);
    if (!stick)
        GTEST_SKIP() << "no exFAT drive on a loop device: " << why;
    const std::string usersFile = stick->mountPoint() + "/holiday.jpg";
    testsupport::writeFile(usersFile, "the user's own");
    ASSERT_TRUE(j.start()) << j.logTail();
    ASSERT_NO_FATAL_FAILURE(firstLogin(j, kStickOwner));
    ASSERT_NO_FATAL_FAILURE(pickTheVehicle(j, kStickOwner));
    ASSERT_TRUE(j.clickText("Next"));
    const journey::Shown question = j.waitShown("driveText", 60000);
    ASSERT_TRUE(question.found) << j.shownNames() << j.logTail();
    j.shot("usb-question");
    EXPECT_TRUE(question.text.contains("STICK")) << question.text.toStdString();
    ASSERT_TRUE(j.click("button_no"));
    ASSERT_TRUE(j.waitText("Next").found) << j.shownNames();
    EXPECT_TRUE(QFile::exists(QString::fromStdString(usersFile)));

    const Road road = reachTheEnd(j);
    ASSERT_TRUE(road.reached) << road.failure << j.logTail();
    EXPECT_EQ(1, road.formatQuestions);
    EXPECT_TRUE(testsupport::filesNamed(testsupport::mountPointOf(stick->device()), "holiday.jpg").empty());
}

} // namespace
