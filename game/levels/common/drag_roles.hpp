#pragma once
#include <array>
#include <cstddef>
#include <span>
#include <string_view>

#include "engine/core/game_object.hpp"
#include "engine/base/math.hpp"
#include "game/levels/common/level_drag.hpp"

// A level drag that handles several kinds of object (the lawn's mowers and pieces; the cleaning
// level's trash, cleaner, sponge, water gun and cloth; the repair level's parts, rope pieces and
// tools) gives each kind a role: a row of small member functions, picked once when the component
// starts by the object's tag or name. Every hook of the skeleton then goes to that row.
//
//   class RepairingDrag : public RoleDrag<RepairingDrag> {
//   public:
//       RepairingDrag() : RoleDrag(roles()) {}
//   private:
//       static std::span<const Role> roles();
//       void lift_part();  bool part_near(eng::Vec3);  void place_part();  ...
//   };
//   std::span<const RepairingDrag::Role> RepairingDrag::roles() {
//       static constexpr Role kRoles[] = {
//           {.match = RoleMatch::tag("Slices"), .press = &RepairingDrag::lift_part,
//            .placed = &RepairingDrag::part_near, .on_placed = &RepairingDrag::place_part,
//            .release = &RepairingDrag::drop_mark},
//           {.match = RoleMatch::named("WaterGun"), .press = &RepairingDrag::show_jet},
//       };  // anything else: follows the finger and jumps back, nothing more
//       return kRoles;
//   }
//
// Rows are tried in order; the first that matches wins. An object no row matches gets the plain
// role. Steps every object shares (the cleaning level stops its sounds on every release) go in
// an override of the hook that calls RoleDrag's first.
namespace game {

// Which objects a role is for: one tag, up to four names, or anything (a last, catch-all row).
class RoleMatch {
public:
    [[nodiscard]] static constexpr RoleMatch tag(std::string_view t) { return RoleMatch(By::tag, {t}); }
    [[nodiscard]] static constexpr RoleMatch named(std::string_view a, std::string_view b = {},
                                                   std::string_view c = {}, std::string_view d = {}) {
        return RoleMatch(By::name, {a, b, c, d});
    }
    [[nodiscard]] static constexpr RoleMatch anything() { return RoleMatch(By::anything, {}); }

    [[nodiscard]] bool matches(const eng::GameObject& obj) const {
        switch (by_) {
            case By::anything: return true;
            case By::tag: return obj.compare_tag(values_[0]);
            case By::name:
                for (std::string_view v : values_)
                    if (!v.empty() && obj.name() == v) return true;
                return false;
        }
        return false;
    }

private:
    enum class By { anything, tag, name };
    constexpr RoleMatch(By by, std::array<std::string_view, 4> values) : by_(by), values_(values) {}
    By by_;
    std::array<std::string_view, 4> values_;
};

// One role: what the skeleton's hooks do for objects it matches. A hook left empty does the
// skeleton's default: no press, drag or release steps; following the finger to (x, y, drag_z());
// never placed; back to Pos and Sort on release.
template <typename D>
struct DragRole {
    RoleMatch match = RoleMatch::anything();
    void (D::*press)() = nullptr;            // press steps
    void (D::*follow)(eng::Vec3) = nullptr;  // where the object goes this drag frame
    void (D::*drag)() = nullptr;             // every drag frame, after following (sounds, jets)
    bool (D::*placed)(eng::Vec3) = nullptr;  // has it reached its place? (after `drag`)
    void (D::*on_placed)() = nullptr;        // then this, which retires it as a rule
    void (D::*release)() = nullptr;          // release steps
    bool returns = true;                     // a release puts it back at Pos and Sort
};

template <typename D>
class RoleDrag : public LevelDrag {
protected:
    using Role = DragRole<D>;

    explicit RoleDrag(std::span<const Role> roles, Style style = {}) : LevelDrag(style), roles_(roles) {}

    void start() override {
        LevelDrag::start();
        role_ = &resolve();
    }

    // The role this object plays (resolved at start; resolved now if a hook comes first).
    [[nodiscard]] const Role& role() const {
        if (!role_) role_ = &resolve();
        return *role_;
    }

    // For a role that does not move with the finger: `.follow = &D::stay_put`.
    void stay_put(eng::Vec3 /*target*/) {}

    void press_steps() override { call(role().press); }
    void follow(eng::Vec3 target) override {
        if (role().follow)
            (self().*role().follow)(target);
        else
            LevelDrag::follow(target);
    }
    void drag_steps(eng::Vec3 target) override {
        call(role().drag);
        LevelDrag::drag_steps(target);  // placed? then on_placed
    }
    [[nodiscard]] bool placed(eng::Vec3 target) override { return role().placed && (self().*role().placed)(target); }
    void on_placed() override { call(role().on_placed); }
    [[nodiscard]] bool returns_on_release() const override { return role().returns; }
    void release_steps() override { call(role().release); }

private:
    D& self() { return static_cast<D&>(*this); }
    void call(void (D::*step)()) {
        if (step) (self().*step)();
    }
    [[nodiscard]] const Role& resolve() const {
        for (const Role& r : roles_)
            if (r.match.matches(game_object())) return r;
        return kPlain;
    }

    static constexpr Role kPlain{};
    std::span<const Role> roles_;
    mutable const Role* role_ = nullptr;
};

}  // namespace game
