#include <gtest/gtest.h>

#include "engine/render/material.hpp"
#include "engine/render/mesh_renderer.hpp"
#include "support/engine_fixture.hpp"

using testing_support::EngineTest;

namespace {

class TextureScrollerTest : public EngineTest {};

TEST_F(TextureScrollerTest, TheSharedMaterialDriftsWithGameTimeAndWraps) {
    load_json(R"({"objects": [
      {"name": "Far", "components": [{"type": "MeshRenderer", "material": "demo_clouds", "size": [4, 1]},
                                     {"type": "TextureScroller", "speed": [0.4, -0.25]}]},
      {"name": "Near", "components": [{"type": "MeshRenderer", "material": "demo_clouds", "size": [4, 1]}]}
    ]})");
    step();  // starts; the first update moves it by one frame
    run_for(2.0 - testing_support::kFrame);
    const eng::Vec2 far = obj("Far").get<eng::MeshRenderer>().shared_material().texture_offset();
    EXPECT_NEAR(far.x, 0.8, 1e-3);   // 0.4 per second for 2 s
    EXPECT_NEAR(far.y, 0.5, 1e-3);   // -0.5 wrapped into 0..1
    const eng::Vec2 near = obj("Near").get<eng::MeshRenderer>().shared_material().texture_offset();
    EXPECT_EQ(near, far);  // one material, so both renderers scroll together
}

}  // namespace
