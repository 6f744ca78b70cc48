// The connectivity check and the volume-name builders.
#include "server/api/InternetService.h"

#include "os/NetworkState.h"

#include <gtest/gtest.h>

namespace {

TEST(InternetServiceTest, ProbeDecidesAndFailureSetsLastError)
{
    auto& service = InternetService::getInstance();
    // The probe alone decides the result, so the test does not depend on the network of the
    // machine.
    service.setProbe([] { return true; });
    EXPECT_TRUE(service.requestInternetConnectedStateCheck());
    EXPECT_EQ(service.lastError(), 0);
    service.setProbe([] { return false; });
    EXPECT_FALSE(service.requestInternetConnectedStateCheck());
    EXPECT_EQ(service.lastError(), 1000);
    // The service is shared, so the probe is taken out again for whoever uses it next.
    service.setProbe(nullptr);
    EXPECT_EQ(service.agentName().rfind("XARO_", 0), 0u);
    // "XARO_" takes 5 characters, which leaves 8 for the rest.
    EXPECT_EQ(service.agentName().size(), 13u);
}

// Passed in as the test for usable interfaces: every one but the loopback.
bool anyUsable(const std::string& name) { return name != "lo"; }

TEST(NetworkStateTest, DefaultRouteOnAnUsableInterface)
{
    const std::string header = "Iface\tDestination\tGateway \tFlags\tRefCnt\tUse\tMetric\tMask\n";
    // A default route has destination 0, and its flags need bit 1 for "up". The rows after this
    // one each break one condition: another destination, the loopback, and flags 0002 without that
    // bit.
    EXPECT_TRUE(osnet::hasDefaultRoute(header + "eth0\t00000000\t0102A8C0\t0003\t0\t0\t0\t00000000\n", "", anyUsable));
    EXPECT_FALSE(osnet::hasDefaultRoute(header + "eth0\t0002A8C0\t00000000\t0001\t0\t0\t0\t00FFFFFF\n", "", anyUsable));
    EXPECT_FALSE(osnet::hasDefaultRoute(header + "lo\t00000000\t00000000\t0001\t0\t0\t0\t00000000\n", "", anyUsable));
    EXPECT_FALSE(osnet::hasDefaultRoute(header + "eth0\t00000000\t0102A8C0\t0002\t0\t0\t0\t00000000\n", "", anyUsable));
    const std::string v6 = std::string(32, '0') + " 00 " + std::string(32, '0') + " 00 fe800000000000000000000000000001 "
                           "00000400 00000001 00000000 00000003 wlan0\n";
    // The IPv4 table has only its header here, so the IPv6 route must be enough by itself.
    EXPECT_TRUE(osnet::hasDefaultRoute(header, v6, anyUsable));
    EXPECT_FALSE(osnet::hasDefaultRoute("", "", anyUsable));
}

TEST(InternetServiceTest, SplitPartNames)
{
    // The number goes before the extension with at least three digits: 7 gives 007, and 1234 is
    // not cut. Part 0 keeps the plain name.
    EXPECT_EQ(InternetService::makeSplitPartName("/a/b/map.bin", 7), "map007.bin");
    EXPECT_EQ(InternetService::makeSplitPartName("map.bin", 0), "map.bin");
    EXPECT_EQ(InternetService::makeSplitPartName("map.bin", 1234), "map1234.bin");
    EXPECT_EQ(InternetService::makeSplitPartName("C:/x/data", 3), "data003");
    EXPECT_EQ(InternetService::makeSplitPartName("", 3), "");
}

TEST(InternetServiceTest, ZipVolumeNames)
{
    // Volume 2 of 4 becomes .z02. The last volume keeps .zip, so 3 of 3 and 1 of 1 stay x.zip, as
    // does number 0.
    EXPECT_EQ(InternetService::makeZipVolumeName("C:/a/b/x.zip", 2, 4), "x.z02");
    EXPECT_EQ(InternetService::makeZipVolumeName("x.zip", 1, 3), "x.z01");
    EXPECT_EQ(InternetService::makeZipVolumeName("x.zip", 12, 20), "x.z12");
    EXPECT_EQ(InternetService::makeZipVolumeName("x.zip", 123, 200), "x.z123");
    EXPECT_EQ(InternetService::makeZipVolumeName("x.zip", 0, 3), "x.zip");
    EXPECT_EQ(InternetService::makeZipVolumeName("x.zip", 3, 3), "x.zip");
    EXPECT_EQ(InternetService::makeZipVolumeName("x.zip", 1, 1), "x.zip");
    EXPECT_EQ(InternetService::makeZipVolumeName("data", 1, 2), "data.z01");
    EXPECT_EQ(InternetService::makeZipVolumeName("/a/..", 1, 2), "");
}

} // namespace
