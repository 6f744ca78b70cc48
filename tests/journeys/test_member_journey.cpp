// A member of the Korean region as they meet the program, driven from
// outside with the pointer and the keyboard: the terms, the brand selection
// with its login form, remember and auto login, the vehicle list, the
// selected vehicle, the save path and the download to its completion, with
// the window responsive throughout; then the next start, which logs the
// member in by itself and brings the same vehicle back.
#include "testsupport/Journey.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QFileInfo>

#include <iostream>

QCoreApplication* orvandoCreateApplication(int& argc, char** argv)
{
    return new QCoreApplication(argc, argv);
}

namespace {

const char* kId = "lm.driver";
const char* kPassword = "sample-pass-lm";

TEST(MemberJourney, LogsInPicksTheVehicleAndDownloadsItsUpdate)
{
    journey::Journey j("member");
    if (!j.ready())
        GTEST_SKIP() << j.whyNotReady();
    j.withoutDesktopOpener();
    ASSERT_TRUE(j.start()) << j.logTail();

    // A first start in Korea: the terms to accept over the brand selection.
    ASSERT_NO_FATAL_FAILURE(j.acceptTerms());

    // Then the brand selection with the login form.
    ASSERT_TRUE(j.waitShown("idControl").found) << j.shownNames();
    j.shot("brand-selection");
    ASSERT_TRUE(j.typeInto("idControl", kId));
    ASSERT_TRUE(j.typeInto("pwControl", kPassword));
    EXPECT_EQ(QString::fromLatin1(kId), j.now("idControl").text);
    // What the window shows of the password is never read out.
    EXPECT_TRUE(j.now("pwControl").text.isEmpty());
    ASSERT_TRUE(j.click("checkUserinfo"));
    ASSERT_TRUE(j.click("checkAutoLogin"));
    EXPECT_TRUE(j.now("checkUserinfo").checked);
    EXPECT_TRUE(j.now("checkAutoLogin").checked);
    j.shot("login-filled");

    ASSERT_TRUE(j.click("button_login"));
    const auto logins = j.server().waitForRequests("/api/ChkRegistV2", 1, 30000);
    ASSERT_EQ(1u, logins.size());
    EXPECT_EQ(kId, logins[0]["body"].value("D1", std::string()));
    // The login accepted: the first start's notice of where downloads go
    // (what follows an accepted login), and no refusal beside it.
    ASSERT_TRUE(j.waitShown("updatesavepathConfirmbtn").found) << j.shownNames();
    EXPECT_FALSE(j.now("LoginPopupFrame").found) << j.shownNames();
    j.shot("logged-in");

    // Its OK, then the vehicle list.
    ASSERT_TRUE(j.click("updatesavepathConfirmbtn")) << j.shownNames();
    // The guide to the version search, answered OK.
    ASSERT_TRUE(j.click("buttonOK")) << j.shownNames();
    ASSERT_TRUE(j.waitGone("NoticeCard")) << j.shownNames();
    // The vehicle and its navigation device, as a person picks them.
    ASSERT_TRUE(j.clickText("Aster")) << j.shownNames();
    ASSERT_TRUE(j.clickText("Navi 8")) << j.shownNames();
    j.shot("vehicle-list");
    ASSERT_TRUE(j.click("button_ok")) << j.shownNames();
    // The selected vehicle, Next, then the save path confirmed.
    ASSERT_TRUE(j.clickText("Next", 60000)) << j.shownNames();
    j.shot("selected-vehicle");
    ASSERT_TRUE(j.click("updatesavepathConfirmbtn", 60000)) << j.shownNames();
    j.shot("save-path");
    // The download runs to its end. How long the window was held meanwhile
    // is printed (it includes building the completion page), not asserted:
    // a figure of the machine's speed, not a fault of the program.
    j.longestGapMs();
    ASSERT_TRUE(j.waitShown("complete_body", 240000).found) << j.shownNames();
    const int held = j.longestGapMs();
    j.shot("download-complete");
    std::cout << "longest hold of the event loop during the download and unpacking: " << held << " ms" << std::endl;

    // This desktop cannot open a folder or a page: Open Folder and a help
    // link say so and show the path or address to copy.
    const std::string storage = j.now("savepath").text.toStdString();
    ASSERT_TRUE(j.click("button_folderOpen"));
    const journey::Shown folder = j.waitShown("openFailedTarget");
    ASSERT_TRUE(folder.found) << j.shownNames();
    j.shot("folder-cannot-open");
    EXPECT_EQ(0u, folder.text.toStdString().rfind(storage, 0)) << folder.text.toStdString() << " / " << storage;
    EXPECT_TRUE(QFileInfo(folder.text).isDir()) << folder.text.toStdString();
    EXPECT_FALSE(j.now("button_yes").found) << "no popup says the folder is gone: " << j.shownNames();
    ASSERT_TRUE(j.click("openFailedOk"));
    ASSERT_TRUE(j.waitGone("openFailedTarget"));
    ASSERT_TRUE(j.click("sd_usb_Info"));
    const journey::Shown page = j.waitShown("openFailedTarget");
    ASSERT_TRUE(page.found) << j.shownNames();
    j.shot("page-cannot-open");
    EXPECT_TRUE(page.text.startsWith(QString::fromStdString(j.server().origin()) + "/")) << page.text.toStdString();
    ASSERT_TRUE(j.click("openFailedOk"));
    ASSERT_TRUE(j.waitGone("openFailedTarget"));

    EXPECT_EQ(std::string::npos, j.logText().find(kPassword));
    std::cout << "longest hold of the event loop since the start: " << j.longestGapMs() << " ms; peak memory "
              << j.peakMemoryMiB() << " MiB" << std::endl;

    // The desktop ends the program; the next start logs the member in by
    // itself, with no typing and no click, and the vehicle used last is
    // the one shown.
    ASSERT_EQ(0, j.quit()) << j.logTail();
    ASSERT_TRUE(j.start()) << j.logTail();
    const auto again = j.server().waitForRequests("/api/ChkRegistV2", 2, 60000);
    ASSERT_EQ(2u, again.size()) << j.shownNames() << j.logTail();
    EXPECT_EQ(kId, again[1]["body"].value("D1", std::string()));
    // The vehicle list with Aster's navigation device chosen: OK goes on
    // to the selected vehicle without a pick.
    const journey::Shown device = j.waitShown("pc20300_H", 60000);
    j.shot("second-start");
    EXPECT_EQ(QStringLiteral("Navi 8"), device.text) << j.shownNames();
    ASSERT_TRUE(j.click("button_ok")) << j.shownNames();
    EXPECT_TRUE(j.waitText("Next", 60000).found) << j.shownNames();
    j.shot("second-start-selected-vehicle");
}

} // namespace
