/*
 * Steps a scene with a ReverseNormals component and checks that the winding of each triangle is
 * turned once and that the mesh collider gets the turned mesh. A second scene has no collider and
 * expects the log to name it.
 */
#include <gtest/gtest.h>

#include "engine/base/log.hpp"
#include "engine/physics/mesh_collider.hpp"
#include "engine/render/mesh_renderer.hpp"
#include "support/engine_fixture.hpp"

namespace {

class ReverseNormalsTest : public testing_support::EngineTest {};

// Two triangles of a 2 x 1 strip, so the second triangle's indices show the stride of three.
const char* kStrip = R"({"objects": [{"name": "Dome", "components": [
  {"type": "MeshRenderer", "vertices": [[-1, 0, 0], [1, 0, 0], [1, 1, 0], [-1, 1, 0]],
   "uvs": [0, 0, 1, 0, 1, 1, 0, 1], "triangles": [0, 1, 2, 0, 2, 3]},
  {"type": "MeshCollider"}, {"type": "ReverseNormals"}]}]})";

TEST_F(ReverseNormalsTest, TurnsEveryFaceAndGivesTheColliderThatMesh) {
    load_json(kStrip);
    step();
    const eng::Mesh& mesh = obj("Dome").get<eng::MeshRenderer>().mesh();
    // The first two indices of each triple trade places: 0, 1, 2 becomes 1, 0, 2 and 0, 2, 3
    // becomes 2, 0, 3.
    EXPECT_EQ(mesh.triangles, (std::vector<int>{1, 0, 2, 2, 0, 3}));
    ASSERT_EQ(mesh.normals.size(), 4u);
    for (const eng::Vec3& n : mesh.normals) EXPECT_FLOAT_EQ(n.z, 1.0f);
    const eng::Mesh* collision = obj("Dome").get<eng::MeshCollider>().collision_mesh();
    ASSERT_NE(collision, nullptr);
    EXPECT_EQ(collision->triangles, mesh.triangles);
    // The odd count matters: a flip in every frame would make six in all and restore the loaded
    // order.
    step(5);  // once, at start: not flipped back every frame
    EXPECT_EQ(obj("Dome").get<eng::MeshRenderer>().mesh().triangles, (std::vector<int>{1, 0, 2, 2, 0, 3}));
}

TEST_F(ReverseNormalsTest, WithoutAMeshColliderItSaysSoAndTheFrameGoesOn) {
    load_json(R"({"objects": [{"name": "Dome", "components": [{"type": "MeshRenderer"}, {"type": "ReverseNormals"}]}]})");
    step(3);
    EXPECT_TRUE(eng::log().contains("MeshCollider"));
}

}  // namespace
