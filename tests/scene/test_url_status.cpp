// The download and copy pages ask whether the system-information page
// answers: UpdateSceneController passes the address SceneController keeps
// to the download service's HEAD check and returns its answer unchanged.
#include "scene/SceneController.h"
#include "scene/UpdateSceneController.h"

#include "platform/HPlatformInterface.h"
#include "testsupport/LocalServer.h"


using testsupport::LocalServerTest;

class UrlStatusTest : public LocalServerTest {};

TEST_F(UrlStatusTest, TheSystemInfoPageAddressGoesToTheHeadCheck)
{
    const struct {
        std::string url;
        bool expected;
    } cases[] = {
        {url("/pkg/SAMPLE/INFO/readme.txt"), true},
        {url("/pkg/SAMPLE/INFO/missing.txt"), false},
        {url("/KR/KO/systemGuide/v2/7"), true},   // the sample's guide page
        {url("/KR/KO/systemGuide/v2/nothing"), false},
        {"https://127.0.0.1:1/systemGuide", false}, // nobody listens
        {"", false},                                // no address known yet
    };
    SceneController* scene = SceneController::getInstance();
    UpdateSceneController* update = UpdateSceneController::getInstance();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.url);
        server().clearRequests();
        scene->setSystemInfoUrl(QString::fromStdString(c.url));
        EXPECT_EQ(c.expected, update->requestUrlResposeStatus());
        if (c.url.rfind(server().origin(), 0) == 0) {
            const auto requests = server().waitForRequests(c.url.substr(server().origin().size()), 1);
            ASSERT_EQ(1u, requests.size());
            EXPECT_EQ("HEAD", requests.front().value("method", ""));
        }
    }
    scene->setSystemInfoUrl(QString());
}

TEST_F(UrlStatusTest, AServerErrorIsAFailure)
{
    server().setFault({{"status", 500}});
    SceneController::getInstance()->setSystemInfoUrl(QString::fromStdString(url("/pkg/SAMPLE/INFO/readme.txt")));
    EXPECT_FALSE(UpdateSceneController::getInstance()->requestUrlResposeStatus());
    SceneController::getInstance()->setSystemInfoUrl(QString());
}

TEST_F(UrlStatusTest, TheWindowKeepsRunningWhileTheCheckWaits)
{
    // The answer is held until a timer of the GUI thread has seen the
    // server hold the check: the answer comes only if the window kept
    // running while the check waited.
    server().setFault({{"hold", true}});
    SceneController::getInstance()->setSystemInfoUrl(QString::fromStdString(url("/pkg/SAMPLE/INFO/readme.txt")));
    const testsupport::ReleaseFromTheEventLoop release(server());
    EXPECT_TRUE(UpdateSceneController::getInstance()->requestUrlResposeStatus());
    EXPECT_TRUE(release.released());
    SceneController::getInstance()->setSystemInfoUrl(QString());
}
