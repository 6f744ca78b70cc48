// QmlNetworkResponse against the local update server: the service region
// is asked for once and decides which regions may be chosen; a server that
// does not answer leaves the region unknown and allows none.
#include "scene/QmlNetworkResponse.h"

#include "platform/HPlatformInterface.h"
#include "testsupport/LocalServer.h"

#include <QVariant>

using testsupport::LocalServerTest;

class NetworkResponseTest : public LocalServerTest {};

TEST_F(NetworkResponseTest, TheServiceRegionDecidesTheChoice)
{
    QmlNetworkResponse response(HPlatformInterface::getInstance());
    EXPECT_TRUE(response.currentRegionUndefined());
    // The sample server places the user in Korea: KR, EU, RU and TR.
    const std::pair<int, bool> cases[] = {{0, true}, {3, true}, {4, true}, {5, true}, {1, false},
                                          {2, false}, {9, false}, {-1, false}, {42, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.first);
        EXPECT_EQ(c.second, response.isServiceSupportedRegion(c.first));
    }
    EXPECT_FALSE(response.currentRegionUndefined());
    EXPECT_EQ(0, response.currentServiceRegion());
    EXPECT_EQ(0, response.property("currentServiceRegion").toInt());
}

TEST_F(NetworkResponseTest, NoAnswerAllowsNothingAndAsksAgain)
{
    server().setFault({{"status", 500}});
    QmlNetworkResponse response(HPlatformInterface::getInstance());
    EXPECT_FALSE(response.isServiceSupportedRegion(0));
    EXPECT_TRUE(response.currentRegionUndefined());
    EXPECT_EQ(-1, response.currentServiceRegion());
    server().clearFault();
    EXPECT_TRUE(response.isServiceSupportedRegion(0));
    EXPECT_FALSE(response.currentRegionUndefined());
}
