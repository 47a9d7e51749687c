#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace game {

// Where a button leaves for: a scene by name, or a place in the build list.
struct SceneMove {
    std::string scene;     // empty: by build index
    int build_index = -1;  // -1 with no scene: nowhere
    [[nodiscard]] bool set() const { return !scene.empty() || build_index >= 0; }
    void go() const;  // asks for the load; nothing when unset
};

// One level of the game, a row of assets/levels.json:
//   {"scene": "Cleaning", "controller": "CleaningObj", "card": "Levels/CleaningBtn", "number": 2,
//    "opensAt": 1, "unlocks": 2, "next": 1, "home": "1Mainmenu"}
// `next` and `home` are a scene name or a build index.
struct Level {
    std::string scene;           // as in the build list
    std::string controller;      // the class on its "Controller"
    std::string card;            // its card in the level select, a path there; empty: none
    int number = 0;              // the card's ObjectNumber: NextScene(number) opens the level
    int opens_at = 0;            // the card opens once "Lock" is at least this
    std::optional<int> unlocks;  // "Lock" raised to this at its finish; none: left alone
    bool bonus = false;          // the level select's bonus button opens it
    std::string picture;         // the picture of a card the level select scene does not hold
    SceneMove next;              // its Next (the decoration level's Replay)
    SceneMove home;              // its Home in the corner, and the back key
    SceneMove end_home;          // the Home of its end panel, where it has one
};

class LevelTable {
public:
    // Throws std::runtime_error naming the file, the row and the field for anything it cannot use.
    static LevelTable parse(const std::string& text, const std::string& file);

    [[nodiscard]] const std::vector<Level>& levels() const { return levels_; }
    [[nodiscard]] const Level* of_controller(std::string_view controller) const;
    [[nodiscard]] const Level* numbered(int number) const;  // none for 0
    [[nodiscard]] const Level* bonus() const;

    void add(Level level) { levels_.push_back(std::move(level)); }

private:
    std::vector<Level> levels_;
};

// The game's levels, read from <assets>/levels.json at first use (for the running engine's assets
// folder). Throws as parse does, and when the file does not read.
LevelTable& level_table();

}  // namespace game
