#pragma once
#include "engine/services/rate_popup/rate_popup.hpp"

namespace game {

// The decoration level's two calls to the rate prompt. The show-if-due call also switches the
// box collider of the scene object "boxcol": enabled when the prompt shows, disabled when it is
// not due, left alone when the prompt has no settings in the scene. Nothing switches it back.
eng::RateShow rate_popup_show_if_due();
void rate_popup_count_custom_event();

}  // namespace game
