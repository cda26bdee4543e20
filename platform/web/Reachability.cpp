/*
 * Reports how the device is connected, from a setting if it holds a valid value and otherwise from
 * the system's interface list. Current asks Parse about the setting first, then walks the
 * interfaces and sorts each usable one with IsCarrierInterface.
 */
#include "platform/web/Reachability.h"

#include <ifaddrs.h>
#include <net/if.h>
#include <sys/socket.h>

#include <array>
#include <string>

#include "platform/base/Log.h"
#include "platform/base/Settings.h"

namespace engine {

// Leaves `out` untouched when it returns false.
bool Reachability::Parse(std::string_view text, NetworkReachability& out) {
  if (text == "none") {
    out = NetworkReachability::kNotReachable;
  } else if (text == "carrier") {
    out = NetworkReachability::kCarrierDataNetwork;
  } else if (text == "lan") {
    out = NetworkReachability::kLocalAreaNetwork;
  } else {
    return false;
  }
  return true;
}

bool Reachability::IsCarrierInterface(std::string_view name) {
  static constexpr std::array<std::string_view, 5> kPrefixes = {"wwan", "wwp", "rmnet", "ppp", "ccmni"};
  for (const std::string_view prefix : kPrefixes) {
    // Matches by prefix, so "rmnet_data0" counts; substr shortens itself for names shorter than
    // the prefix.
    if (name.substr(0, prefix.size()) == prefix) return true;
  }
  return false;
}

NetworkReachability Reachability::Current() {
  const std::string configured = Settings::GetString("network.reachability");
  if (!configured.empty()) {
    NetworkReachability value{};
    if (Parse(configured, value)) return value;
    Log::Warning("network.reachability must be none, carrier or lan, not \"" + configured +
                 "\"; reading the interfaces");
  }
  ifaddrs* list = nullptr;
  if (getifaddrs(&list) != 0) return NetworkReachability::kNotReachable;
  bool lan = false;
  bool carrier = false;
  for (const ifaddrs* entry = list; entry; entry = entry->ifa_next) {
    // getifaddrs may list an interface without an address, with ifa_addr null.
    if (!entry->ifa_addr || !entry->ifa_name) continue;
    const int family = entry->ifa_addr->sa_family;
    // Entries of other address families, such as link-layer ones, don't show that the interface
    // has an IP address.
    if (family != AF_INET && family != AF_INET6) continue;
    const unsigned flags = entry->ifa_flags;
    if (!(flags & IFF_UP) || !(flags & IFF_RUNNING) || (flags & IFF_LOOPBACK)) continue;
    (IsCarrierInterface(entry->ifa_name) ? carrier : lan) = true;
  }
  freeifaddrs(list);
  // One usable interface that isn't a carrier one decides the answer, even with mobile data up as
  // well.
  if (lan) return NetworkReachability::kLocalAreaNetwork;
  return carrier ? NetworkReachability::kCarrierDataNetwork : NetworkReachability::kNotReachable;
}

}  // namespace engine
