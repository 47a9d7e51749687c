#pragma once
#include "engine/services/rate_popup.hpp"

namespace game {

// The decoration level's two calls to the rate prompt. The show-if-due call also switches the
// box collider of the scene object "boxcol", which blocks the level behind the prompt: enabled
// when the prompt shows, disabled when it is not due, left alone when the prompt has no settings
// in the scene. However the prompt closes, it is disabled again, so the level can be played.
eng::RateShow rate_popup_show_if_due();
void rate_popup_count_custom_event();

}  // namespace game
