#pragma once
#include <string_view>
#include <vector>

#include "engine/core/component.hpp"

namespace game {

// A 2D trigger that eats whatever touches it; a crack it eats sets off that crack's particles.
class CollisionScript : public eng::Component {
public:
    void on_trigger_enter_2d(eng::Collider2D& other) override;
    static void reflect_class();

    // The particle systems that a crack of this name sets off, in order; empty for any other name.
    [[nodiscard]] static const std::vector<std::string_view>& particles_for(std::string_view crack);
};

}  // namespace game
