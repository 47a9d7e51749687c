/*
 * Opens and closes a settings panel and keeps its labels in step with the stored choices. Open
 * only asks the gate; the panel appears when the gate's callback reaches show(). The component has
 * no flags of its own: what is open is read from the objects' active state, and the choices from
 * settings, so each toggle writes the setting first and then redraws both labels. A reset takes
 * two calls, AskReset and then ConfirmReset.
 */
#include "game/frontend/parents_corner.hpp"

#include "engine/audio/audio_system.hpp"
#include "engine/core/engine.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/registry.hpp"
#include "engine/core/world.hpp"
#include "engine/render/text.hpp"
#include "engine/services/parental_gate.hpp"
#include "engine/services/service_host.hpp"
#include "game/shell/back_key.hpp"
#include "game/shell/game_manager.hpp"

namespace game {
namespace {

// Any non-zero value counts as set, so a stored 2 goes to 0, and 0 goes to 1.
void flip(const char* key) { eng::settings().set(key, eng::settings().get(key) != 0 ? 0 : 1); }

// The settings store "off", so a non-zero value reads "Music: off". A missing object or Text is
// skipped.
void say(const eng::ObjectRef& label, const char* what, bool off) {
    if (auto* o = label.get())
        if (auto* text = o->try_get<eng::Text>()) text->text = std::string(what) + (off ? ": off" : ": on");
}

void set_shown(const eng::ObjectRef& ref, bool on) {
    if (eng::GameObject* o = ref.get()) o->set_active(on);
}

// An object whose own flag is on but whose parent is hidden counts as not shown.
bool shown(const eng::ObjectRef& ref) {
    const eng::GameObject* o = ref.get();
    return o && o->active_in_hierarchy();
}

}  // namespace

void ParentsCorner::reflect_class() {
    eng::registry()
        .add<ParentsCorner>("ParentsCorner")
        .field("panel", &ParentsCorner::panel)
        .field("confirm", &ParentsCorner::confirm)
        .field("musicLabel", &ParentsCorner::musicLabel)
        .field("soundsLabel", &ParentsCorner::soundsLabel)
        .field("resetDone", &ParentsCorner::resetDone)
        .method("Open", &ParentsCorner::Open)
        .method("Close", &ParentsCorner::Close)
        .method("ToggleMusic", &ParentsCorner::ToggleMusic)
        .method("ToggleSounds", &ParentsCorner::ToggleSounds)
        .method("AskReset", &ParentsCorner::AskReset)
        .method("ConfirmReset", &ParentsCorner::ConfirmReset)
        .method("CancelReset", &ParentsCorner::CancelReset);
}

void ParentsCorner::start() {
    on_back_key(*this, BackLayer::parents_corner, [this] { return on_back(); });
}

bool ParentsCorner::is_open() const { return shown(panel); }

void ParentsCorner::Open() {
    // The gate's callback may come after this scene is gone: it finds the corner by id.
    const eng::ComponentId me = id();
    eng::services().gate().open([me] {
        if (auto* corner = eng::world().get_as<ParentsCorner>(me)) corner->show();
    });
}

// Clears what an earlier visit may have left open, and reads the labels afresh.
void ParentsCorner::show() {
    if (eng::GameObject* p = panel.get()) p->set_active(true);
    if (eng::GameObject* c = confirm.get()) c->set_active(false);
    set_shown(resetDone, false);
    refresh_labels();
}

void ParentsCorner::Close() {
    if (eng::GameObject* c = confirm.get()) c->set_active(false);
    set_shown(resetDone, false);
    if (eng::GameObject* p = panel.get()) p->set_active(false);
}

void ParentsCorner::ToggleMusic() {
    flip(eng::AudioSystem::kMusicOffSetting);
    refresh_labels();
}

void ParentsCorner::ToggleSounds() {
    flip(eng::AudioSystem::kSoundsOffSetting);
    refresh_labels();
}

void ParentsCorner::AskReset() {
    // A tick from an earlier reset must not stand beside a new question.
    set_shown(resetDone, false);
    if (eng::GameObject* c = confirm.get()) c->set_active(true);
}

void ParentsCorner::ConfirmReset() {
    // Only the levels opened so far: the sound choices and the rating counters stay.
    eng::settings().set(prefs::kLock, 0);
    // Only closes the confirmation; the reset above has already been written.
    CancelReset();
    set_shown(resetDone, true);  // a grown-up sees that it is done
}

void ParentsCorner::CancelReset() {
    if (eng::GameObject* c = confirm.get()) c->set_active(false);
}

void ParentsCorner::refresh_labels() {
    say(musicLabel, "Music", eng::settings().get(eng::AudioSystem::kMusicOffSetting) != 0);
    say(soundsLabel, "Sounds", eng::settings().get(eng::AudioSystem::kSoundsOffSetting) != 0);
}

// Closes one layer per press, the confirmation before the corner under it. With neither shown it
// returns false and the press is not used here.
bool ParentsCorner::on_back() {
    if (shown(confirm)) {
        CancelReset();
        return true;
    }
    if (!is_open()) return false;
    Close();
    return true;
}

}  // namespace game
