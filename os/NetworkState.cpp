/*
 * Decides whether the machine looks connected by searching the kernel's IPv4 and IPv6 route tables
 * for a default route over a usable interface. hasNetworkConnection reads both tables and hands
 * their text to hasDefaultRoute, with interfaceUp as the test for interfaces. No packet is sent.
 */
#include "os/NetworkState.h"

#include "os/Files.h"

#include <ifaddrs.h>
#include <net/if.h>

#include <sstream>

namespace osnet {

namespace {

// Empty when the file cannot be read: no route is known then.
std::string readAll(const char* path)
{
    std::string text;
    return os::readWholeFile(path, text) == 0 ? text : std::string();
}

// getifaddrs lists an interface once per address, so any matching entry is enough. If the list
// cannot be had, the interface counts as down.
bool interfaceUp(const std::string& name)
{
    ifaddrs* list = nullptr;
    if (getifaddrs(&list) != 0)
        return false;
    bool up = false;
    for (ifaddrs* it = list; it; it = it->ifa_next) {
        if (it->ifa_name && name == it->ifa_name && (it->ifa_flags & IFF_UP) && (it->ifa_flags & IFF_RUNNING)
            && !(it->ifa_flags & IFF_LOOPBACK))
            up = true;
    }
    freeifaddrs(list);
    return up;
}

} // namespace

bool hasDefaultRoute(const std::string& ipv4Routes, const std::string& ipv6Routes,
                     bool (*interfaceUsable)(const std::string& name))
{
    // /proc/net/route: Iface Destination Gateway Flags ...; RTF_UP is 0x1.
    std::istringstream v4(ipv4Routes);
    std::string line;
    std::getline(v4, line);  // header
    while (std::getline(v4, line)) {
        std::istringstream fields(line);
        std::string iface, destination, gateway, flags;
        if (!(fields >> iface >> destination >> gateway >> flags))
            continue;
        // Flags are hexadecimal: "0003" gives 3, whose lowest bit marks the route as up.
        const unsigned long bits = std::strtoul(flags.c_str(), nullptr, 16);
        if (destination == "00000000" && (bits & 0x1) && interfaceUsable(iface))
            return true;
    }
    // /proc/net/ipv6_route: dest prefix src prefix next-hop metric ref use flags iface
    std::istringstream v6(ipv6Routes);
    while (std::getline(v6, line)) {
        std::istringstream fields(line);
        std::string destination, prefix, source, sourcePrefix, nextHop, metric, ref, use, flags, iface;
        if (!(fields >> destination >> prefix >> source >> sourcePrefix >> nextHop >> metric >> ref >> use >> flags
              >> iface))
            continue;
        const unsigned long bits = std::strtoul(flags.c_str(), nullptr, 16);
        // A default route has 32 zero digits and prefix length "00". Checking "lo" here excludes
        // loopback routes whatever `interfaceUsable` answers.
        if (destination == std::string(32, '0') && prefix == "00" && (bits & 0x1) && iface != "lo"
            && interfaceUsable(iface))
            return true;
    }
    return false;
}

bool hasNetworkConnection()
{
    return hasDefaultRoute(readAll("/proc/net/route"), readAll("/proc/net/ipv6_route"), interfaceUp);
}

} // namespace osnet
