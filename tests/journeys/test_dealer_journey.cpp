// A dealer as they meet the program, driven from outside with the pointer
// and the keyboard: the dealer's login from the vehicle selection, several
// models ticked on the dealer's page, downloaded one after the other, and
// the completion notice whose OK ends the program.
#include "testsupport/Journey.h"

#include <gtest/gtest.h>

#include <QCoreApplication>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

QCoreApplication* orvandoCreateApplication(int& argc, char** argv)
{
    return new QCoreApplication(argc, argv);
}

namespace {

const char* kId = "lm.dealer";
const char* kPassword = "sample-pass-dealer";

// The rows of the dealer page's lists: 32 pixels high, a tick box of 21 at
// the left, 5 below the row's top.
constexpr double kRowHeight = 32;
constexpr double kTickX = 2 + 2 + 10;
constexpr double kTickY = 1 + 5 + 10;

// On as a guest: the sign-up guide answered "register later".
void logInAsGuest(journey::Journey& j)
{
    ASSERT_TRUE(j.click("button_nomember")) << j.shownNames();
    ASSERT_TRUE(j.click("buttonNextRegistration")) << j.shownNames();
}

bool tickRow(journey::Journey& j, const QString& list, int row)
{
    return j.clickAt(list, kTickX, kTickY + row * kRowHeight);
}

// The INF files the program fetched (GET), in order, each once.
std::vector<std::string> infsFetched(journey::Journey& j)
{
    std::vector<std::string> fetched;
    for (const auto& r : j.server().requests()) {
        const std::string path = r.value("path", std::string());
        if (r.value("method", std::string()) == "GET" && path.size() > 4 && path.substr(path.size() - 4) == ".inf"
            && std::find(fetched.begin(), fetched.end(), path) == fetched.end())
            fetched.push_back(path);
    }
    return fetched;
}

TEST(DealerJourney, TicksSeveralModelsAndDownloadsThemOneAfterTheOther)
{
    // The sample dealer's three vehicles, on three platforms of the
    // dealer page, one of them with two descriptions.
    journey::Journey j("dealer");
    if (!j.ready())
        GTEST_SKIP() << j.whyNotReady();
    ASSERT_TRUE(j.start()) << j.logTail();

    // A first start in Korea asks for the terms before anything else.
    ASSERT_NO_FATAL_FAILURE(j.acceptTerms());

    // On as a guest, to the vehicle selection, where the dealer's login
    // opens with its keys. A first run asks first where downloads go: OK
    // keeps the folder offered. (Where that notice cannot show, the window
    // goes back to the brand selection and a second login goes on.)
    logInAsGuest(j);
    if (j.waitShown("updatesavepathConfirmbtn", 20000).found) {
        j.shot("storage-notice");
        ASSERT_TRUE(j.click("updatesavepathConfirmbtn"));
    } else if (j.now("button_nomember").found) {
        logInAsGuest(j);
    }
    // The guide to the device's software version comes before the list.
    ASSERT_TRUE(j.waitShown("firstGuideText", 60000).found) << j.shownNames() << j.logTail();
    j.shot("version-guide");
    ASSERT_TRUE(j.click("buttonOK"));
    ASSERT_TRUE(j.waitShown("selectVehicleInfoListView", 60000).found) << j.shownNames() << j.logTail();
    j.shot("vehicle-selection");
    j.key("ctrl+shift+F5");
    ASSERT_TRUE(j.waitShown("loginButton").found) << j.shownNames();
    ASSERT_TRUE(j.typeInto("idControl", kId));
    ASSERT_TRUE(j.typeInto("pwControl", kPassword));
    EXPECT_TRUE(j.now("pwControl").text.isEmpty());
    j.shot("dealer-login");
    ASSERT_TRUE(j.click("loginButton"));

    // The dealer's page: the platforms and, per platform, the models.
    ASSERT_TRUE(j.waitShown("modelListView", 60000).found) << j.shownNames() << j.logTail();
    j.shot("dealer-page");
    // Each platform with its whole name; each platform's model.
    const struct {
        const char* platform;
        const char* model;
    } platforms[] = {
        {"Premium-class Gen6 Navigation", "Navi 12"},
        {"Premium-class Gen4 Navigation", "Navi 10"},
        {"Standard-class Gen4 Navigation", "Navi 8"},
    };
    for (const auto& p : platforms) {
        const journey::Shown row = j.waitText(p.platform);
        ASSERT_TRUE(row.found) << p.platform << " " << j.shownNames();
        EXPECT_FALSE(row.truncated) << p.platform;
        ASSERT_TRUE(j.clickText(p.platform));
        EXPECT_TRUE(j.waitText(p.model).found) << p.model << " " << j.shownNames();
    }
    ASSERT_TRUE(tickRow(j, "platformListView", 0));  // every platform
    j.shot("all-ticked");
    EXPECT_TRUE(j.now("button_update").enabled);
    ASSERT_TRUE(j.click("button_update"));

    // The run: one model after the other, its progress on the page.
    ASSERT_TRUE(j.waitShown("showProgress", 60000).found) << j.shownNames();
    j.shot("downloading");
    ASSERT_TRUE(j.waitShown("updatesavepathConfirmbtn", 240000).found) << j.shownNames() << j.logTail();
    j.shot("completed");
    EXPECT_EQ(QString("3/3"), j.now("downloadModelCountText").text);
    // Every ticked model's descriptions were fetched for its download.
    const std::vector<std::string> infs = infsFetched(j);
    for (const char* inf : {"LM_ASTER_NAV.inf", "LM_CORVO_NAV.inf", "LM_CORVO_DATA.inf", "LM_VELA_NAV.inf"}) {
        EXPECT_NE(infs.end(), std::find_if(infs.begin(), infs.end(), [inf](const std::string& path) {
                      return path.size() >= std::strlen(inf) && path.compare(path.size() - std::strlen(inf), std::string::npos, inf) == 0;
                  })) << inf;
    }

    // OK ends the program, as the notice says.
    ASSERT_TRUE(j.click("updatesavepathConfirmbtn"));
    EXPECT_EQ(0, j.quit());
    EXPECT_EQ(std::string::npos, j.logText().find(kPassword));
}

} // namespace
