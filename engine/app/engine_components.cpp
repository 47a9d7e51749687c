/*
 * Puts the engine's component classes into the shared registry in a single pass. Most classes
 * describe themselves through their own reflect_class, and one is added by name here. The engine's
 * constructor calls this before it installs anything, so a new component class needs a line in
 * this list.
 */
#include "engine/app/engine_components.hpp"

#include "engine/core/registry.hpp"

#include "engine/audio/audio_source.hpp"
#include "engine/core/camera.hpp"
#include "engine/physics/collider.hpp"
#include "engine/physics/collider_2d.hpp"
#include "engine/physics/mesh_collider.hpp"
#include "engine/render/animator.hpp"
#include "engine/render/mesh_renderer.hpp"
#include "engine/render/particles.hpp"
#include "engine/render/sprite.hpp"
#include "engine/render/sprite_animation.hpp"
#include "engine/render/text.hpp"
#include "engine/render/texture_scroller.hpp"
#include "engine/scene/generic_components.hpp"
#include "engine/services/service_host.hpp"
#include "engine/ui/gate_panel.hpp"
#include "engine/ui/overlay_ui.hpp"
#include "engine/ui/rate_panel.hpp"

namespace eng {

void register_engine_components() {
    // The list runs while this static is initialised, which the language does once even if threads
    // arrive together; a second engine in the process finds it done.
    static const bool done = [] {
        Camera::reflect_class();
        AudioSource::reflect_class();
        Collider::reflect_class();
        BoxCollider::reflect_class();
        Collider2D::reflect_class();
        BoxCollider2D::reflect_class();
        Sprite::reflect_class();
        SpriteAnimation::reflect_class();
        Text::reflect_class();
        ParticleSystem::reflect_class();
        MeshRenderer::reflect_class();
        MeshCollider::reflect_class();
        Animator::reflect_class();
        TextureScroller::reflect_class();
        CallOnStart::reflect_class();
        LoadSceneByName::reflect_class();
        ServiceHost::reflect_class();
        registry().add<ui::TapTarget>("TapTarget");
        RatePanel::reflect_class();
        GatePanel::reflect_class();
        return true;
    }();
    (void)done;
}

}  // namespace eng
