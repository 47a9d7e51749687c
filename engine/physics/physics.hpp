#pragma once
#include "engine/core/subsystem.hpp"

namespace eng {

// Colliders, camera rays and trigger contacts.
class Physics : public Subsystem {
public:
    void step();  // finds overlapping pairs and sends contact begin, stay and end
};

}  // namespace eng
