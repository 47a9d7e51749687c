#pragma once
#include <string>

#include "engine/base/math.hpp"
#include "game/levels/common/drag_base.hpp"

namespace game {

// Six numbered items "Item1".."Item6" go onto their marks "Pitem1".."Pitem6". An item is placed
// the moment it is strictly inside the +-0.3 box around its mark: a reward plays, it turns
// invisible (its mark shows in its place) and it joins "Done". An object with another name just
// follows the pointer, plays its sound and raises its events.
class Drag : public DragBase {
public:
    eng::Vec3 Pos{};  // local position at start; an item goes back here when let go
    int Sort = 0;     // the sprite's draw order at start
    int Rno = 0;      // declared; nothing reads it

    static constexpr float kPlaceBox = 0.3f;  // half-width of the open box around a mark

    static void reflect_class();

    void start() override;
    void on_pointer_down() override;
    void on_pointer_drag() override;
    void on_pointer_up() override;

    // 1..6 for "Item1".."Item6", 0 for any other name.
    [[nodiscard]] static int item_number(const std::string& name);

private:
    void place(eng::GameObject& item, eng::GameObject& mark);
};

}  // namespace game
