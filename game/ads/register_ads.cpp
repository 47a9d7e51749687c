/*
 * Passes registration on to MobAdsNetwork, which describes its own members.
 */
#include "game/ads/register_ads.hpp"

#include "game/ads/mob_ads_network.hpp"

namespace game {

void register_ads_components() {
    MobAdsNetwork::reflect_class();
}

}  // namespace game
