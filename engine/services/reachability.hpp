#pragma once

namespace eng {

// How the device reaches the internet, as the platform reports it.
enum class Reachability { NotReachable, ViaCarrierDataNetwork, ViaLocalAreaNetwork };

// The running engine's answer: unreachable under `--offline` (or after services().set_offline).
[[nodiscard]] Reachability internet_reachability();
[[nodiscard]] inline bool internet_reachable() { return internet_reachability() != Reachability::NotReachable; }

}  // namespace eng
