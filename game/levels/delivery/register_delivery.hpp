#pragma once

namespace game {

void register_delivery_components();

}  // namespace game
