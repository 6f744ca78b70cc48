// Faults as a user meets them, driven from outside with the pointer: the
// update server gone in the middle of the download and back again, the SD
// card pulled while the update goes onto it and put back, and the user
// stopping the update with its confirmation (the download page showing the
// device's system guide meanwhile). A package of some MiB comes
// over a narrow line, so that the download lasts while each happens.
#include "testsupport/Journey.h"
#include "testsupport/LoopDrive.h"
#include "testsupport/TestFiles.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QFileInfo>

#include <algorithm>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

QCoreApplication* orvandoCreateApplication(int& argc, char** argv)
{
    return new QCoreApplication(argc, argv);
}

namespace {

using journey::kCardOwner;
using journey::kDriver;
using journey::kVolumes;
using journey::Member;

// A first start in Korea: the terms, the login, the notices, the vehicle and
// its device picked and Next.
void logInAndPickTheVehicle(journey::Journey& j, const Member& member)
{
    ASSERT_NO_FATAL_FAILURE(j.firstLogIn(member.id, member.password));
    ASSERT_NO_FATAL_FAILURE(j.pickVehicle(member.vehicle, member.device));
    ASSERT_TRUE(j.clickText("Next", 60000)) << j.shownNames();
}

// Onto the hard disk: the save path confirmed, the download runs.
void logInAndStartTheDownload(journey::Journey& j)
{
    logInAndPickTheVehicle(j, kDriver);
    if (::testing::Test::HasFatalFailure())
        return;
    ASSERT_TRUE(j.click("updatesavepathConfirmbtn", 60000)) << j.shownNames();
    ASSERT_TRUE(j.waitShown("showProgress", 60000).found) << j.shownNames();
}

// Waits until the control is shown and takes clicks (the download page locks
// Pause and Continue for a moment after each other), then clicks it.
bool clickWhenEnabled(journey::Journey& j, const QString& name, int timeoutMs = 60000)
{
    return journey::Journey::waitUntil(
               [&] {
                   const journey::Shown shown = j.now(name);
                   return shown.found && shown.enabled;
               },
               timeoutMs)
        && j.click(name);
}

using journey::Fetch;

// The GETs of the package's volumes the server answered, in order.
std::vector<Fetch> volumeFetches(journey::Journey& j)
{
    return journey::fetchesBelow(j, kVolumes);
}

// The first file of that name below the folder.
QString findBelow(const QString& folder, const QString& name)
{
    const std::vector<std::string> found = testsupport::filesNamed(folder.toStdString(), name.toStdString());
    return found.empty() ? QString() : QString::fromStdString(found.front());
}

// The package of `mapMiB` over a line of `rateKiBs` for each volume, the
// download started onto the hard disk; back once volumes are coming, with
// the window's watchdog figure reset. With `downAfterBytes` the server
// goes down once the volumes' answers sent that many bytes together.
void startSlowDownload(journey::Journey& j, int mapMiB, int rateKiBs, long long downAfterBytes = 0)
{
    ASSERT_TRUE(j.serveLargerPackage(mapMiB));
    nlohmann::json fault = {{"path", kVolumes}, {"rateKiBs", rateKiBs}};
    if (downAfterBytes > 0)
        fault["downAfterBytes"] = downAfterBytes;
    j.server().setFault(fault);
    ASSERT_TRUE(j.start()) << j.logTail();
    logInAndStartTheDownload(j);
    if (::testing::Test::HasFatalFailure())
        return;
    j.longestGapMs();
    ASSERT_TRUE(journey::Journey::waitUntil([&] { return !volumeFetches(j).empty(); }, 60000)) << j.logTail();
}

// The files of the package below the folder, with their sizes and CRCs.
void expectThePackageBelow(journey::Journey& j, const QString& folder)
{
    const nlohmann::json package = j.package();
    for (const char* part : {"plain", "split"}) {
        const QString name = QString::fromStdString(package[part]["name"].get<std::string>());
        const QString path = findBelow(folder, name);
        ASSERT_FALSE(path.isEmpty()) << name.toStdString() << " below " << folder.toStdString();
        EXPECT_EQ(package[part]["size"].get<long long>(), QFileInfo(path).size()) << path.toStdString();
        EXPECT_EQ(package[part]["crc"].get<long long>(), journey::signedCrcOf(path)) << path.toStdString();
    }
}

void printFigures(journey::Journey& j, const char* what, int held)
{
    std::cout << "longest hold of the event loop " << what << ": " << held << " ms; peak memory "
              << j.peakMemoryMiB() << " MiB" << std::endl;
}

TEST(FaultJourney, TheServerGoneMidDownloadShowsTheNetworkErrorAndContinueResumesWhereItStopped)
{
    journey::Journey j("fault-server");
    if (!j.ready())
        GTEST_SKIP() << j.whyNotReady();
    // The retries of a host that is gone follow each other quickly here;
    // how many there are, and what the user then sees, is the product's.
    ASSERT_TRUE(j.setDeploymentValue("DownloadRetryBaseMs", "50"));
    ASSERT_TRUE(j.setDeploymentValue("DownloadRetryMaxMs", "400"));
    // A line of 256 KiB a second for every volume: about four seconds
    // each. The server goes down in the middle of the first volumes, once
    // it has sent them kDownAfter bytes.
    constexpr long long kDownAfter = 2LL << 20;
    startSlowDownload(j, 8, 256, kDownAfter);
    if (HasFatalFailure())
        return;
    ASSERT_TRUE(j.server().waitForEnd(120000)) << j.logTail();
    j.shot("downloading");
    const size_t before = volumeFetches(j).size();
    ASSERT_GT(before, 0u);

    // The retries find nobody; the popup says so. Nothing is complete.
    ASSERT_TRUE(j.waitText("No response from the server, or the network is unstable.", 240000).found)
        << j.shownNames() << j.logTail();
    j.shot("network-error");
    EXPECT_FALSE(j.now("complete_body").found);

    // The server is back; OK closes the popup over the paused download, and
    // Continue takes it up.
    std::string error;
    ASSERT_TRUE(j.server().restart(error)) << error;
    ASSERT_TRUE(j.click("button_yes")) << j.shownNames();
    ASSERT_TRUE(j.waitGone("button_yes")) << j.shownNames();
    j.shot("paused");
    ASSERT_TRUE(clickWhenEnabled(j, "update_resume_btn")) << j.shownNames();
    ASSERT_TRUE(j.waitShown("complete_body", 240000).found) << j.shownNames() << j.logTail();
    const int held = j.longestGapMs();
    j.shot("complete");

    // Every volume begun before the stop was asked again from where its
    // bytes on disk ended, never from the start.
    EXPECT_GT(journey::resumedFetches(volumeFetches(j), before), 0) << "no volume was taken up after the stop";

    // The unpacked files are the package's.
    const QString folder = j.now("savepath").text;
    ASSERT_FALSE(folder.isEmpty()) << j.shownNames();
    expectThePackageBelow(j, folder);
    printFigures(j, "from the start of the download to its completion", held);
}

TEST(FaultJourney, TheCardPulledDuringTheUpdateIsReportedAndTryAgainWithItBackFinishesTheCopy)
{
    std::string why;
    std::unique_ptr<testsupport::LoopDrive> card = testsupport::LoopDrive::create(128, why);
    if (!card || !card->makeExfat("ORVTEST") || !card->mount())
        GTEST_SKIP() << "no exFAT drive on a loop device: " << why;
    journey::Journey j("fault-card");
    if (!j.ready())
        GTEST_SKIP() << j.whyNotReady();
    j.countAsRemovable(card->device());
    ASSERT_TRUE(j.serveLargerPackage(8));
    j.server().setFault({{"path", kVolumes}, {"rateKiBs", 256}});
    ASSERT_TRUE(j.start()) << j.logTail();

    // The card is chosen on the selected vehicle's page; the SD card guide
    // and the format confirmation (exFAT), then the download onto it.
    logInAndPickTheVehicle(j, kCardOwner);
    if (HasFatalFailure())
        return;
    ASSERT_TRUE(j.click("buttonSDCardInfoConfirm", 60000)) << j.shownNames();
    j.shot("sd-card-guide");
    ASSERT_TRUE(j.click("button_yes")) << j.shownNames();
    ASSERT_TRUE(j.waitShown("showProgress", 120000).found) << j.shownNames() << j.logTail();
    j.longestGapMs();

    // The first file is on the card while the volumes still come: out with it.
    const QString mount = QString::fromStdString(card->mountPoint());
    ASSERT_TRUE(journey::Journey::waitUntil([&] { return !findBelow(mount, "readme.txt").isEmpty(); }, 120000)) << j.logTail();
    j.shot("copying");
    ASSERT_TRUE(card->unmount());
    ASSERT_TRUE(j.waitText("Please check the portable device connection and try again.", 60000).found)
        << j.shownNames() << j.logTail();
    j.shot("card-removed");
    EXPECT_TRUE(j.now("errorCode").text.endsWith(" 204 : ERR_REMOVED_FLASH")) << j.now("errorCode").text.toStdString();
    EXPECT_FALSE(j.now("complete_body").found);

    // Try Again without the card: the popup stays.
    ASSERT_TRUE(j.click("button_retry"));
    EXPECT_TRUE(j.waitText("Please check the portable device connection and try again.", 5000).found);
    EXPECT_FALSE(j.now("complete_body").found);

    // The card back in; Try Again (again, until the program has seen it)
    // goes on with the update, which ends complete.
    ASSERT_TRUE(card->mount());
    ASSERT_TRUE(journey::Journey::waitUntil([&] {
        if (!j.now("button_retry").found)
            return true;
        j.click("button_retry");
        return j.waitGone("button_retry", 2000);
    }, 60000)) << j.shownNames();
    j.shot("card-back");
    ASSERT_TRUE(j.waitShown("complete_body", 240000).found) << j.shownNames() << j.logTail();
    const int held = j.longestGapMs();
    j.shot("complete");

    printFigures(j, "during the download and the copy onto the card", held);

    // The card holds the package's files.
    expectThePackageBelow(j, mount);
}

TEST(FaultJourney, StopAsksFirstNoKeepsTheUpdateAndYesStopsIt)
{
    journey::Journey j("fault-stop");
    if (!j.ready())
        GTEST_SKIP() << j.whyNotReady();
    startSlowDownload(j, 16, 200);
    if (HasFatalFailure())
        return;
    // Above the progress, the system guide of the vehicle's device comes
    // from the server in place of the vehicle panel, its picture with it.
    EXPECT_TRUE(j.waitShown("webView", 120000).found) << j.shownNames() << j.logTail();
    EXPECT_FALSE(j.now("main_download_fail").found);
    for (const char* path : {"/KR/KO/systemGuide/v2/7", "/img/guide/7.svg"}) {
        const auto fetched = j.server().requestsTo(path);
        EXPECT_TRUE(std::any_of(fetched.begin(), fetched.end(), [](const nlohmann::json& r) {
            return r.value("method", std::string()) == "GET" && r.value("status", 0) == 200;
        })) << path;
    }
    j.shot("downloading");

    // Pause, then Cancel on the paused page: the question comes first.
    ASSERT_TRUE(clickWhenEnabled(j, "update_stop_btn")) << j.shownNames();
    ASSERT_TRUE(clickWhenEnabled(j, "update_cancel_btn")) << j.shownNames();
    ASSERT_TRUE(j.waitText("Stop the update now?").found) << j.shownNames();
    j.shot("stop-question");

    // No: back on the download page, still paused, nothing stopped for good.
    ASSERT_TRUE(j.click("button_no")) << j.shownNames();
    ASSERT_TRUE(j.waitShown("update_resume_btn").found) << j.shownNames();
    j.shot("no-back-to-the-paused-download");
    EXPECT_FALSE(j.now("complete_body").found);

    // Continue: the download goes on with more of the package.
    const size_t paused = volumeFetches(j).size();
    ASSERT_TRUE(clickWhenEnabled(j, "update_resume_btn")) << j.shownNames();
    ASSERT_TRUE(journey::Journey::waitUntil([&] { return volumeFetches(j).size() > paused; }, 60000)) << j.logTail();
    j.shot("continued");

    // Pause, Cancel and Yes: the update stops and says so.
    ASSERT_TRUE(clickWhenEnabled(j, "update_stop_btn")) << j.shownNames();
    ASSERT_TRUE(clickWhenEnabled(j, "update_cancel_btn")) << j.shownNames();
    ASSERT_TRUE(j.waitText("Stop the update now?").found) << j.shownNames();
    ASSERT_TRUE(j.click("button_yes")) << j.shownNames();
    ASSERT_TRUE(j.waitText("Update has been stopped.").found) << j.shownNames();
    const size_t stopped = volumeFetches(j).size();
    const int held = j.longestGapMs();
    j.shot("stopped");

    // OK goes back to the selected vehicle, whose Next can start anew.
    ASSERT_TRUE(j.click("button_yes")) << j.shownNames();
    ASSERT_TRUE(j.waitText("Next").found) << j.shownNames();
    EXPECT_FALSE(j.now("complete_body").found);
    j.shot("selected-vehicle");
    printFigures(j, "during the download and the stop", held);

    // Once the program has ended, whatever its download service did after
    // the stop is in the server's journal: nothing more was fetched.
    EXPECT_EQ(0, j.quit()) << j.logTail();
    EXPECT_EQ(stopped, volumeFetches(j).size());
}

} // namespace
