/*
 * Plays the game with random input from one seeded generator and stops at the first sign of a
 * crash. run() shares the events out over the scenes, act() rolls a gesture, and the gesture
 * queues input through pointer() and lets the game answer through frames_of(). Two gates end a
 * run: spend() refuses events beyond the target, and frame() turns exceptions, fatal errors and
 * new error lines into a finding. Both work on report_, so a gesture can be cut short midway.
 * Adding or reordering a random draw changes what a given seed plays.
 */
#include "engine/app/monkey.hpp"

#include <algorithm>
#include <exception>
#include <filesystem>

#include "engine/app/engine.hpp"
#include "engine/core/camera.hpp"
#include "engine/input/input.hpp"
#include "engine/physics/collider.hpp"
#include "engine/physics/collider_2d.hpp"
#include "engine/scene/scene_manager.hpp"

namespace eng {
namespace {

// A fixed step, not measured time: a seed then plays alike on a slow and a fast machine.
constexpr double kFrame = 1.0 / 60.0;

}  // namespace

std::string MonkeyReport::summary(std::uint32_t seed) const {
    std::string s = "monkey: " + std::to_string(events) + " events, " + std::to_string(scenes.size()) + " scenes, " +
                    std::to_string(frames) + " frames; error lines:";
    // One index reads both the counts and kErrorKindNames, so the two must keep the same order.
    for (std::size_t k = 0; k < errors.size(); ++k)
        s += std::string(" ") + kErrorKindNames[k] + " " + std::to_string(errors[k]);
    s += "; seed " + std::to_string(seed) + ": ";
    if (finding.empty()) return s + "nothing crash-worthy";
    return s + "FOUND at event " + std::to_string(finding_event) + ": " + finding;
}

// The order matters: run() hands out its slots from the front, so a short run may not get past the
// build list's scenes.
std::vector<std::string> monkey_scenes(Engine& engine) {
    std::vector<std::string> out;
    for (const std::string& name : engine.scenes().build_list())
        if (engine.scenes().exists(name)) out.push_back(name);
    std::vector<std::string> others;
    std::error_code ec;
    // With the error code, a folder that cannot be opened gives an empty walk instead of an
    // exception, and the build list's scenes stand alone.
    for (const auto& entry : std::filesystem::directory_iterator(engine.config().assets_dir + "/scenes", ec)) {
        const auto path = entry.path();
        const std::string name = path.stem().string();
        if (path.extension() != ".json" || name == "scenes") continue;
        // Scenes of the build list are in already; a second entry would give them a double share
        // of the run.
        if (std::find(out.begin(), out.end(), name) != out.end()) continue;
        // A trial scene whose components this build leaves out is not one of its scenes.
        if (engine.scenes().why_not_loadable(name).empty()) others.push_back(name);
    }
    std::sort(others.begin(), others.end());  // directory order differs between machines
    out.insert(out.end(), others.begin(), others.end());
    return out;
}

Monkey::Monkey(Engine& engine, std::vector<std::string> scenes, std::uint32_t seed)
    : engine_(engine), scenes_(std::move(scenes)), random_(seed) {}

// n must be above 0, here and in pick(), as it divides; callers that pick from a list first check
// that it is not empty.
int Monkey::below(int n) { return static_cast<int>(random_() % static_cast<std::uint32_t>(n)); }
std::size_t Monkey::pick(std::size_t n) { return static_cast<std::size_t>(random_() % n); }

// report_ is not cleared here, so a second call would go on counting from where the first ended.
MonkeyReport Monkey::run(long long events) {
    target_ = events;
    // Each scene gets a fair share of a short run; a long run goes round them again and again.
    const auto rounds = std::max<long long>(1, 2 * static_cast<long long>(scenes_.size()));
    // With 10 scenes, 60000 events make 20 slots of 3000, so each scene comes up twice; 1000
    // events give 50, raised to 150, and just the first 7 scenes get a slot.
    events_per_scene_ = std::clamp<long long>(events / rounds, 150, 4000);
    next_scene_at_ = 0;
    seen_errors_ = {};
    // Errors logged before the run are the baseline, not findings.
    for (std::size_t k = 0; k < seen_errors_.size(); ++k) seen_errors_[k] = log().errors(static_cast<ErrorKind>(k));
    while (report_.events < target_ && report_.finding.empty()) {
        if (report_.events >= next_scene_at_ && !scenes_.empty()) {
            load_scene(scenes_[next_scene_++ % scenes_.size()]);
            next_scene_at_ += events_per_scene_;  // fixed slots, so a long gesture never pushes a scene out
            // Loading costs an event and may bring a finding, so both loop conditions are looked
            // at again before a gesture.
            continue;
        }
        act();
    }
    return report_;
}

void Monkey::act() {
    // Out of 100 rolls: 34 tap, 20 drag, 8 hold, 10 two fingers, 5 back key, 3 focus loss, 19 idle
    // and 1 an extra scene load outside the slots. The limits are cumulative, so moving one also
    // changes the share of the next gesture.
    const int roll = below(100);
    if (roll < 34) tap();
    else if (roll < 54) drag();
    else if (roll < 62) hold();
    else if (roll < 72) two_fingers();
    else if (roll < 77) back_key();
    else if (roll < 80) focus_loss();
    else if (roll < 99) idle();
    else if (!scenes_.empty()) load_scene(scenes_[pick(scenes_.size())]);
    else idle();
}

void Monkey::tap() {
    const Vec2 at = somewhere();
    const bool finger = chance(50);
    // A finger gets id 0, the mouse -1; press and release carry the same one.
    const std::int64_t id = finger ? 0 : -1;
    pointer(finger ? InputEvent::Type::TouchBegan : InputEvent::Type::PointerDown, at, id);
    frames_of(below(3));  // a press and a release in one frame too
    pointer(finger ? InputEvent::Type::TouchEnded : InputEvent::Type::PointerUp, at, id);
    frames_of(1 + below(3));
}

void Monkey::drag() {
    Vec2 at = somewhere();
    const Vec2 to = chance(50) ? somewhere() : near(at, 300);
    pointer(InputEvent::Type::PointerDown, at);
    frames_of(1);
    const int steps = 3 + below(40);
    for (int i = 1; i <= steps && report_.events < target_; ++i) {
        const float t = static_cast<float>(i) / static_cast<float>(steps);
        // Each step sets out from where the pointer is now, not from the start, so it hurries
        // ahead: without the jitter, 100 pixels in 4 steps pass 25, 62.5, 90.6 and 100. The last
        // step has t = 1 and lands within 6 pixels of the target on each axis.
        at = near({at.x + (to.x - at.x) * t, at.y + (to.y - at.y) * t}, 6);
        pointer(InputEvent::Type::PointerMove, at);
        frames_of(1 + below(2));
    }
    pointer(InputEvent::Type::PointerUp, at);
    frames_of(1);
}

void Monkey::hold() {
    const Vec2 at = somewhere();
    pointer(InputEvent::Type::PointerDown, at);
    // 20 to 149 frames: a third of a second to about two and a half.
    frames_of(20 + below(130));
    pointer(InputEvent::Type::PointerUp, at);
    frames_of(1);
}

void Monkey::two_fingers() {
    Vec2 a = somewhere(), b = somewhere();
    // Ids 1 and 2 tell the fingers apart through the whole gesture.
    pointer(InputEvent::Type::TouchBegan, a, 1);
    if (chance(50)) frames_of(1);
    pointer(InputEvent::Type::TouchBegan, b, 2);
    // No steps at all is possible: two fingers down and up again in place.
    const int steps = below(20);
    for (int i = 0; i < steps && report_.events < target_; ++i) {
        a = near(a, 20);
        b = near(b, 20);
        pointer(InputEvent::Type::TouchMoved, a, 1);
        pointer(InputEvent::Type::TouchMoved, b, 2);
        frames_of(1);
    }
    // Either finger may lift first; the system may also cancel both.
    const auto end = chance(15) ? InputEvent::Type::TouchCanceled : InputEvent::Type::TouchEnded;
    const bool a_first = chance(50);
    // Each finger ends at its own last place and with its own id, whichever goes first.
    pointer(end, a_first ? a : b, a_first ? 1 : 2);
    frames_of(below(3));
    pointer(end, a_first ? b : a, a_first ? 2 : 1);
    frames_of(1);
}

void Monkey::back_key() {
    if (!spend()) return;
    engine_.input().queue(InputEvent{InputEvent::Type::BackKey, {}, -1});
    frames_of(1 + below(5));
}

void Monkey::focus_loss() {
    // As in a window: no frames while in the background; a touch may arrive as it comes back.
    if (!spend()) return;
    engine_.set_paused(true);
    // The two chances are independent: about one time in five a press gets no release here, and as
    // often a release comes with no press before it.
    if (chance(30)) pointer(InputEvent::Type::PointerDown, somewhere());
    engine_.set_paused(false);
    frames_of(1 + below(10));
    if (chance(30)) pointer(InputEvent::Type::PointerUp, somewhere());
}

void Monkey::idle() {
    // Waiting counts as an event as well; one buys 1 to 90 frames, at most 1.5 s of game time.
    if (!spend()) return;
    frames_of(1 + below(90));
}

void Monkey::load_scene(const std::string& name) {
    if (!spend()) return;
    engine_.scenes().load(name);
    // Errors are looked for in frame() alone, so one frame follows at once and a failure it shows
    // is laid to this event.
    frames_of(1);
}

void Monkey::pointer(InputEvent::Type type, Vec2 at, std::int64_t finger) {
    // Once the events are used up the input is dropped silently, so gestures need no check of
    // their own; a run may end on a press without its release.
    if (spend()) engine_.input().queue(InputEvent{type, at, finger});
}

bool Monkey::spend() {
    if (report_.events >= target_) return false;
    // Counted before the event is queued, so a finding's number is that of the event last played,
    // from 1 on.
    ++report_.events;
    return true;
}

void Monkey::frames_of(int n) {
    if (report_.events >= target_) return;  // the run is over: the last event needs no more frames
    for (int i = 0; i < n; ++i)
        if (!frame()) return;
}

bool Monkey::frame() {
    if (!report_.finding.empty()) return false;
    try {
        engine_.frame(kFrame);
    } catch (const std::exception& e) {
        find(std::string("an exception escaped the frame: ") + e.what());
        return false;
    } catch (...) {
        find("an exception of unknown type escaped the frame");
        return false;
    }
    // Only a frame that came to its end counts; a stuck one leaves progress_ standing still, which
    // is what the watchdog times. Relaxed order is enough, as the number travels alone.
    ++report_.frames;
    progress_.store(report_.frames, std::memory_order_relaxed);
    report_.scenes.insert(engine_.scenes().current());
    // Looked at before the error lines, so the finding names the fatal error rather than a line
    // logged along with it.
    if (!engine_.fatal_error().empty()) {
        find("the game cannot go on: " + engine_.fatal_error());
        return false;
    }
    // A "yes" on the exit dialog: the child would start the game again.
    if (engine_.screen().quit_requested) {
        engine_.screen().quit_requested = false;
        // Asked for directly, not through load_scene(), so this restart costs no event.
        engine_.scenes().load(engine_.scenes().boot_scene());
    }
    engine_.screen().opened_urls.clear();
    check_errors();
    return report_.finding.empty();
}

void Monkey::check_errors() {
    for (std::size_t k = 0; k < seen_errors_.size(); ++k) {
        // The difference from the last look is what is new: 5 now against 2 seen adds 3.
        const long long now = log().errors(static_cast<ErrorKind>(k));
        report_.errors[k] += now - seen_errors_[k];
        const bool fresh = now > seen_errors_[k];
        seen_errors_[k] = now;
        // A missing object is added to the totals but is no finding. The loop goes on after a
        // finding, so the other kinds are still counted.
        if (!fresh || static_cast<ErrorKind>(k) == ErrorKind::Missing) continue;
        const auto& lines = log().lines();
        // Searched from the newest line back. It finds the latest error of whatever kind, and "?"
        // stands in when the log holds none.
        const auto last =
            std::find_if(lines.rbegin(), lines.rend(), [](const std::string& l) { return l.rfind("error: ", 0) == 0; });
        find(std::string("an error line (") + kErrorKindNames[k] + "): " + (last == lines.rend() ? "?" : *last));
    }
}

void Monkey::find(std::string what) {
    // The first finding stays: with several bad kinds in one frame, the lowest ErrorKind is
    // reported.
    if (!report_.finding.empty()) return;
    report_.finding = std::move(what) + " (in scene \"" + engine_.scenes().current() + "\")";
    report_.finding_event = report_.events;
}

Vec2 Monkey::somewhere() {
    const Viewport& vp = engine_.screen().viewport;
    Camera* camera = Camera::main();
    if (camera && chance(65)) {
        std::vector<Vec3> targets;
        engine_.world().for_each([&](GameObject& o) {
            const bool touchable = o.try_get<Collider>() || o.try_get<Collider2D>();
            if (touchable && o.active_in_hierarchy() && !o.marked_for_destruction())
                targets.push_back(o.transform().position());
        });
        // A target may lie off the picture; near() then pulls the touch back to within 20 pixels
        // of its edge. Without a target, the touch falls through to a point anywhere on the
        // picture.
        if (!targets.empty()) return near(camera->world_to_screen(targets[pick(targets.size())]), 25);
    }
    auto share = [&] { return static_cast<float>(below(10000)) / 10000.0f; };
    // A draw of 2500 in a picture 800 wide that starts at 100 gives 100 + 0.25 * 800 = 300.
    const float x = vp.x + share() * vp.width;
    return {x, vp.y + share() * vp.height};
}

Vec2 Monkey::near(Vec2 p, float spread) {
    auto jitter = [&] { return (static_cast<float>(below(2001)) / 1000.0f - 1.0f) * spread; };
    // Now and then a little off the screen, as a finger sliding off the edge.
    const Viewport& vp = engine_.screen().viewport;
    // The jitter runs evenly from -spread to +spread: with a spread of 25, a draw of 0 gives -25,
    // 1000 gives 0 and 2000 gives 25.
    const float x = std::clamp(p.x + jitter(), vp.x - 20, vp.x + vp.width + 20);
    return {x, std::clamp(p.y + jitter(), vp.y - 20, vp.y + vp.height + 20)};
}

}  // namespace eng
