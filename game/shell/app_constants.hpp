#pragma once
#include "engine/core/component.hpp"

namespace game {

// Setting names kept from the first design; the unlock state now lives in the one "Lock" setting.
// Nothing calls it: it stays registered because scenes may still carry it.
class AppConstants : public eng::Component {
public:
    static constexpr const char* IS_FIRST_TIME = "IS_FIRST_TIME";
    static constexpr const char* CHECK_LEVEL_1_LOCKED = "LEVEL_1_LOCKED";
    static constexpr const char* CHECK_LEVEL_2_LOCKED = "LEVEL_2_LOCKED";
    static constexpr const char* CHECK_LEVEL_3_LOCKED = "LEVEL_3_LOCKED";
    static constexpr const char* CHECK_LEVEL_4_LOCKED = "LEVEL_4_LOCKED";
    static void reflect_class();
};

// A clock holder that scenes may carry; it does nothing on its own. Nothing calls it: it stays
// registered because scenes may still carry it.
class TimeHandler : public eng::Component {
public:
    float f_Seconds = 50;
    float f_Munites = 0;
    float f_Miliseconds = 0;
    static void reflect_class();
};

}  // namespace game
