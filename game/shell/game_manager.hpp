#pragma once

namespace game {

// The game state that outlives every scene (but not the run): one instance, made on first use.
class GameManager {
public:
    static GameManager& Instance();

    int ColorTray = 0;               // paint colour chosen in the repair level, from 0
    bool b_ExitDialogEnable = false;  // mirrors whether the quit dialog is open
    double lastTapSound = -1e9;       // real time a tap answer last sounded (they keep apart)
    unsigned long long tapClaimedFrame = ~0ull;  // the frame whose press a tap answer took itself

    // Forgets the run's state (for tests that stand for a restart of the app). The instance
    // stays where it is, so the driver's `static GameManager.ColorTray` keeps reading it.
    static void reset_for_new_run();

    // Makes the fields readable by class name (the driver's `static`), as a level's counters are.
    static void reflect_class();

private:
    GameManager() = default;
};

// The two persistent settings the game keeps.
namespace prefs {
inline constexpr const char* kLock = "Lock";              // 0: lawn only, 1: cleaning too, 2: repair too
inline constexpr const char* kConsentSet = "ConsentSet";  // 1: personalised ads allowed
}  // namespace prefs

}  // namespace game
