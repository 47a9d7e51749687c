#pragma once
#include <vector>

#include "engine/base/ids.hpp"
#include "engine/base/math.hpp"

namespace eng {

class PointerState;

// Follows one press from the pointer going down to it going up. The press goes to the nearest 3D
// collider under the pointer; every component of that object then gets the press, a drag in every
// later frame the pointer stays down (on the collider or off it) and the release, each for as long
// as it exists, is enabled and its object is shown. The collider only decides who gets the press.
class PointerDispatch {
public:
    void dispatch(const PointerState& pointer);
    void forget() {
        receivers_.clear();
        object_ = {};
    }
    void forget_object(ObjectId id) {
        if (object_ == id) forget();
    }
    [[nodiscard]] ObjectId pressed_object() const { return object_; }

private:
    void press(Vec2 screen);
    void release();
    void drag();

    ObjectId object_{};
    std::vector<ComponentId> receivers_;
    std::vector<ComponentId> releasing_;  // reused
};

}  // namespace eng
