/*
 * Spins its object steadily by lowering the local z angle on every update.
 */
#include "game/levels/repair/tyre_rotate.hpp"

#include "engine/core/engine.hpp"
#include "engine/core/registry.hpp"
#include "engine/core/transform.hpp"

namespace game {

void TyreRotate::reflect_class() { eng::registry().add<TyreRotate>("TyreRotate"); }

void TyreRotate::update() {
    eng::Vec3 e = transform().local_euler();
    // Scaling by the frame time keeps the speed independent of the frame rate: a 0.02 s frame
    // turns it 0.5 degrees.
    e.z -= kDegreesPerSecond * static_cast<float>(eng::time().delta);
    transform().set_local_euler(e);
}

}  // namespace game
