#pragma once

namespace eng {

// How the device reaches the internet, as the platform reports it.
enum class Reachability { NotReachable, ViaCarrierDataNetwork, ViaLocalAreaNetwork };

// The installed platform's answer (on desktop: unreachable under `--offline`).
[[nodiscard]] Reachability internet_reachability();
[[nodiscard]] inline bool internet_reachable() { return internet_reachability() != Reachability::NotReachable; }

}  // namespace eng
