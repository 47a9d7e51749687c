#pragma once
#include "engine/core/component.hpp"

namespace eng {
struct Mesh;
}

namespace game {

// Turns its object's mesh inside out when it starts (normals negated, every triangle wound the
// other way) and gives the mesh collider that mesh, so rays meet a background seen from behind.
class ReverseNormals : public eng::Component {
public:
    void start() override;
    static void reflect_class();

    // The flip itself: normals negated; indices 0 and 1 of each triangle swapped.
    static void reverse(eng::Mesh& mesh);
};

}  // namespace game
