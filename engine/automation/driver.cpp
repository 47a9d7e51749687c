#include "engine/automation/driver.hpp"

#include <cmath>
#include <nlohmann/json.hpp>

#include "engine/core/camera.hpp"
#include "engine/core/engine.hpp"
#include "engine/core/registry.hpp"
#include "engine/input/input.hpp"
#include "engine/scene/field_json.hpp"
#include "engine/scene/scene_manager.hpp"

namespace eng {

using nlohmann::json;

namespace {

// Commands may carry any bytes; an answer must stay one valid JSON line whatever they were.
std::string line_of(const json& j) { return j.dump(-1, ' ', false, json::error_handler_t::replace); }

std::string fail(const std::string& why) { return line_of(json{{"ok", false}, {"error", why}}); }

json vec3(Vec3 v) { return json::array({v.x, v.y, v.z}); }

bool parse_float(const std::string& s, float& out) {
    try {
        std::size_t used = 0;
        out = std::stof(s, &used);
        return used == s.size() && std::isfinite(out);
    } catch (...) {
        return false;
    }
}

bool parse_int(const std::string& s, long long& out) {
    try {
        std::size_t used = 0;
        out = std::stoll(s, &used);
        return used == s.size();
    } catch (...) {
        return false;
    }
}

GameObject* look_up(World& w, const std::string& name) {
    // A path walks children by name and sees hidden objects; a plain name is found as the game does.
    return name.find('/') != std::string::npos ? w.find_path(name) : w.try_find(name);
}

json describe(GameObject& o) {
    json j{{"ok", true},
           {"found", true},
           {"active", o.active_in_hierarchy()},
           {"tag", o.tag()},
           {"pos", vec3(o.transform().position())},
           {"local", vec3(o.transform().local_position())},
           {"rot", vec3(o.transform().local_euler())},
           {"scale", vec3(o.transform().local_scale())}};
    ObjectFacts facts;
    json components = json::array();
    json enabled = json::object();
    for (const auto& c : o.components()) {
        if (c->marked_for_destruction()) continue;
        const std::string type(c->type_name());
        components.push_back(type);
        enabled[type] = c->enabled();
        c->describe(facts);
    }
    if (facts.alpha) j["alpha"] = *facts.alpha;
    if (facts.order) j["order"] = *facts.order;
    if (facts.size) j["size"] = json::array({facts.size->first, facts.size->second});
    if (facts.playing) j["playing"] = *facts.playing;
    j["components"] = components;
    j["enabled"] = enabled;
    json children = json::array();
    for (GameObject* c : o.children()) children.push_back(c->name());
    j["children"] = children;
    return j;
}

}  // namespace

Driver::Driver(EngineCore& engine, Hooks hooks) : engine_(engine), hooks_(std::move(hooks)) {}

std::vector<std::string> Driver::split(const std::string& line, std::string& error) {
    std::vector<std::string> words;
    std::string word;
    bool quoted = false, in_word = false;
    for (char c : line) {
        if (c == '"') {
            quoted = !quoted;
            in_word = true;
        } else if (!quoted && (c == ' ' || c == '\t' || c == '\r')) {
            if (in_word) words.push_back(word);
            word.clear();
            in_word = false;
        } else {
            word += c;
            in_word = true;
        }
    }
    if (quoted) error = "unclosed double quote";
    if (in_word) words.push_back(word);
    return words;
}

std::string Driver::answer_step() {
    return json{{"ok", true},
                {"frame", engine_.time().frame},
                {"time", engine_.time().time},
                {"scene", engine_.subsystem<SceneManager>().current()}}
        .dump();
}

void Driver::queue_pointer(int type, float x, float y) {
    Camera* cam = Camera::main();
    Vec2 px{x, y};
    if (cam) px = cam->world_to_screen({x, y, 0});
    engine_.subsystem<Input>().queue(InputEvent{static_cast<InputEvent::Type>(type), px, -1});
}

std::string Driver::handle(const std::string& line) {
    std::string error;
    const std::vector<std::string> w = split(line, error);
    if (!error.empty()) return fail(error);
    if (w.empty()) return fail("empty command");
    const std::string& cmd = w[0];
    auto arity = [&](std::size_t lo, std::size_t hi) { return w.size() - 1 >= lo && w.size() - 1 <= hi; };
    World& world = engine_.world();

    try {
        if (cmd == "step") {
            if (!arity(0, 1)) return fail("usage: step [N]");
            long long n = 1;
            if (w.size() == 2 && (!parse_int(w[1], n) || n < 0 || n > 1000000)) return fail("step takes a frame count");
            for (long long i = 0; i < n && !quit_; ++i) {
                hooks_.run_frame();
                if (!engine_.fatal_error().empty()) return fail(engine_.fatal_error());
                if (engine_.screen().quit_requested) quit_ = true;
            }
            return answer_step();
        }
        if (cmd == "wait") {
            float s = 0;
            if (!arity(1, 1) || !parse_float(w[1], s) || s < 0 || s > 3600) return fail("usage: wait SECONDS");
            const double end = engine_.time().time + s - 1e-9;
            long long guard = 0;
            while (engine_.time().time < end && !quit_) {
                hooks_.run_frame();
                if (!engine_.fatal_error().empty()) return fail(engine_.fatal_error());
                if (engine_.screen().quit_requested) quit_ = true;
                // A paused game clock would never get there.
                if (++guard > static_cast<long long>(s * 600) + 600) return fail("game time is not advancing");
            }
            return answer_step();
        }
        if (cmd == "scene") {
            if (!arity(0, 0)) return fail("usage: scene");
            return json{{"ok", true}, {"scene", engine_.subsystem<SceneManager>().current()}, {"index", engine_.subsystem<SceneManager>().current_index()}}.dump();
        }
        if (cmd == "load") {
            if (!arity(1, 1)) return fail("usage: load NAME");
            if (!engine_.subsystem<SceneManager>().exists(w[1])) return fail("no scene named \"" + w[1] + "\"");
            engine_.subsystem<SceneManager>().load(w[1]);
            return json{{"ok", true}, {"scene", w[1]}}.dump();
        }
        if (cmd == "obj") {
            if (!arity(1, 1)) return fail("usage: obj NAME or obj A/B/C");
            GameObject* o = look_up(world, w[1]);
            if (!o) return json{{"ok", true}, {"found", false}}.dump();
            return line_of(describe(*o));
        }
        if (cmd == "tree") {
            if (!arity(0, 0)) return fail("usage: tree");
            json objects = json::array();
            world.for_each([&](GameObject& o) {
                if (o.marked_for_destruction()) return;
                objects.push_back({{"path", o.path()}, {"active", o.active_self()}, {"tag", o.tag()}});
            });
            return line_of(json{{"ok", true}, {"objects", objects}});
        }
        if (cmd == "field") {
            if (!arity(2, 2)) return fail("usage: field PATH COMPONENT.FIELD");
            GameObject* o = look_up(world, w[1]);
            if (!o) return fail("no object \"" + w[1] + "\"");
            const auto dot = w[2].find('.');
            if (dot == std::string::npos) return fail("name the field as COMPONENT.FIELD");
            const std::string type = w[2].substr(0, dot), name = w[2].substr(dot + 1);
            Component* c = o->try_get(type);
            if (!c) return fail("\"" + w[1] + "\" has no " + type);
            const FieldInfo* f = c->class_info()->find_field(name);
            if (!f) return fail(type + " has no field \"" + name + "\"");
            return line_of(json{{"ok", true}, {"value", read_field(f->address(*c), *f)}});
        }
        if (cmd == "static") {
            if (!arity(1, 1)) return fail("usage: static CLASS.FIELD");
            const auto dot = w[1].find('.');
            if (dot == std::string::npos) return fail("name it as CLASS.FIELD");
            const ClassInfo* info = registry().find(w[1].substr(0, dot));
            if (!info) return fail("no class \"" + w[1].substr(0, dot) + "\"");
            const FieldInfo* f = info->find_static(w[1].substr(dot + 1));
            if (!f) return fail(info->name + " has no class-wide field \"" + w[1].substr(dot + 1) + "\"");
            return json{{"ok", true}, {"value", read_field(f->static_address, *f)}}.dump();
        }
        if (cmd == "press" || cmd == "move") {
            float x = 0, y = 0;
            if (!arity(2, 2) || !parse_float(w[1], x) || !parse_float(w[2], y)) return fail("usage: " + cmd + " X Y");
            last_x_ = x;
            last_y_ = y;
            queue_pointer(static_cast<int>(cmd == "press" ? InputEvent::Type::PointerDown : InputEvent::Type::PointerMove), x, y);
            return json{{"ok", true}}.dump();
        }
        if (cmd == "release") {
            if (!arity(0, 0)) return fail("usage: release");
            queue_pointer(static_cast<int>(InputEvent::Type::PointerUp), last_x_, last_y_);
            return json{{"ok", true}}.dump();
        }
        if (cmd == "back") {
            if (!arity(0, 0)) return fail("usage: back");
            engine_.subsystem<Input>().queue(InputEvent{InputEvent::Type::BackKey, {}, -1});
            return json{{"ok", true}}.dump();
        }
        if (cmd == "pref") {
            if (!arity(1, 1)) return fail("usage: pref KEY");
            return json{{"ok", true}, {"key", w[1]}, {"value", engine_.settings().get(w[1])}}.dump();
        }
        if (cmd == "setpref") {
            long long v = 0;
            if (!arity(2, 2) || !parse_int(w[2], v) || v < INT32_MIN || v > INT32_MAX) return fail("usage: setpref KEY INTEGER");
            engine_.settings().set(w[1], static_cast<int>(v));
            return json{{"ok", true}, {"key", w[1]}, {"value", static_cast<int>(v)}}.dump();
        }
        if (cmd == "log") {
            if (!arity(0, 0)) return fail("usage: log");
            return line_of(json{{"ok", true}, {"lines", log().take_new()}});
        }
        if (cmd == "sounds") {
            if (!hooks_.sounds) return fail("not available yet");
            return json{{"ok", true}, {"playing", hooks_.sounds()}}.dump();
        }
        if (cmd == "ads") {
            if (!hooks_.ads) return fail("not available yet");
            json record = json::parse(hooks_.ads());
            record["ok"] = true;
            return record.dump();
        }
        if (cmd == "shot") {
            if (!arity(1, 1)) return fail("usage: shot FILE.png");
            if (!hooks_.shot) return fail("not available yet");
            std::string why;
            if (!hooks_.shot(w[1], why)) return fail(why);
            return json{{"ok", true}, {"file", w[1]}}.dump();
        }
        if (cmd == "quit") {
            quit_ = true;
            return json{{"ok", true}}.dump();
        }
        return fail("unknown command \"" + cmd + "\"");
    } catch (const std::exception& e) {
        return fail(e.what());
    }
}

}  // namespace eng
