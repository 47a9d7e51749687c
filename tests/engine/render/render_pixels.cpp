#include "render_pixels.hpp"

#include <cmath>
#include <sstream>

namespace render_test {

std::string flat_svg(const std::string& fill, int w, int h, const std::string& extra_root) {
    std::ostringstream s;
    s << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" << w << "\" height=\"" << h << "\" " << extra_root
      << "><rect x=\"0\" y=\"0\" width=\"" << w << "\" height=\"" << h << "\" fill=\"" << fill << "\"/></svg>";
    return s.str();
}

std::string halves_svg() {
    return R"(<svg xmlns="http://www.w3.org/2000/svg" width="100" height="100">
      <rect x="0" y="0" width="50" height="100" fill="#ff0000"/>
      <rect x="50" y="0" width="50" height="100" fill="#0000ff"/></svg>)";
}

bool near(eng::Color a, eng::Color b, float t) {
    return std::abs(a.r - b.r) <= t && std::abs(a.g - b.g) <= t && std::abs(a.b - b.b) <= t;
}

std::string describe(eng::Color c) {
    std::ostringstream s;
    s.precision(2);
    s << "(" << c.r << ", " << c.g << ", " << c.b << ")";
    return s.str();
}

::testing::AssertionResult colour_at_format(const char*, const char*, const char*, eng::Color got, eng::Color want,
                                            const char* where) {
    if (near(got, want)) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "at world " << where << ": got " << describe(got) << ", want "
                                         << describe(want);
}

}  // namespace render_test
