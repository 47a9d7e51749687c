// The scenes' wiring, checked over the build list: every name a scene calls a method by, and every
// object the game's code finds by a literal name. A wrong name would otherwise show only when a
// child presses the button, as an error line and a button that does nothing.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/engine.hpp"
#include "engine/core/registry.hpp"
#include "engine/scene/scene_manager.hpp"
#include "support/scene_fixture.hpp"

namespace {

namespace fs = std::filesystem;

// The fields that name a method, and the field that names the object it is called on (empty
// target: the component's own object).
struct HandlerField {
    const char* type;
    const char* method_field;
    const char* target_field;
    bool needs_target;  // a button with no target calls nothing, so a name there is a mistake
};
constexpr HandlerField kHandlerFields[] = {
    {"TouchButton", "TouchUp", "targetObject", true},
    {"TouchButton", "TouchDown", "targetObject", true},
    {"SpriteAnimation", "onCompleteMethod", "onCompleteTarget", false},
    {"CallOnStart", "method", "target", false},
};

template <typename T>
const T* field_of(eng::Component& c, const char* name) {
    const eng::FieldInfo* f = c.class_info()->find_field(name);
    return f ? static_cast<const T*>(f->address(c)) : nullptr;
}

bool has_method(const eng::GameObject& obj, const std::string& method) {
    for (const auto& c : obj.components())
        if (c->class_info() && c->class_info()->find_method(method)) return true;
    return false;
}

// One line for every by-name call in the world that would find no method; `checked` counts the calls.
std::vector<std::string> unwired_handlers(const eng::World& world, int* checked = nullptr) {
    std::vector<std::string> faults;
    world.for_each([&](eng::GameObject& obj) {
        for (const auto& c : obj.components()) {
            if (!c->class_info()) continue;
            for (const HandlerField& h : kHandlerFields) {
                if (!c->class_info()->is_a(h.type)) continue;
                const std::string* method = field_of<std::string>(*c, h.method_field);
                const eng::ObjectRef* target = field_of<eng::ObjectRef>(*c, h.target_field);
                if (!method || method->empty() || !target) continue;
                if (checked) ++*checked;
                const std::string where = obj.path() + ": " + h.type + "." + h.method_field + " \"" + *method + "\"";
                const eng::GameObject* receiver = target->id.valid() ? target->get() : (h.needs_target ? nullptr : &obj);
                if (!receiver)
                    faults.push_back(where + " has no object to call it on");
                else if (!has_method(*receiver, *method))
                    faults.push_back(where + ": no component of \"" + receiver->path() + "\" has that method");
            }
        }
    });
    return faults;
}

std::string joined(const std::vector<std::string>& lines) {
    std::string out;
    for (const auto& l : lines) out += "  " + l + "\n";
    return out;
}

class SceneWiringTest : public testing_support::SceneTest {};

TEST_F(SceneWiringTest, EveryByNameCallInEveryBuiltSceneFindsItsMethod) {
    engine().scenes().read_build_list();
    const std::vector<std::string> scenes = engine().scenes().build_list();
    ASSERT_FALSE(scenes.empty());
    int checked = 0;
    for (const std::string& scene : scenes) {
        load_scene(scene);
        EXPECT_EQ(joined(unwired_handlers(world(), &checked)), "") << "in scene " << scene;
    }
    EXPECT_GT(checked, 40) << "the scenes' buttons are no longer read";
}

TEST_F(SceneWiringTest, AWrongHandlerNameIsFound) {
    load_scene("1Mainmenu");
    ASSERT_EQ(unwired_handlers(world()), std::vector<std::string>{});
    eng::GameObject& play = eng::find("Play");
    eng::Component* button = nullptr;
    for (const auto& c : play.components())
        if (c->class_info() && c->class_info()->is_a("TouchButton")) button = c.get();
    ASSERT_NE(button, nullptr);
    const eng::FieldInfo* up = button->class_info()->find_field("TouchUp");
    *static_cast<std::string*>(up->address(*button)) = "OnPlayBtnn";

    const std::vector<std::string> faults = unwired_handlers(world());
    ASSERT_EQ(faults.size(), 1u) << joined(faults);
    EXPECT_NE(faults[0].find(": TouchButton.TouchUp \"OnPlayBtnn\""), std::string::npos) << faults[0];
}

// --- Names the game's code finds by a literal -------------------------------------------------

std::string read_text(const fs::path& file) {
    std::ifstream in(file);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

struct SceneNames {
    std::set<std::string> types;  // component types the scene holds
    std::set<std::string> paths;  // every object, as "A/B/C" and by its own name
};

void collect(const nlohmann::json& objects, const std::string& parent, SceneNames& out) {
    for (const auto& o : objects) {
        const std::string name = o.value("name", "");
        const std::string path = parent.empty() ? name : parent + "/" + name;
        out.paths.insert(name);
        out.paths.insert(path);
        for (const auto& c : o.value("components", nlohmann::json::array())) out.types.insert(c.value("type", ""));
        if (o.contains("children")) collect(o["children"], path, out);
    }
}

std::map<std::string, SceneNames> read_scenes(const fs::path& folder) {
    std::map<std::string, SceneNames> scenes;
    for (const auto& entry : fs::directory_iterator(folder)) {
        if (entry.path().extension() != ".json" || entry.path().stem() == "scenes") continue;
        const nlohmann::json j = nlohmann::json::parse(read_text(entry.path()));
        collect(j.value("objects", nlohmann::json::array()), "", scenes[entry.path().stem().string()]);
    }
    return scenes;
}

// The component classes a source file's code belongs to: those it defines members of, or, for a
// file of helpers, those of its folder.
std::set<std::string> classes_defined_in(const std::string& text, const std::set<std::string>& known) {
    std::set<std::string> out;
    static const std::regex member(R"(\b([A-Za-z_]\w*)::[A-Za-z_~]\w*\s*\()");
    for (auto it = std::sregex_iterator(text.begin(), text.end(), member); it != std::sregex_iterator(); ++it)
        if (known.count((*it)[1])) out.insert((*it)[1]);
    return out;
}

struct SourceFile {
    fs::path path;  // relative to the source tree
    std::string text;
};

// One line for every literal name the code looks up that no scene its code runs in holds.
std::vector<std::string> missing_literal_names(const std::vector<SourceFile>& files,
                                               const std::map<std::string, SceneNames>& scenes) {
    std::set<std::string> known_types;
    for (const auto& [_, s] : scenes) known_types.insert(s.types.begin(), s.types.end());

    static const std::regex lookup(R"((?:^|[^.>\w])(?:eng::)?(?:try_)?find\(\s*\"([^\"]+)\")");
    std::map<fs::path, std::set<std::string>> folder_classes;
    struct Use { fs::path file; std::string name; std::set<std::string> classes; };
    std::vector<Use> uses;
    for (const SourceFile& f : files) {
        const std::set<std::string> classes = classes_defined_in(f.text, known_types);
        folder_classes[f.path.parent_path()].insert(classes.begin(), classes.end());
        for (auto it = std::sregex_iterator(f.text.begin(), f.text.end(), lookup); it != std::sregex_iterator(); ++it)
            uses.push_back({f.path, (*it)[1], classes});
    }

    std::vector<std::string> faults;
    for (const Use& use : uses) {
        const std::set<std::string>& classes = use.classes.empty() ? folder_classes[use.file.parent_path()] : use.classes;
        bool runs_somewhere = false, found = false;
        for (const auto& [scene, names] : scenes) {
            bool runs_here = false;
            for (const auto& cls : classes) runs_here = runs_here || names.types.count(cls);
            if (!runs_here) continue;
            runs_somewhere = true;
            found = found || names.paths.count(use.name);
        }
        const std::string where = use.file.string() + ": \"" + use.name + "\"";
        if (!runs_somewhere)
            faults.push_back(where + ": no scene runs this file's code");
        else if (!found)
            faults.push_back(where + ": in no scene this code runs in");
    }
    return faults;
}

std::vector<SourceFile> game_sources() {
    const fs::path source = PLAYGROUND_SOURCE_DIR;
    std::vector<SourceFile> files;
    for (const auto& entry : fs::recursive_directory_iterator(source / "game"))
        if (entry.path().extension() == ".cpp" || entry.path().extension() == ".hpp")
            files.push_back({fs::relative(entry.path(), source), read_text(entry.path())});
    return files;
}

const fs::path kScenesFolder = fs::path(PLAYGROUND_ASSETS_DIR) / "scenes";

TEST(GameCodeNamesTest, EveryLiteralNameTheGameFindsIsInASceneItsCodeRunsIn) {
    const auto scenes = read_scenes(kScenesFolder);
    ASSERT_GT(scenes.size(), 5u);
    const std::vector<SourceFile> files = game_sources();
    std::size_t lookups = 0;
    for (const auto& f : files)
        for (std::size_t at = f.text.find("find(\""); at != std::string::npos; at = f.text.find("find(\"", at + 1)) ++lookups;
    ASSERT_GT(lookups, 20u) << "the game no longer finds objects by literal names this way";
    EXPECT_EQ(joined(missing_literal_names(files, scenes)), "");
}

TEST(GameCodeNamesTest, ANameNoSceneOfTheCodeHoldsIsFound) {
    const auto scenes = read_scenes(kScenesFolder);
    // Names of the repair level, looked for from the lawn's controller; a string's own find is no look-up.
    const std::vector<SourceFile> files = {
        {"game/levels/lawn/planted.cpp",
         "void GroundObj::Planted() { eng::find(\"Trolly\"); eng::try_find(\"Pump_Of_Nowhere\"); name.find(\"Brush\"); }"},
        {"game/levels/lawn/helpers.cpp", "void helper() { eng::find(\"Mowers/CuttingMachine2\"); eng::find(\"PHammer\"); }"},
    };
    const std::vector<std::string> faults = missing_literal_names(files, scenes);
    EXPECT_EQ(faults, (std::vector<std::string>{
                          "game/levels/lawn/planted.cpp: \"Trolly\": in no scene this code runs in",
                          "game/levels/lawn/planted.cpp: \"Pump_Of_Nowhere\": in no scene this code runs in",
                          "game/levels/lawn/helpers.cpp: \"PHammer\": in no scene this code runs in",
                      }));
}

}  // namespace
