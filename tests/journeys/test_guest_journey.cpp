// A guest in Europe as they meet the program, driven from outside with the
// pointer and the keyboard: the region changed to Europe in the settings
// with its terms, the brand chosen, the guest's vehicle selected, an SD card
// (an exFAT image on a loop device) put in while the selected vehicle
// shows, the SD card guide, the format confirmation and the format, the
// download with each file copied onto the card as it is ready and checked
// there, the idle warning and the completion. The files on the card are
// then read back from the device itself and must equal the package's.
#include "testsupport/Journey.h"
#include "os/FileSync.h"
#include "testsupport/LoopDrive.h"
#include "testsupport/TestFiles.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>

#include <zlib.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <functional>
#include <iostream>

QCoreApplication* orvandoCreateApplication(int& argc, char** argv)
{
    return new QCoreApplication(argc, argv);
}

namespace {

// What the drive selection shows for the card: its label and size.
const char* kCardLabel = "GUESTSD";
const char* kCardShown = "GUESTSD Drive ( 0.25 GB )";

// The file's size and CRC-32 (signed, as the package description writes
// it) as the device holds it: read with the caches dropped.
bool readBack(const std::string& path, std::uint64_t& size, std::int64_t& crc, std::string& why)
{
    uLong sum = crc32(0L, Z_NULL, 0);
    size = 0;
    const int error = os::readFromDevice(path, [&](const void* data, std::size_t n) {
        sum = crc32(sum, static_cast<const Bytef*>(data), static_cast<uInt>(n));
        size += n;
        return true;
    });
    if (error != 0) {
        why = path + ": " + std::strerror(error);
        return false;
    }
    crc = static_cast<std::int32_t>(static_cast<std::uint32_t>(sum));
    return true;
}

// How long the window held its event loop while the journey waited for a
// control: the longest hold before the last ask of the wait (the work then
// under way) and the last ask's own, which may include building the page
// that came.
struct Held {
    bool shown = false;
    int working = 0;
    int last = 0;
};

// Waits until the control shows, asking the probe about every tenth of a
// second how long the window was held since the ask before; `each` runs at
// every ask (a look at the card, a picture).
Held watchUntilShown(journey::Journey& j, const QString& objectName, int timeoutMs,
                     const std::function<void()>& each = nullptr)
{
    Held held;
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < timeoutMs && j.running()) {
        const int gap = j.longestGapMs();
        if (j.now(objectName).found) {
            held.shown = true;
            held.last = gap;
            return held;
        }
        held.working = std::max(held.working, gap);
        if (each)
            each();
        QThread::msleep(100);
    }
    return held;
}

TEST(GuestJourney, InEuropeFormatsTheCardAndCopiesThePackageOntoIt)
{
    // The card's device comes first and goes last: the program counts it
    // as removable from its start, and it is only put in later.
    std::string reason;
    std::unique_ptr<testsupport::LoopDrive> card = testsupport::LoopDrive::create(256, reason);
    if (!card)
        GTEST_SKIP() << "no loop device: " << reason;
    journey::Journey j("guest");
    if (!j.ready())
        GTEST_SKIP() << j.whyNotReady();
    j.countAsRemovable(card->device());
    ASSERT_TRUE(j.start()) << j.logTail();

    // The first start is in Korea: its terms, then the region is changed
    // in the settings.
    ASSERT_NO_FATAL_FAILURE(j.acceptTerms());
    ASSERT_TRUE(j.click("settingImg")) << j.shownNames();
    ASSERT_TRUE(j.click("country_combo")) << j.shownNames();
    ASSERT_TRUE(j.clickText("Europe")) << j.shownNames();
    j.shot("settings-europe");
    ASSERT_TRUE(j.click("button_yes"));
    // The region's notice, then the European terms (one licence).
    ASSERT_TRUE(j.waitShown("regionText").found) << j.shownNames();
    EXPECT_TRUE(j.now("regionText").text.contains("Europe")) << j.now("regionText").text.toStdString();
    j.shot("region-changed");
    ASSERT_TRUE(j.click("button_yes"));
    ASSERT_TRUE(j.waitGone("regionText")) << j.shownNames();
    ASSERT_TRUE(j.click("naviSystemSWLicenseRadioUse")) << j.shownNames();
    j.shot("european-terms");
    ASSERT_TRUE(j.click("button_yes"));

    // Outside Korea the brands come without a login: a guest goes on.
    ASSERT_TRUE(j.waitShown("homeBrand_lustrem_btn").found) << j.shownNames();
    j.shot("brands");
    ASSERT_TRUE(j.click("homeBrand_lustrem_btn"));
    ASSERT_TRUE(j.click("updatesavepathConfirmbtn", 60000)) << j.shownNames() << j.logTail();
    ASSERT_TRUE(j.waitShown("firstGuideText", 60000).found) << j.shownNames();
    ASSERT_TRUE(j.click("buttonOK"));
    ASSERT_TRUE(j.waitShown("selectVehicleInfoListView", 60000).found) << j.shownNames() << j.logTail();
    // The European guest's vehicle, with its SD card on an exFAT head unit.
    ASSERT_TRUE(j.clickText("Vela")) << j.shownNames();
    ASSERT_TRUE(j.clickText("Navi 10 EU")) << j.shownNames();
    j.shot("vehicle-list");
    ASSERT_TRUE(j.click("button_ok")) << j.shownNames();
    ASSERT_TRUE(j.waitText("Next", 60000).found) << j.shownNames();
    j.shot("selected-vehicle");

    // The card goes in while the page shows; the page offers it at once.
    ASSERT_TRUE(card->makeExfat(kCardLabel));
    ASSERT_TRUE(card->mount()) << "exFAT could not be mounted (exfat-fuse)";
    ASSERT_TRUE(j.waitText(kCardShown).found) << j.shownNames() << j.logTail();
    j.shot("card-inserted");
    ASSERT_TRUE(j.clickText("Next"));

    // The SD card guide, then the format confirmation naming the card.
    ASSERT_TRUE(j.waitShown("buttonSDCardInfoConfirm").found) << j.shownNames();
    j.shot("sd-card-guide");
    ASSERT_TRUE(j.click("buttonSDCardInfoConfirm"));
    ASSERT_TRUE(j.waitShown("driveText").found) << j.shownNames();
    EXPECT_TRUE(j.now("driveText").text.contains(kCardLabel)) << j.now("driveText").text.toStdString();
    j.shot("format-confirmation");
    // The map's volumes are held until the other file is on the card: each
    // file is copied as it is ready, not after the whole download.
    j.server().setFault({{"path", "/pkg/SAMPLE/MAP/"}, {"hold", true}});
    j.longestGapMs();
    ASSERT_TRUE(j.click("button_yes"));

    // Formatted, the download page: the download runs, each file copied
    // onto the card and checked there as it is ready.
    const Held formatting = watchUntilShown(j, "download_label", 120000);
    ASSERT_TRUE(formatting.shown) << j.shownNames() << j.logTail();
    j.shot("downloading");
    // The first file reaches the card while the map's volumes are held;
    // then they come. In Europe the idle warning comes at the end, then the
    // completion.
    bool copiedWhileDownloading = false;
    int mapVolumesServedThen = -1;
    const auto mapVolumesServed = [&j] {
        int served = 0;
        for (const auto& r : j.server().requests())
            served += r.value("path", std::string()).find("/SAMPLE/MAP/") != std::string::npos;
        return served;
    };
    const Held copying = watchUntilShown(j, "qrc:/qml/popup/NoIdling.qml", 240000, [&] {
        if (copiedWhileDownloading
            || testsupport::filesNamed(testsupport::mountPointOf(card->device()), "readme.txt").empty())
            return;
        copiedWhileDownloading = true;
        mapVolumesServedThen = mapVolumesServed();
        j.shot("copied-while-downloading");
        j.server().releaseHeld();
    });
    ASSERT_TRUE(copying.shown) << j.shownNames() << j.logTail();
    EXPECT_TRUE(copiedWhileDownloading) << "the first file reached the card only after the whole download";
    EXPECT_EQ(0, mapVolumesServedThen) << "the map's volumes were not held";
    j.shot("idle-warning");
    ASSERT_TRUE(j.click("button_yes"));
    ASSERT_TRUE(j.waitShown("complete_body", 60000).found) << j.shownNames();
    j.shot("complete");
    // How long the window was held is printed, not asserted: a figure of
    // the machine's speed as much as of the program. Building a page is
    // counted apart from the work.
    std::cout << "longest hold of the event loop during the format: " << formatting.working
              << " ms (then with building the download page: " << formatting.last << " ms)" << std::endl;
    std::cout << "longest hold of the event loop during the download and copy: " << copying.working
              << " ms (then with building the idle warning: " << copying.last << " ms)" << std::endl;
    std::cout << "peak memory " << j.peakMemoryMiB() << " MiB" << std::endl;
    EXPECT_EQ(0, j.quit());

    // The package's files on the card, read back from the device.
    const std::string mounted = testsupport::mountPointOf(card->device());
    ASSERT_FALSE(mounted.empty()) << "the card is not mounted after the copy";
    ASSERT_EQ(0, os::dropDeviceCache(mounted));
    const nlohmann::json package =
        nlohmann::json::parse(testsupport::readFile(updateserver::sampleDataDir() + "/package.json"));
    for (const char* kind : {"plain", "split"}) {
        const nlohmann::json& file = package[kind];
        const std::vector<std::string> found = testsupport::filesNamed(mounted, file["name"].get<std::string>());
        ASSERT_EQ(1u, found.size()) << kind << " on the card";
        std::uint64_t size = 0;
        std::int64_t crc = 0;
        std::string why;
        ASSERT_TRUE(readBack(found.front(), size, crc, why)) << why;
        EXPECT_EQ(file["size"].get<std::uint64_t>(), size) << kind;
        EXPECT_EQ(file["crc"].get<std::int64_t>(), crc) << kind;
    }
}

} // namespace
