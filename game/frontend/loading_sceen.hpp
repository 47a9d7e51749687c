#pragma once
#include "engine/core/component.hpp"
#include "engine/core/object_ref.hpp"

namespace game {

// The loading screen: a bar that fills in 2.5 s while "LogoL" rocks, then the scene of build
// index 1. It measures nothing; it only runs for its fixed time.
class loadingSceen : public eng::Component {
public:
    eng::ObjectRef fill;     // the bar's fill, a clipped sprite
    eng::ObjectRef menObj;   // the menu's objects, hidden while loading
    eng::ObjectRef exitBox;  // the quit dialog's box, hidden so the back key opens nothing
    bool isOk = false;       // the bar is running
    float f = 0;             // progress, 0 to 1

    static constexpr float kFillPerSecond = 0.4f;
    static constexpr int kNextScene = 1;

    static void reflect_class();

    void start() override;
    void update() override;

private:
    double filled_ = 0;  // the running sum behind f
};

}  // namespace game
