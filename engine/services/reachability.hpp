#pragma once

namespace eng {

// Whether the device reaches the internet, as the platform reports it. Through which network does
// not matter to the game: it only asks before loading an ad.
enum class Reachability { NotReachable, Reachable };

// The installed platform's answer (on desktop: unreachable under `--offline`).
[[nodiscard]] Reachability internet_reachability();
[[nodiscard]] inline bool internet_reachable() { return internet_reachability() != Reachability::NotReachable; }

}  // namespace eng
