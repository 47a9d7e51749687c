#include <deque>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/core/game_object.hpp"
#include "engine/tween/tween.hpp"
#include "game/levels/cleaning/cleaning_drag.hpp"
#include "game/levels/cleaning/cleaning_obj.hpp"
#include "game/levels/common/level_controller.hpp"
#include "game/levels/decoration/decor_drag.hpp"
#include "game/levels/delivery/truck_load_drag.hpp"
#include "game/levels/common/stage.hpp"
#include "game/levels/lawn/ground_drag.hpp"
#include "game/levels/lawn/ground_obj.hpp"
#include "game/levels/repair/repairing_drag.hpp"
#include "game/levels/repair/repairing_obj.hpp"
#include "game/shell/level_table.hpp"
#include "game/shell/touch_button.hpp"
#include "level_contract.hpp"
#include "trial_level.hpp"

namespace level_contract {
namespace {

using game::level::RewardOrder;

// The lawn ends when "CandyShop", the last piece, rises and is put on its mark. The first mower
// is held back, so that nothing else comes into play meanwhile.
void finish_lawn(LevelContractTest& t) {
    eng::tween::stop_all(t.obj("Mowers/CuttingMachine"));
    auto& lawn = game::level::controller<game::GroundObj>();
    lawn.c = static_cast<int>(lawn.Drag.size()) - 2;
    t.obj("Controller").send("Adding");
    t.place_on_mark<game::GroundDrag>("Equipment/CandyShop");
}

// The decoration ends with its sixth decoration: the present first, then the stickers, the last
// one sticking in its drag frame.
void finish_decoration(LevelContractTest& t) {
    t.tap("Decor");
    for (const char* sticker : {"Flag", "Star", "Heart", "Flower", "Balloons"})
        t.place_on_mark<game::DecorDrag>(std::string("Stickers/") + sticker);
}

// The repair level ends when "GreenD2", the last rope piece, is put in its gap: the close-up
// open and the pieces before it placed, as RopeClick and the earlier pieces leave them.
void finish_repair(LevelContractTest& t) {
    t.obj("RopeScene").transform().set_local_scale({1, 1, 1});
    auto& repair = game::level::controller<game::RepairingObj>();
    repair.c = static_cast<int>(repair.Drag.size()) - 2;
    t.obj("Controller").send("Adding");
    t.place_on_mark<game::RepairingDrag>("RopeScene/GreenD2");
}

// The test-only level: past its intro, tap the box, the sponge into the bin, the part onto its
// mark, and the zoom-out's end finishes it.
void trial_last_touch(LevelContractTest& t) {
    t.run_for(4.0);
    t.close_interstitial();
    t.tap("Box");
    t.drag_onto<trial::TrialDrag>("Tools/Sponge", {2.5f, -1, 0});
    t.place_on_mark<trial::TrialDrag>("Tools/Part");
    ASSERT_FALSE(t.next_flag()) << "the finale waits for the zoom-out";
}
void finish_trial(LevelContractTest& t) {
    trial_last_touch(t);
    ASSERT_NE(t.step_until([&] { return t.next_flag(); }, 180), -1) << "the zoom-out did not finish the level";
}

// The delivery ends when the basket, both pods cut, is dragged into the truck's loading area;
// the last move of the drag is the first inside it.
void finish_delivery(LevelContractTest& t) {
    eng::GameObject& knife = t.obj("Knife");
    for (int cut = 1; cut <= 2; ++cut) {
        ASSERT_NE(t.step_until([&] { return knife.active_in_hierarchy() && knife.get<game::TouchButton>().enabled(); }), -1)
            << "the knife is never offered for cut " << cut;
        t.tap("Knife");
    }
    eng::GameObject& basket = t.obj("BasketHolder/Basket");
    ASSERT_NE(t.step_until([&] { return basket.try_get<game::TruckLoadDrag>() && basket.get<game::TruckLoadDrag>().started(); }), -1);
    t.drag(basket.transform().position(), {2.5f, 0.14f, 0});
}

// The cleaning level ends with the candy shop's cloth, the twelfth tool, after the slide and the
// seesaw. Its drops are still clear, so the cloth is done at its first touch; the zoom-out then
// ends the level.
void cleaning_last_touch(LevelContractTest& t) {
    auto& cleaning = game::level::controller<game::CleaningObj>();
    ASSERT_NE(t.step_until([&] { return !cleaning.isOk; }), -1) << "the intro never ended";
    game::CleaningObj::Clean = 2;
    game::level::set_tappable("CandyShop", true);
    cleaning.c = static_cast<int>(cleaning.Drag.size()) - 2;
    t.obj("Controller").send("Adding");
    eng::GameObject& cloth = t.obj("Tools/CandyShopTools/Cloth");
    ASSERT_NE(t.step_until([&] { auto* d = cloth.try_get<game::CleaningDrag>(); return d && d->started(); }), -1);
    t.drag(cloth.transform().position(), t.obj("Equipment/CandyShop").transform().position(), 10, false);
    ASSERT_NE(t.step_until([&] { return !cloth.active_self(); }, 60), -1) << "the cloth never finished";
    ASSERT_FALSE(game::CleaningObj::next) << "the finale waits for the zoom-out";
}
void finish_cleaning(LevelContractTest& t) {
    cleaning_last_touch(t);
    ASSERT_NE(t.step_until([] { return game::CleaningObj::next; }, 200), -1) << "the zoom-out never ended the level";
}

}  // namespace

namespace {

// How each level plays; the rest of its row is the level table's.
const LevelPlay kPlays[] = {
    {"Ground", RewardOrder::task_sound_after, {3.44f, -2.23f}, 2.0f, Intro::none, finish_lawn},
    {"Repairing", RewardOrder::whole_first, {3.44f, -2.23f}, 2.0f, Intro::bar_and_ad, finish_repair},
    {"Decoration", RewardOrder::whole_first, {4.24f, -0.29f}, 0.8f, Intro::none, finish_decoration, "Replay"},
    {"TrialLevel", RewardOrder::whole_first, {4.24f, -0.29f}, 0.8f, Intro::bar_and_ad, finish_trial, "NextBtn", trial_last_touch},
    {"Delivery", RewardOrder::task_sound_after, {3.44f, -2.23f}, 2.0f, Intro::none, finish_delivery},
    {"Cleaning", RewardOrder::whole_first, {3.44f, -2.23f}, 2.0f, Intro::bar, finish_cleaning, "NextBtn", cleaning_last_touch},
};

void no_play_row(LevelContractTest&) { FAIL() << "a level of the table with no row in kPlays (level_rows.cpp)"; }

std::string asset(const std::string& name) {
    std::ifstream in(std::string(PLAYGROUND_ASSETS_DIR) + "/" + name);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The scene a move lands in: by name, or the build list's at its index.
std::string scene_of(const game::SceneMove& move) {
    static const std::vector<std::string> build = nlohmann::json::parse(asset("scenes/scenes.json"))["build"];
    if (!move.scene.empty()) return move.scene;
    return move.build_index >= 0 && move.build_index < static_cast<int>(build.size()) ? build[static_cast<std::size_t>(move.build_index)] : "";
}

LevelRow row_of(const game::Level& level) {
    LevelRow row{{.scene = nullptr, .finish = no_play_row}};
    for (const LevelPlay& play : kPlays)
        if (level.scene == play.scene) static_cast<LevelPlay&>(row) = play;
    static std::deque<std::string> names;  // the scene names of rows with no play, kept for the run
    if (!row.scene) row.scene = names.emplace_back(level.scene).c_str();
    row.controller = level.controller;
    row.next_loads = scene_of(level.next);
    row.home_loads = scene_of(level.home);
    row.lock = level.unlocks;
    return row;
}

}  // namespace

// One row per level of the game's table, as the game reads it, and the level made for the tests.
const std::vector<LevelRow>& level_rows() {
    static const std::vector<LevelRow> rows = [] {
        std::vector<LevelRow> out;
        const auto table = game::LevelTable::parse(asset("levels.json"), "levels.json");
        for (const game::Level& level : table.levels()) out.push_back(row_of(level));
        out.push_back(row_of(trial::level()));
        return out;
    }();
    return rows;
}

}  // namespace level_contract
