#pragma once
#include <cstdint>
#include <functional>
#include <string>

#include "engine/base/ids.hpp"
#include "engine/base/math.hpp"
#include "engine/core/component.hpp"
#include "engine/core/object_ref.hpp"
#include "game/shell/button_event.hpp"

namespace eng {
class Camera;
class Sprite;
}  // namespace eng

namespace game {

// Turns a tap on its sprite into calls of game methods by name on `targetObject`: `TouchDown`
// when pressed (after the scale-up), `TouchUp` when released still over it (after the
// scale-down). All its timing runs on real time, so a paused game clock cannot freeze a button.
class TouchButton : public eng::Component {
public:
    using ButtonHandlerDelegate = std::function<void(TouchButton&)>;

    eng::ObjectRef viewCamera;  // an object with a Camera; filled in at start when left empty
    int ObjectNumber = 0;       // passed to the handlers; 0 calls them without an argument

    std::string buttonDownSprite, buttonUpSprite, buttonPressedSprite;  // names in the sprite's collection
    int buttonDownSpriteId = -1, buttonUpSpriteId = -1, buttonPressedSpriteId = -1;  // -1: no change
    eng::ClipRef buttonDownSound, buttonUpSound, buttonPressedSound;

    eng::ObjectRef targetObject;
    std::string TouchDown, TouchUp;

    ButtonEvent<TouchButton> ButtonPressedEvent, ButtonAutoFireEvent, ButtonDownEvent, ButtonUpEvent;

    eng::ComponentId sprite;  // the Sprite of this object, found at start; null when it has none
    bool buttonDown = false;  // a press is being handled: no new press is taken
    float targetScale = 1.1f;  // 1 switches the scale animation off
    float scaleTime = 0.05f;
    float pressedWaitTime = 0.3f;

    static void reflect_class();

    void on_enable() override { buttonDown = false; }
    void on_disable() override;
    void start() override;
    void update() override;

    void UpdateSpriteIds();
    void PlaySound(const eng::ClipRef& clip);

    eng::Routine coHandleButtonPress(std::int64_t fingerId);
    eng::Routine coScale(eng::Vec3 defaultScale, float startScale, float endScale);
    eng::Routine LocalWaitForSeconds(double seconds);

    [[nodiscard]] eng::Sprite* sprite_component() const;
    [[nodiscard]] eng::Camera& camera() const;  // throws MissingError without one

private:
    struct PointerReading {
        bool active = false;
        eng::Vec2 position{};
    };
    [[nodiscard]] PointerReading read_pointer(std::int64_t finger) const;
    void show(int sprite_id);
    void call_handler(const std::string& method);
    void hold_tweens(eng::Vec3 rest_scale);
    void let_tweens_go();
    void end_cut_short(eng::Vec3 defaultScale);  // back to idle, no TouchUp

    bool pressed_ = false;
    std::uint64_t press_routine_ = 0;  // the one press routine this button runs at a time
    bool holding_tweens_ = false;  // the object's tweens are paused for the press in progress
    eng::Vec3 rest_scale_{};       // its scale when that press began
};

}  // namespace game
