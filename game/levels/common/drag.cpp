/*
 * Moves an object with the pointer and, if it is one of the numbered items, matches it to the mark
 * of the same number. Pressing lifts the item and half shows its mark, dragging tests the item
 * against a box around that mark, and releasing sends it back to the position and sorting order
 * saved in start. A match is made during the drag, without waiting for the release. Each pointer
 * step ends by raising its event, for other objects as well as items.
 */
#include "game/levels/common/drag.hpp"

#include "engine/core/engine.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/registry.hpp"
#include "engine/physics/collider.hpp"
#include "engine/render/particles.hpp"
#include "engine/render/sprite.hpp"
#include "engine/tween/tween.hpp"
#include "game/effects/tween_effects.hpp"
#include "game/levels/common/open_rect.hpp"
#include "game/levels/common/target_mark.hpp"
#include "game/shell/sound.hpp"

namespace game {
namespace {

constexpr int kItems = 6;
constexpr int kHeldOrder = 50;
constexpr int kBursts = 3;  // children 0..2 of "Particles"

std::string item_name(int i) { return "Item" + std::to_string(i); }
std::string mark_name(int i) { return "Pitem" + std::to_string(i); }

}  // namespace

void Drag::reflect_class() {
    eng::registry()
        .add<Drag>("Drag")
        .field("screenPoint", &Drag::screenPoint)
        .field("offset", &Drag::offset)
        .field("Pos", &Drag::Pos)
        .field("Sort", &Drag::Sort)
        .field("Rno", &Drag::Rno);
}

// Gives 1 to 6 for a known item and 0 for any other name, so callers can use the result as a
// condition: "Item3" gives 3, "Item7" gives 0.
int Drag::item_number(const std::string& name) {
    for (int i = 1; i <= kItems; ++i)
        if (name == item_name(i)) return i;
    return 0;
}

void Drag::start() {
    Pos = transform().local_position();
    Sort = get<eng::Sprite>().sorting_order;
}

void Drag::on_pointer_down() {
    take_offset();
    if (const int i = item_number(game_object().name())) {
        eng::GameObject& item = eng::find(item_name(i));
        // The idle effect and running tweens are removed first, since they could go on changing
        // the item while it is held; the rotation is then reset in case a tween left it tilted.
        // on_pointer_up adds the effect again.
        if (auto* effect = item.try_get<ButtonEffect>()) eng::destroy(*effect);
        eng::tween::stop_all(item);
        item.transform().set_local_euler({0, 0, 0});
        item.get<eng::Sprite>().sorting_order = kHeldOrder;
        tint_white(eng::find(mark_name(i)), 0.5f);
    }
    sound::play("ClickSound");
    ActionDownEvent.raise();
}

void Drag::on_pointer_drag() {
    const eng::Vec3 target = pointer_target();
    transform().set_position({target.x, target.y, 0.0f});
    if (const int i = item_number(game_object().name())) {
        eng::GameObject& item = eng::find(item_name(i));
        eng::GameObject& mark = eng::find(mark_name(i));
        // The item's own position is compared with the mark's, so the finger may be off centre.
        if (OpenRect::around(mark.transform().position(), kPlaceBox).contains(item.transform().position()))
            place(item, mark);
    }
    ActionMoveEvent.raise();
}

void Drag::place(eng::GameObject& item, eng::GameObject& mark) {
    const int r = eng::random().range(0, kBursts);
    eng::find("Particles").child(static_cast<std::size_t>(r)).get<eng::ParticleSystem>().play();
    sound::play("ParSound");
    // Without its drag and collider the item cannot be picked up again. It turns fully transparent
    // while its mark goes to full strength, so the mark becomes the picture the child sees.
    if (auto* drag = item.try_get<Drag>()) eng::destroy(*drag);
    if (auto* collider = item.try_get<eng::BoxCollider>()) eng::destroy(*collider);
    item.get<eng::Sprite>().color = {0, 0, 0, 0};
    tint_white(mark, 1.0f);
    item.set_parent(&eng::find("Done"));
}

void Drag::on_pointer_up() {
    show_cursor();
    if (const int i = item_number(game_object().name())) {
        eng::GameObject& item = eng::find(item_name(i));
        item.add<ButtonEffect>();
        // Pos is a local position, so it is right only under the parent the item had in start.
        item.transform().set_local_position(Pos);
        item.get<eng::Sprite>().sorting_order = Sort;
        tint_white(eng::find(mark_name(i)), 0.0f);
    }
    ActionUpEvent.raise();
}

}  // namespace game
