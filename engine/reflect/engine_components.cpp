/*
 * Registers a fixed set of engine component classes by running the reflect_class() of each in
 * turn, once per process however often the function is called.
 */
#include "engine/reflect/engine_components.hpp"

#include "engine/core/generic_components.hpp"
#include "engine/physics/collider.hpp"
#include "engine/physics/collider_2d.hpp"
#include "engine/audio/audio_source.hpp"
#include "engine/render/camera.hpp"

namespace eng {

void register_engine_components() {
    // The initializer runs on the first call only.
    static const bool done = [] {
        Camera::reflect_class();
        AudioSource::reflect_class();
        Collider::reflect_class();
        BoxCollider::reflect_class();
        Collider2D::reflect_class();
        BoxCollider2D::reflect_class();
        CallOnStart::reflect_class();
        LoadSceneByName::reflect_class();
        return true;
    }();
    (void)done;
}

}  // namespace eng
