#pragma once

#include <string_view>

namespace engine {

/// How the device reaches the network; the values are what callers report as network modes.
enum class NetworkReachability {
  kNotReachable = 0,
  kCarrierDataNetwork = 1,
  kLocalAreaNetwork = 2,
};

/// The device's network reachability.
class Reachability {
 public:
  /// The setting "network.reachability" ("none", "carrier" or "lan") when set; otherwise read
  /// from the network interfaces: an up, running, non-loopback interface with an address is a
  /// local area network, unless every such interface is a mobile-data one (wwan, rmnet, ppp,
  /// ...), which counts as carrier data.
  [[nodiscard]] static NetworkReachability Current();
  /// Parses a setting value; none for anything else than "none", "carrier" and "lan".
  [[nodiscard]] static bool Parse(std::string_view text, NetworkReachability& out);
  /// True for interface names of mobile data links.
  [[nodiscard]] static bool IsCarrierInterface(std::string_view name);
};

}  // namespace engine
