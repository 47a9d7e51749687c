/*
 * Finds a clip's largest absolute sample, widened to int so -32768 gives 32768.
 */
#include "engine/audio/clip.hpp"

#include <cstdlib>

namespace eng {

int Clip::peak() const {
    int best = 0;
    for (std::int16_t s : samples) {
        const int a = std::abs(static_cast<int>(s));
        if (a > best) best = a;
    }
    return best;
}

}  // namespace eng
