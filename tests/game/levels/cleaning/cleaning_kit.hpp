#pragma once
#include <string>

#include "engine/core/game_object.hpp"
#include "engine/base/math.hpp"
#include "game/levels/cleaning/cleaning_obj.hpp"
#include "support/scene_fixture.hpp"

// The real "Cleaning" scene, with the intro over, and the ways a child works it.
namespace cleaning_test {

class CleaningTest : public testing_support::SceneTest {
protected:
    void SetUp() override;

    // Loads "Cleaning" and steps until its intro panel has gone.
    void start_level();
    game::CleaningObj& controller();

    // Brings tool Drag[index] in the way Adding does and waits until it can be dragged.
    eng::GameObject& bring_tool(int index);
    [[nodiscard]] bool draggable(const eng::GameObject& o) const;  // carries a started CleaningDrag

    // Overlay k of a piece of equipment (0 suds, 1 mud, 2 cleaner dabs, 3 drops): the alpha of
    // its sprite, or of a group's first sprite.
    [[nodiscard]] float overlay(const std::string& equipment, int k);
    void set_overlay(const std::string& equipment, int k, float alpha);  // every sprite of it

    [[nodiscard]] bool playing(const std::string& sound);
    [[nodiscard]] bool shown(const std::string& path) { return obj(path).active_in_hierarchy(); }

    // Presses `tool` where it is and slides it onto `at` (still held).
    void pick_up_and_bring(eng::GameObject& tool, eng::Vec3 at);
    // With the finger down: rubs to and fro around `at` for `frames` frames, or until `tool`
    // is put away. Returns the frames rubbed.
    int rub(const eng::GameObject& tool, eng::Vec3 at, int frames);
    void let_go(eng::Vec3 at);
};

}  // namespace cleaning_test
