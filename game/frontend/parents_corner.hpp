#pragma once
#include "engine/core/component.hpp"
#include "engine/core/object_ref.hpp"

namespace game {

// The parents' corner, reached from the privacy panel's Settings button behind the parental gate:
// music on or off, sounds on or off (kept in settings; every sound of every scene obeys), and
// starting the game's progress over after a confirmation, which a tick then confirms. The back key
// closes the confirmation,
// then the corner. The component sits on a shown object; `panel` is what opens and closes.
class ParentsCorner : public eng::Component {
public:
    eng::ObjectRef panel;
    eng::ObjectRef confirm;      // "start again?" over the corner
    eng::ObjectRef musicLabel;   // Text objects that say the current choice
    eng::ObjectRef soundsLabel;
    eng::ObjectRef resetDone;    // the tick that says the progress was reset, until the corner closes

    static void reflect_class();

    void start() override;

    void Open();  // through the gate
    void Close();
    void ToggleMusic();
    void ToggleSounds();
    void AskReset();
    void ConfirmReset();
    void CancelReset();

    [[nodiscard]] bool is_open() const;

private:
    void show();
    void refresh_labels();
    bool on_back();
};

}  // namespace game
