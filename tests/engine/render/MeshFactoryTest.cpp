/*
 * Checks generated meshes as plain geometry, with no window or renderer. One parameterized test
 * puts each listed shape through the same rules for indices, normals, texture coordinates, size
 * and winding, and two smaller tests cover sphere normals and the sub-mesh range. A new shape
 * joins by adding a ShapeCase with the bounding box it should have.
 */
#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <string>

#include "engine/render/MeshFactory.h"

using engine::Mesh;
using engine::MeshFactory;
using engine::Vec3;

namespace {

// The mesh is made by a function so that building it happens inside the running test, not while
// the cases are registered. The name becomes part of the test's name, so it must be unique and
// hold only letters, digits or underscores.
struct ShapeCase {
    std::string name;
    std::function<Mesh()> make;
    Vec3 extents;  // expected full size of the bounding box
};

class MeshFactoryShapes : public ::testing::TestWithParam<ShapeCase> {};

TEST_P(MeshFactoryShapes, AreClosedOverTheirVerticesWoundOutwardAndSizedAsAsked) {
    const Mesh mesh = GetParam().make();
    ASSERT_FALSE(mesh.vertices.empty());
    ASSERT_FALSE(mesh.indices.empty());
    // These are assertions that stop the test, because the winding loop reads three indices at a
    // time and uses them to address vertices.
    ASSERT_EQ(mesh.indices.size() % 3, 0u);
    for (std::uint32_t i : mesh.indices)
        ASSERT_LT(i, mesh.vertices.size());

    // The bounds start inside out, so the first vertex sets both.
    Vec3 lo{std::numeric_limits<float>::max()};
    Vec3 hi{-std::numeric_limits<float>::max()};
    for (const Mesh::Vertex& v : mesh.vertices) {
        EXPECT_NEAR(glm::length(v.normal), 1.0f, 1e-4f);
        EXPECT_GE(v.uv.x, 0.0f);
        EXPECT_LE(v.uv.x, 1.0f);
        EXPECT_GE(v.uv.y, 0.0f);
        EXPECT_LE(v.uv.y, 1.0f);
        lo = glm::min(lo, v.position);
        hi = glm::max(hi, v.position);
    }
    const Vec3 size = hi - lo;
    EXPECT_NEAR(size.x, GetParam().extents.x, 1e-3f);
    EXPECT_NEAR(size.y, GetParam().extents.y, 1e-3f);
    EXPECT_NEAR(size.z, GetParam().extents.z, 1e-3f);

    // Every triangle faces the way its vertex normals say: culling and lighting rely on it.
    int wrong = 0;
    for (std::size_t t = 0; t < mesh.indices.size(); t += 3) {
        const auto& a = mesh.vertices[mesh.indices[t]];
        const auto& b = mesh.vertices[mesh.indices[t + 1]];
        const auto& c = mesh.vertices[mesh.indices[t + 2]];
        // The cross product gives the side from which the corners run counter-clockwise. For
        // (0,0,0), (0,0,1), (1,0,0) it is (0,1,0), and with upward vertex normals the dot product
        // is 3. A triangle without area gives 0 and counts as wrong too.
        const Vec3 face = glm::cross(b.position - a.position, c.position - a.position);
        if (glm::dot(face, a.normal + b.normal + c.normal) <= 0.0f)
            ++wrong;
    }
    EXPECT_EQ(wrong, 0);
}

INSTANTIATE_TEST_SUITE_P(
    All, MeshFactoryShapes,
    ::testing::Values(
        ShapeCase{"Box",
                  [] {
                      return MeshFactory::Box({2.0f, 1.0f, 3.0f});
                  },
                  {2.0f, 1.0f, 3.0f}},
        ShapeCase{"Sphere", [] { return MeshFactory::Sphere(1.5f); }, {1.5f, 1.5f, 1.5f}},
        ShapeCase{"Capsule", [] { return MeshFactory::Capsule(1.0f, 2.0f); }, {1.0f, 2.0f, 1.0f}},
        ShapeCase{
            "CapsuleShorterThanWide", [] { return MeshFactory::Capsule(1.0f, 0.2f); }, {1.0f, 1.0f, 1.0f}},
        ShapeCase{"Cylinder", [] { return MeshFactory::Cylinder(0.5f, 3.0f); }, {0.5f, 3.0f, 0.5f}},
        ShapeCase{"Plane", [] { return MeshFactory::Plane(4.0f, 2.0f); }, {4.0f, 0.0f, 2.0f}},
        ShapeCase{"Disc", [] { return MeshFactory::Disc(2.0f); }, {2.0f, 0.0f, 2.0f}},
        ShapeCase{"RoundedBox",
                  [] {
                      return MeshFactory::RoundedBox({2.0f, 1.0f, 1.0f}, 0.25f);
                  },
                  {2.0f, 1.0f, 1.0f}},
        ShapeCase{"RoundedBoxRadiusTooBig",
                  [] { return MeshFactory::RoundedBox(Vec3{1.0f}, 5.0f); },
                  {1.0f, 1.0f, 1.0f}},
        ShapeCase{"BadSizesClampToTiny",
                  [] {
                      // A negative, a zero and a NaN side each have to end up as 1e-3.
                      return MeshFactory::Box({-1.0f, 0.0f, std::numeric_limits<float>::quiet_NaN()});
                  },
                  {1e-3f, 1e-3f, 1e-3f}}),
    [](const ::testing::TestParamInfo<ShapeCase>& param) { return param.param.name; });

TEST(MeshFactory, SphereNormalsPointAwayFromTheCentre) {
    // The argument is the diameter, so positions have length 1 and the dot product is the cosine
    // between normal and position; above 0.99 means within about 8 degrees.
    const Mesh mesh = MeshFactory::Sphere(2.0f, 12, 8);
    for (const Mesh::Vertex& v : mesh.vertices)
        EXPECT_GT(glm::dot(v.normal, v.position), 0.99f);
}

TEST(MeshFactory, OneSubMeshCoversEveryIndex) {
    const Mesh mesh = MeshFactory::Box();
    ASSERT_EQ(mesh.subMeshCount(), 1);
    EXPECT_EQ(mesh.GetSubMesh(0).indexCount, mesh.indices.size());
    // Six faces of two triangles each.
    EXPECT_EQ(mesh.triangleCount(), 12);
}

}  // namespace
