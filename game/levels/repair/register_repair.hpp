/*
 * Declares the one call that registers the repair level's components.
 */
#pragma once

namespace game {
void register_repair_components();
}
