#pragma once
#include <functional>

namespace eng {
class Component;
}

namespace game {

// The game's own answers to the back key, in the order an Android user expects them: what lies
// on top closes first, and only it reacts. The engine's overlays (the parental gate, the rate
// prompt, a full-screen ad) come before all of these.
enum class BackLayer {
    scene,           // the scene itself: a level's Home, the level select's way to the menu
    exit_dialog,     // the menu's quit dialog: opened by the key, closed again by it ("No")
    privacy_panel,   // the menu's privacy panel
    parents_corner,  // the parents' corner and its question, over the privacy panel
};

// `handler` says whether it acted (and so took the key). It is asked only while `owner` is shown
// and enabled, and goes with it.
void on_back_key(const eng::Component& owner, BackLayer layer, std::function<bool()> handler);

// In a level or the level select, the back key does what the scene's Home does: the owner's
// object gets `gohome`, by name, as the Home button sends it.
void back_key_goes_home(const eng::Component& owner);

}  // namespace game
