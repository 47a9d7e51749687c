#include "game/frontend/loading_sceen.hpp"

#include "engine/core/engine.hpp"
#include "engine/core/registry.hpp"
#include "engine/render/sprite.hpp"
#include "engine/scene/scene_manager.hpp"
#include "engine/tween/tween.hpp"

namespace game {

void loadingSceen::reflect_class() {
    eng::registry()
        .add<loadingSceen>("loadingSceen")
        .field("fill", &loadingSceen::fill)
        .field("menObj", &loadingSceen::menObj)
        .field("exitBox", &loadingSceen::exitBox)
        .field("isOk", &loadingSceen::isOk)
        .field("f", &loadingSceen::f);
}

void loadingSceen::start() {
    menObj->set_active(false);
    exitBox->set_active(false);
    // A one-degree rock, half a second each way, for as long as the screen shows.
    eng::tween::rotate_to(eng::find("LogoL"), {.to = {.z = -1.0f}, .speed = 2.0f, .ease = "linear", .loop = eng::Loop::PingPong});
    f = 0;
    filled_ = 0;
    isOk = true;
}

void loadingSceen::update() {
    if (!isOk) return;
    if (f >= 1.0f) {
        // Cleared first, so the load is asked for once however long the next scene takes.
        isOk = false;
        eng::scenes().load(kNextScene);
        return;
    }
    // Summed in double: 150 float steps of 0.4/60 stop at 0.9999992, a frame short of full.
    filled_ += eng::time().delta * kFillPerSecond;
    f = static_cast<float>(filled_);
    fill->get<eng::Sprite>().set_visible_region(0, 0, f, 1);
}

}  // namespace game
