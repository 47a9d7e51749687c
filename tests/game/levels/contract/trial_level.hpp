#pragma once
#include <span>
#include <vector>

#include "engine/core/component.hpp"
#include "engine/core/object_ref.hpp"
#include "game/levels/common/drag_roles.hpp"
#include "game/shell/level_table.hpp"

// A level made for the tests, written only against the framework, as a new level would be: an
// intro bar with its ad, a box to tap (the stage) that zooms in and brings a sponge, a sponge
// that goes into a bin and brings a part, and a part that goes onto its mark, zooms out and ends
// the level. Its scene is tests/fixtures/TrialLevel.json.
namespace trial {

// Once per test binary, with an engine running: the components, and the level's row of the
// level table.
void register_components();
game::Level level();  // that row

class TrialObj : public eng::Component {
public:
    std::vector<eng::ObjectRef> Drag;  // the sponge, then the part
    int c = -1;
    eng::ObjectRef MyCamera, Obj, bar;
    bool isOk = false, once = false;
    static inline bool next = false;

    void start() override;
    void update() override;
    void Adding();
    void CompAnim();
    void CallAd();
    void OnNextBtn();
    void gohome();
    eng::Routine Box_Click();
    static void Done();  // the zoom-out has ended
};

class TrialDrag : public game::RoleDrag<TrialDrag> {
public:
    TrialDrag() : RoleDrag(roles()) {}

private:
    static std::span<const Role> roles();
    bool in_bin(eng::Vec3);
    void into_bin();
    bool on_mark(eng::Vec3) { return near_mark(0.5f); }
    void onto_mark();
};

}  // namespace trial
