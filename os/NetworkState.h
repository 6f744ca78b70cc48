#pragma once
// Whether the computer has a network connection at all: an interface that
// is up, is not the loopback interface and carries a default route.
#include <string>

namespace osnet {

bool hasNetworkConnection();

// The same decision on captured text: the contents of /proc/net/route and
// /proc/net/ipv6_route, and a test of whether an interface is up and not
// loopback.
bool hasDefaultRoute(const std::string& ipv4Routes, const std::string& ipv6Routes,
                     bool (*interfaceUsable)(const std::string& name));

} // namespace osnet
