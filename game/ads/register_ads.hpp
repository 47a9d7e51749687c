#pragma once

namespace game {

// Registers the ad manager with the engine's registry.
void register_ads_components();

}  // namespace game
