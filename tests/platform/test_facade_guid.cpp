// The GUID the server issues for a region is stored by the facade before
// any subscriber sees the answer, and only when it is a sound GUID answer.
#include "foundation/ApplicationContext.h"
#include "foundation/settings/INI.h"
#include "foundation/settings/SystemService.h"
#include "platform/HPlatformInterface.h"
#include "events/PlatformFilter.h"
#include "server/api/ServerResponses.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>

namespace {

// What the settings file holds in its GUID section, read from disk.
std::string storedGuid(const std::string& region)
{
    INI common;
    const auto section = common.section(IniSection::GUID);
    const auto found = section.find(region);
    // A region that was never stored and one stored as an empty text both come back as "", so a
    // test that expects "" cannot tell the two apart.
    return found == section.end() ? std::string() : found->second;
}

// Reads the settings file from inside the callback. That fixes what was on disk at the moment of
// delivery; a look at the file after onFinish has returned could not show that storing came first.
// The region must be set before the answer is delivered.
struct GuidWatcher : IHPlatformListener {
    std::string region;
    int calls = 0;
    std::string seenInFile;
    void onFinish(std::shared_ptr<IResponse>) override
    {
        ++calls;
        seenInFile = storedGuid(region);
    }
};

class FacadeGuid : public ::testing::Test {
protected:
    // Each test starts with no settings file, so a GUID found later was stored by that test. Only
    // the system service gets a factory, as storing the GUID needs no other.
    void SetUp() override
    {
        std::remove(INI::commonFilePath().c_str());
        HPlatformInterface::Services services;
        services.system = [](HPlatformInterface* facade) { return std::make_unique<SystemService>(facade); };
        facade = std::make_unique<HPlatformInterface>(services);
    }

    // Delivers one answer to a watcher of region `region`.
    GuidWatcher deliver(const std::shared_ptr<IResponse>& answer, const std::string& region)
    {
        GuidWatcher watcher;
        watcher.region = region;
        facade->setEventListener(&watcher);
        facade->subscribeEvent(PLATFORM_FILTER_REQUEST, &watcher);
        // The facade is called directly on the test's thread, in place of a service. The caller
        // counts the calls as soon as this returns, so subscribers have to be told before onFinish
        // ends.
        facade->onFinish(answer);
        facade->subscribeEvent(0, &watcher); // the watcher goes out of scope
        return watcher;
    }

    std::unique_ptr<HPlatformInterface> facade;
};

TEST_F(FacadeGuid, ASoundGuidAnswerIsStoredBeforeSubscribersSeeIt)
{
    auto answer = std::make_shared<GuidResponse>("#!#200|EU000000070005eed");
    // The region is taken from the first two letters of the GUID, here EU. With another region the
    // watcher would look under the wrong key, so the test stops here.
    ASSERT_EQ(answer->region, "EU");
    const GuidWatcher watcher = deliver(answer, "EU");
    EXPECT_EQ(watcher.calls, 1);
    EXPECT_EQ(watcher.seenInFile, "EU000000070005eed");
    EXPECT_EQ(storedGuid("EU"), "EU000000070005eed");
}

TEST_F(FacadeGuid, OtherAnswersStoreNothing)
{
    struct Case {
        const char* what;
        std::shared_ptr<IResponse> answer;
        // The key the GUID would be stored under if the facade let the answer through, and so the
        // one the watcher looks at.
        std::string region;
    };
    auto refused = std::make_shared<GuidResponse>("#!#500|KR000000010005eed");
    // Set on the object itself, so the case does not depend on what the constructor makes of the
    // 500 in the text.
    refused->returnCode = 500;
    auto relabelled = std::make_shared<GuidResponse>("#!#200|RU000000010005eed");
    relabelled->type = 3; // an answer of another request
    // The literal with the control character is split in two because a hex escape takes in every
    // hex digit that follows: unsplit, "\x0122" would be read as one character. The over-long GUID
    // has 302 characters, TR and 300 sevens.
    const Case cases[] = {
        {"result code other than 200", refused, "KR"},
        {"request type other than 0", relabelled, "RU"},
        {"another kind of answer", std::make_shared<DownloadCheckResponse>("#!#200|ok"), "KR"},
        {"unknown region letters", std::make_shared<GuidResponse>("#!#200|XQ0000000100"), "XQ"},
        {"GUID with a control character", std::make_shared<GuidResponse>("#!#200|TR0001\x01" "22"), "TR"},
        {"GUID with a key separator", std::make_shared<GuidResponse>("#!#200|TR0001=22"), "TR"},
        {"GUID with a section bracket", std::make_shared<GuidResponse>("#!#200|TR[0001]"), "TR"},
        {"over-long GUID", std::make_shared<GuidResponse>("#!#200|TR" + std::string(300, '7')), "TR"},
        {"no answer", nullptr, "KR"},
    };
    for (const auto& c : cases) {
        const GuidWatcher watcher = deliver(c.answer, c.region);
        // Refusing to store does not hold the answer back: even the null one reaches the
        // subscriber exactly once.
        EXPECT_EQ(watcher.calls, 1) << c.what;
        EXPECT_EQ(watcher.seenInFile, "") << c.what;
        EXPECT_EQ(storedGuid(c.region), "") << c.what;
    }
}

TEST_F(FacadeGuid, WithoutSettingsServiceTheAnswerIsStillDelivered)
{
    // No factory is set at all, so this facade has no service to store with. The fixture's own
    // facade has one and is left unused here.
    HPlatformInterface bare{HPlatformInterface::Services{}};
    GuidWatcher watcher;
    watcher.region = "KR";
    bare.setEventListener(&watcher);
    bare.subscribeEvent(PLATFORM_FILTER_REQUEST, &watcher);
    bare.onFinish(std::make_shared<GuidResponse>("#!#200|KR000000010005eed"));
    EXPECT_EQ(watcher.calls, 1);
    EXPECT_EQ(storedGuid("KR"), "");
}

} // namespace
