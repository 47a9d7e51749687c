/*
 * Turns one text command into one line of JSON. A line is split into words, matched against a
 * static table and checked by its row's parser; only then does the row's handler run, so handlers
 * index their words and numbers without testing the counts again. Pointer and back commands just
 * queue input, while step and wait are the two that run frames. Handlers share the quit flag,
 * which ends those frame loops early, and the last pointer position, which release reuses.
 * Exceptions end in handle(), where they become failed answers.
 */
#include "engine/automation/driver.hpp"

#include <cmath>
#include <cstdint>
#include <nlohmann/json.hpp>

#include "engine/base/log.hpp"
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
std::string ok() { return json{{"ok", true}}.dump(); }

json vec3(Vec3 v) { return json::array({v.x, v.y, v.z}); }

// True only when the whole word is one finite number. stof stops at the first character it cannot
// use, so "1.5x" is caught by comparing the used length with the word's. It also accepts "nan" and
// "inf", which isfinite turns away; an empty word or an overflow throws and ends as false.
bool parse_float(const std::string& s, float& out) {
    try {
        std::size_t used = 0;
        out = std::stof(s, &used);
        return used == s.size() && std::isfinite(out);
    } catch (const std::exception&) {
        return false;
    }
}

// The same whole-word rule for integers: "3.5" reads as 3 with one of three characters used, so it
// is refused rather than cut short.
bool parse_int(const std::string& s, long long& out) {
    try {
        std::size_t used = 0;
        out = std::stoll(s, &used);
        return used == s.size();
    } catch (const std::exception&) {
        return false;
    }
}

// The argument parsers of the table's rows. Each gets the words after the command's name.
using Words = std::vector<std::string>;
using Args = Driver::Args;

bool no_args(const Words& w, Args&) { return w.empty(); }

// A name with spaces must be quoted, or split() makes several words of it and the count fails
// here.
bool one_word(const Words& w, Args& out) {
    if (w.size() != 1) return false;
    out.words = w;
    return true;
}

// A bare "step" keeps the starting value and runs one frame; "step 0" runs none and just reports
// the current state.
bool optional_frames(const Words& w, Args& out) {
    long long n = 1;
    if (w.size() > 1 || (w.size() == 1 && (!parse_int(w[0], n) || n < 0 || n > 1'000'000))) return false;
    out.numbers = {static_cast<double>(n)};
    return true;
}

// Both ends are allowed, so 0 and 3600 pass. The upper bound also limits the frame guard that
// wait() works out from this number.
bool seconds(const Words& w, Args& out) {
    float s = 0;
    if (w.size() != 1 || !parse_float(w[0], s) || s < 0 || s > 3600) return false;
    out.numbers = {s};
    return true;
}

// Any finite pair passes, negative ones too, since these are world coordinates whenever there is a
// main camera.
bool point(const Words& w, Args& out) {
    float x = 0, y = 0;
    if (w.size() != 2 || !parse_float(w[0], x) || !parse_float(w[1], y)) return false;
    out.numbers = {x, y};
    return true;
}

// "A.B" as the words A and B.
bool split_member(const std::string& text, Args& out) {
    // Cuts at the first dot: "A.B.C" gives "A" and "B.C". An empty half is not refused here; it
    // goes on to the handler's lookup.
    const auto dot = text.find('.');
    if (dot == std::string::npos) return false;
    out.words.push_back(text.substr(0, dot));
    out.words.push_back(text.substr(dot + 1));
    return true;
}

bool member(const Words& w, Args& out) { return w.size() == 1 && split_member(w[0], out); }

bool path_and_member(const Words& w, Args& out) {
    if (w.size() != 2) return false;
    // The path has to be in place before split_member appends, because field() reads the words by
    // position: path, component, field.
    out.words = {w[0]};
    return split_member(w[1], out);
}

bool key_and_int32(const Words& w, Args& out) {
    long long v = 0;
    // Parsed as 64 bits first, so a value such as 3000000000 is seen to be out of range instead of
    // wrapping. What passes fits a double exactly, and setpref() can cast it back to int without
    // loss.
    if (w.size() != 2 || !parse_int(w[1], v) || v < INT32_MIN || v > INT32_MAX) return false;
    out.words = {w[0]};
    out.numbers = {static_cast<double>(v)};
    return true;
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
    // One record is handed to each live component in turn, and each may fill in what it knows.
    // Facts left unset are omitted from the answer, so a script has to allow for a missing "alpha"
    // or "size".
    ObjectFacts facts;
    json components = json::array();
    json enabled = json::object();
    for (const auto& c : o.components()) {
        // A component waiting to be destroyed is still in the list, but is reported as already
        // gone.
        if (c->marked_for_destruction()) continue;
        const std::string type(c->type_name());
        components.push_back(type);
        // Keyed by type name: two components of one type appear twice in "components" but share
        // one entry here, which holds the state of the later one.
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

// The table is static, so the span, the row pointers from find() and the name kept in Parsed stay
// valid after the call. Each row pairs a parser with a handler, and the two must agree on how many
// words and numbers there are and in what order.
std::span<const Driver::Command> Driver::commands() {
    // Adding a command is adding a row.
    static const Command table[] = {
        {"step", "step [N]", optional_frames, &Driver::step},
        {"wait", "wait SECONDS", seconds, &Driver::wait},
        {"scene", "scene", no_args, &Driver::scene},
        {"load", "load NAME", one_word, &Driver::load},
        {"obj", "obj NAME or obj A/B/C", one_word, &Driver::obj},
        {"tree", "tree", no_args, &Driver::tree},
        {"field", "field PATH COMPONENT.FIELD", path_and_member, &Driver::field},
        {"static", "static CLASS.FIELD", member, &Driver::static_field},
        {"press", "press X Y", point, &Driver::press},
        {"move", "move X Y", point, &Driver::move},
        {"release", "release", no_args, &Driver::release},
        {"back", "back", no_args, &Driver::back},
        {"pref", "pref KEY", one_word, &Driver::pref},
        {"setpref", "setpref KEY INTEGER", key_and_int32, &Driver::setpref},
        {"log", "log", no_args, &Driver::log_lines},
        {"sounds", "sounds", no_args, &Driver::sounds},
        {"ads", "ads", no_args, &Driver::ads},
        {"shot", "shot FILE.png", one_word, &Driver::shot},
        {"quit", "quit", no_args, &Driver::quit},
    };
    return table;
}

// An exact, case-sensitive match; null when no row has the name.
const Driver::Command* Driver::find(std::string_view name) {
    for (const Command& c : commands())
        if (c.name == name) return &c;
    return nullptr;
}

std::vector<std::string_view> Driver::command_names() {
    std::vector<std::string_view> names;
    for (const Command& c : commands()) names.push_back(c.name);
    return names;
}

// Quotes switch quoting on and off anywhere in a word, so a"b c"d becomes the single word ab cd.
// No escape exists for a quote itself. `error` is written only on failure, so the caller passes it
// in empty.
std::vector<std::string> Driver::split(std::string_view line, std::string& error) {
    std::vector<std::string> words;
    std::string word;
    bool quoted = false, in_word = false;
    for (char c : line) {
        if (c == '"') {
            quoted = !quoted;
            // Marks a word as begun even if nothing is between the quotes, so "" yields an empty
            // word instead of vanishing.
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
    // The words are still returned alongside the error; parse() looks at the error first and drops
    // them.
    if (quoted) error = "unclosed double quote";
    if (in_word) words.push_back(word);
    return words;
}

std::variant<Driver::Parsed, std::string> Driver::parse(std::string_view line) {
    std::string error;
    std::vector<std::string> words = split(line, error);
    if (!error.empty()) return error;
    if (words.empty()) return std::string("empty command");
    const Command* command = find(words[0]);
    if (!command) return "unknown command \"" + words[0] + "\"";
    // Parsers count arguments only, so the command's own name has to go first.
    words.erase(words.begin());
    // The name is taken from the table, not from `words`, whose strings die with this call.
    Parsed parsed{command->name, {}};
    if (!command->parse(words, parsed.args)) return "usage: " + std::string(command->usage);
    return parsed;
}

Driver::Driver(EngineCore& engine, Hooks hooks) : engine_(engine), hooks_(std::move(hooks)) {}

std::string Driver::handle(const std::string& line) {
    try {
        auto parsed = parse(line);
        if (auto* error = std::get_if<std::string>(&parsed)) return fail(*error);
        const Parsed& p = std::get<Parsed>(parsed);
        // find() cannot return null here, since p.command was copied from a table row by parse().
        return (this->*find(p.command)->run)(p.args);
    } catch (const std::exception& e) {
        return fail(e.what());
    } catch (...) {
        return fail("unknown error");
    }
}

// The engine's own quit request is copied into quit_ so that step() and wait() stop after this
// frame. A fatal error is reported through the result, and both callers answer with its text.
bool Driver::run_frame() {
    hooks_.run_frame();
    if (engine_.screen().quit_requested) quit_ = true;
    return engine_.fatal_error().empty();
}

std::string Driver::answer_step() {
    // The object as json would write it (keys sorted), put together by hand: a script answers
    // every step and wait, and a json object of four keys cost more than the frames it ran.
    std::string out = "{\"frame\":" + std::to_string(engine_.time().frame) + ",\"ok\":true,\"scene\":";
    // The scene name goes through json for its quotes and escapes; the surrounding text is fixed
    // and needs none.
    out += json(engine_.subsystem<SceneManager>().current()).dump();
    out += ",\"time\":";
    out += json(engine_.time().time).dump();
    out += '}';
    return out;
}

// Converts a world point to screen pixels with the main camera as it stands now, not as it will be
// when the event is read next frame. Without a camera the numbers are taken as pixels already.
void Driver::queue_pointer(int type, float x, float y) {
    Camera* cam = Camera::main();
    Vec2 px{x, y};
    if (cam) px = cam->world_to_screen({x, y, 0});
    engine_.subsystem<Input>().queue(InputEvent{static_cast<InputEvent::Type>(type), px, -1});
}

// A quit during the run ends it early and the answer is still ok, so "frame" may show fewer frames
// than were asked for.
std::string Driver::step(const Args& a) {
    const auto frames = static_cast<long long>(a.numbers[0]);
    for (long long i = 0; i < frames && !quit_; ++i)
        if (!run_frame()) return fail(engine_.fatal_error());
    return answer_step();
}

std::string Driver::wait(const Args& a) {
    // The tiny slack at the end absorbs rounding: ten additions of 0.1 in double give
    // 0.9999999999999999, which would otherwise cost a wait of 1 an extra frame. With 0 seconds
    // the end is already past and no frame runs.
    const double s = a.numbers[0];
    // Real seconds, as a player waits: the game clock stands still under a full-screen ad.
    const double end = engine_.time().real_time + s - 1e-9;
    long long guard = 0;
    while (engine_.time().real_time < end && !quit_) {
        if (!run_frame()) return fail(engine_.fatal_error());
        // Stops a wait whose clock stands still. The limit is 600 frames per second asked for plus
        // 600: "wait 2" allows 1800 frames and fails on the 1801st.
        if (++guard > static_cast<long long>(s * 600) + 600) return fail("time is not advancing");
    }
    return answer_step();
}

std::string Driver::scene(const Args&) {
    const SceneManager& scenes = engine_.subsystem<SceneManager>();
    return json{{"ok", true}, {"scene", scenes.current()}, {"index", scenes.current_index()}}.dump();
}

std::string Driver::load(const Args& a) {
    const std::string& name = a.words[0];
    SceneManager& scenes = engine_.subsystem<SceneManager>();
    // Checked whole before the answer: a load answered ok must not end the game a frame later.
    if (const std::string problem = scenes.why_not_loadable(name); !problem.empty()) return fail(problem);
    scenes.load(name);
    // Echoes the name asked for, not the scene manager's current one.
    return json{{"ok", true}, {"scene", name}}.dump();
}

std::string Driver::obj(const Args& a) {
    GameObject* o = look_up(engine_.world(), a.words[0]);
    // A missing object is a normal answer with "ok" true, so a script can check for absence
    // without the line counting as failed. field() treats the same case as an error.
    if (!o) return json{{"ok", true}, {"found", false}}.dump();
    return line_of(describe(*o));
}

std::string Driver::tree(const Args&) {
    json objects = json::array();
    engine_.world().for_each([&](GameObject& o) {
        if (o.marked_for_destruction()) return;
        // "active" is the object's own switch here, while obj reports whether it is active
        // together with its parents.
        objects.push_back({{"path", o.path()}, {"active", o.active_self()}, {"tag", o.tag()}});
    });
    return line_of(json{{"ok", true}, {"objects", objects}});
}

// Walks from object to component to field, with a separate error for each step so the answer tells
// which name was wrong. The value is read straight from the live component's memory, in the form
// its FieldInfo describes.
std::string Driver::field(const Args& a) {
    const std::string &path = a.words[0], &type = a.words[1], &name = a.words[2];
    GameObject* o = look_up(engine_.world(), path);
    if (!o) return fail("no object \"" + path + "\"");
    Component* c = o->try_get(type);
    if (!c) return fail("\"" + path + "\" has no " + type);
    const FieldInfo* f = c->class_info()->find_field(name);
    if (!f) return fail(type + " has no field \"" + name + "\"");
    return line_of(json{{"ok", true}, {"value", read_field(f->address(*c), *f)}});
}

// Needs no object: the value sits at one address for the whole class.
std::string Driver::static_field(const Args& a) {
    const std::string &type = a.words[0], &name = a.words[1];
    const ClassInfo* info = registry().find(type);
    if (!info) return fail("no class \"" + type + "\"");
    const FieldInfo* f = info->find_static(name);
    if (!f) return fail(info->name + " has no class-wide field \"" + name + "\"");
    return line_of(json{{"ok", true}, {"value", read_field(f->static_address, *f)}});
}

std::string Driver::press(const Args& a) {
    // Remembered in world coordinates, because release takes no position of its own.
    last_x_ = static_cast<float>(a.numbers[0]);
    last_y_ = static_cast<float>(a.numbers[1]);
    queue_pointer(static_cast<int>(InputEvent::Type::PointerDown), last_x_, last_y_);
    return ok();
}

std::string Driver::move(const Args& a) {
    last_x_ = static_cast<float>(a.numbers[0]);
    last_y_ = static_cast<float>(a.numbers[1]);
    queue_pointer(static_cast<int>(InputEvent::Type::PointerMove), last_x_, last_y_);
    return ok();
}

std::string Driver::release(const Args&) {
    // Lets go at the last pressed or moved point, converted again with the present camera. Before
    // any press or move that point is 0, 0.
    queue_pointer(static_cast<int>(InputEvent::Type::PointerUp), last_x_, last_y_);
    return ok();
}

std::string Driver::back(const Args&) {
    engine_.subsystem<Input>().queue(InputEvent{InputEvent::Type::BackKey, {}, -1});
    return ok();
}

std::string Driver::pref(const Args& a) {
    return line_of(json{{"ok", true}, {"key", a.words[0]}, {"value", engine_.settings().get(a.words[0])}});
}

std::string Driver::setpref(const Args& a) {
    const int value = static_cast<int>(a.numbers[0]);
    if (!engine_.settings().set(a.words[0], value)) return fail("the setting could not be stored; see log");
    return line_of(json{{"ok", true}, {"key", a.words[0]}, {"value", value}});
}

std::string Driver::log_lines(const Args&) { return line_of(json{{"ok", true}, {"lines", log().take_new()}}); }

std::string Driver::sounds(const Args&) {
    if (!hooks_.sounds) return fail("not available yet");
    json answer{{"ok", true}, {"playing", hooks_.sounds()}};
    // "heard" is left out when its hook is not set, so its absence differs from an empty list.
    if (hooks_.heard) answer["heard"] = hooks_.heard();
    return answer.dump();
}

std::string Driver::ads(const Args&) {
    if (!hooks_.ads) return fail("not available yet");
    // The hook must return a JSON object; malformed text throws, and handle() turns that into a
    // failed answer.
    json record = json::parse(hooks_.ads());
    record["ok"] = true;
    return record.dump();
}

std::string Driver::shot(const Args& a) {
    if (!hooks_.shot) return fail("not available yet");
    std::string why;
    if (!hooks_.shot(a.words[0], why)) return fail(why);
    return line_of(json{{"ok", true}, {"file", a.words[0]}});
}

// Only sets the flag. The answer is still returned, and the owner ends the run once it sees
// quit_requested().
std::string Driver::quit(const Args&) {
    quit_ = true;
    return ok();
}

}  // namespace eng
