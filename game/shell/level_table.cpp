/*
 * Loads the level rows from JSON, checks them and answers lookups over them. level_table picks the
 * file for the current assets folder, parse walks the rows, and a RowReader per row turns fields
 * into typed values or throws with their place. Checks across rows, such as duplicate scenes, stay
 * in parse. A table comes back only when all rows pass, so one bad row rejects the whole file.
 */
#include "game/shell/level_table.hpp"

#include <map>
#include <nlohmann/json.hpp>
#include <set>
#include <stdexcept>

#include "engine/base/files.hpp"
#include "engine/base/json_nesting.hpp"
#include "engine/core/engine.hpp"
#include "engine/scene/scene_manager.hpp"

namespace game {
namespace {

using nlohmann::json;

// Keeps references to the file name and the JSON row, so it must not outlive either; parse makes
// one per loop pass while doc is alive.
class RowReader {
public:
    RowReader(const std::string& file, std::size_t row, const json& value) : file_(file), row_(row), value_(value) {
        if (!value.is_object()) fail("", "each level is a JSON object");
        // Unknown keys throw because a misspelt one would otherwise pass unnoticed: "opensat"
        // would leave opens_at at 0. "comment" is accepted and then ignored.
        static const std::set<std::string> keys = {"scene", "controller", "card", "number", "opensAt", "unlocks",
                                                   "bonus", "picture", "next", "home", "endHome", "comment"};
        for (const auto& [k, v] : value.items())
            if (!keys.count(k)) fail(k, "unknown key (known: scene controller card number opensAt unlocks bonus picture next home endHome)");
    }

    std::string text(const char* key, bool required) const {
        if (!value_.contains(key)) {
            if (required) fail(key, "missing");
            return {};
        }
        if (!value_[key].is_string() || value_[key].get<std::string>().empty()) fail(key, "expected a name");
        return value_[key].get<std::string>();
    }
    std::optional<int> number(const char* key) const {
        if (!value_.contains(key)) return std::nullopt;
        const json& v = value_[key];
        // The range is tested as long long before narrowing to int, so 4294967297 is refused, not
        // read as 1. 2.0 is refused too, since JSON parsing stores it as a float.
        if (!v.is_number_integer() || v.get<long long>() < 0 || v.get<long long>() > 1000) fail(key, "expected a whole number from 0 to 1000");
        return v.get<int>();
    }
    bool flag(const char* key) const {
        if (!value_.contains(key)) return false;
        if (!value_[key].is_boolean()) fail(key, "expected true or false");
        return value_[key].get<bool>();
    }
    // An absent key gives an unset move; an empty string or 1001 falls through to fail.
    SceneMove move(const char* key) const {
        if (!value_.contains(key)) return {};
        const json& v = value_[key];
        if (v.is_string() && !v.get<std::string>().empty()) return {.scene = v.get<std::string>()};
        if (v.is_number_integer() && v.get<long long>() >= 0 && v.get<long long>() <= 1000) return {.build_index = v.get<int>()};
        fail(key, "expected a scene name or a build index");
    }

    // Rows count from 0, so a second row without its scene is reported as level 1, field "scene":
    // missing.
    [[noreturn]] void fail(const std::string& field, const std::string& what) const {
        throw std::runtime_error(file_ + ": level " + std::to_string(row_) + (field.empty() ? "" : ", field \"" + field + "\"") +
                                 ": " + what);
    }

private:
    const std::string& file_;
    std::size_t row_;
    const json& value_;
};

}  // namespace

void SceneMove::go() const {
    // A name wins over a build index when both are set.
    if (!scene.empty())
        eng::scenes().load(scene);
    else if (build_index >= 0)
        eng::scenes().load(build_index);
}

LevelTable LevelTable::parse(const std::string& text, const std::string& file) {
    // Comes before json::parse, so text it objects to never reaches the parser.
    if (const auto problem = eng::json_nesting_problem(text)) throw std::runtime_error(file + ": " + *problem);
    json doc;
    try {
        doc = json::parse(text);
    } catch (const json::exception& e) {
        throw std::runtime_error(file + ": not valid JSON: " + e.what());
    }
    if (!doc.is_object() || !doc.contains("levels") || !doc["levels"].is_array())
        throw std::runtime_error(file + ": expected {\"levels\": [...]}");
    LevelTable table;
    std::set<std::string> scenes, controllers;
    std::set<int> numbers;
    for (std::size_t i = 0; i < doc["levels"].size(); ++i) {
        const RowReader r(file, i, doc["levels"][i]);
        Level l;
        l.scene = r.text("scene", true);
        l.controller = r.text("controller", true);
        l.card = r.text("card", false);
        l.number = r.number("number").value_or(0);
        l.opens_at = r.number("opensAt").value_or(0);
        // Stays optional, since a given 0 differs from an absent key.
        l.unlocks = r.number("unlocks");
        l.bonus = r.flag("bonus");
        l.picture = r.text("picture", false);
        l.next = r.move("next");
        l.home = r.move("home");
        l.end_home = r.move("endHome");
        if (!scenes.insert(l.scene).second) r.fail("scene", "a second row for \"" + l.scene + "\"");
        if (!controllers.insert(l.controller).second) r.fail("controller", "a second row for \"" + l.controller + "\"");
        // 0 means no number, so rows may share it; other numbers must be unique, or numbered would
        // find only the first.
        if (l.number != 0 && !numbers.insert(l.number).second) r.fail("number", "a second card numbered " + std::to_string(l.number));
        if (l.number != 0 && l.card.empty()) r.fail("card", "a numbered level needs its card");
        table.levels_.push_back(std::move(l));
    }
    return table;
}

// The pointer goes into levels_, so a later add may reallocate the vector and leave it dangling.
const Level* LevelTable::of_controller(std::string_view controller) const {
    for (const Level& l : levels_)
        if (l.controller == controller) return &l;
    return nullptr;
}

const Level* LevelTable::numbered(int number) const {
    // Without this, 0 would match the first row that has no number.
    if (number == 0) return nullptr;
    for (const Level& l : levels_)
        if (l.number == number) return &l;
    return nullptr;
}

const Level* LevelTable::bonus() const {
    for (const Level& l : levels_)
        if (l.bonus) return &l;
    return nullptr;
}

LevelTable& level_table() {
    // One table per assets folder: the program has one; tests may run engines over others.
    static std::map<std::string, LevelTable> tables;
    const std::string file = eng::engine().config().assets_dir + "/levels.json";
    if (auto it = tables.find(file); it != tables.end()) return it->second;
    const auto text = eng::read_file(file);
    if (!text) throw std::runtime_error(file + ": cannot read the file");
    // parse runs before emplace, so a throw stores nothing and the next call reads the file again.
    // Map nodes do not move, so references already handed out stay valid as tables are added.
    return tables.emplace(file, LevelTable::parse(*text, file)).first->second;
}

}  // namespace game
