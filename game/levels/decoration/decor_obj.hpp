#pragma once
#include <vector>

#include "engine/core/component.hpp"
#include "engine/core/object_ref.hpp"

namespace game {

// The decoration level's controller: shows the paint tray of the colour chosen while repairing,
// asks for the rate prompt, counts the decorations (stickers placed by DecorDrag and the present
// "Decor") and, at the sixth, brings in the end buttons: replay and home.
class DecorObj : public eng::Component {
public:
    static constexpr int kDecorations = 6;  // stickers and the present together

    std::vector<eng::ObjectRef> Drag;  // task objects for Adding, if a button ever calls it
    eng::ObjectRef Decor;              // shown when the present is tapped
    int c = -1;                        // index in Drag of the object last brought into play
    eng::ObjectRef obj1, MyCamera;     // declared; nothing uses them

    static inline bool next = false;     // the finale flag, set by the sixth decoration
    static inline int Drag_Count = 0;    // decorations made so far

    static void reflect_class();

    void start() override;
    void update() override;

    void DecorComp();
    void OnReplayBtn();
    void OnHomeBtn();
    void OnRateUs();  // does nothing; kept because a button of the scenes may call it by name
    void gohome();
    // Scene bindings may bring task objects in, as the repair level does: draggable at once.
    void Adding();
    void CompAnim();

    // One more decoration; the sixth ends the level and puts the sticker sheet away.
    static void count_decoration();
};

}  // namespace game
