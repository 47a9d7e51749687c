#pragma once

namespace testing_support {

inline constexpr double kFrame = 1.0 / 60.0;  // the fixed frame the fixtures step by

}  // namespace testing_support
