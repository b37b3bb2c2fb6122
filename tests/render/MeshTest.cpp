/*
 * Checks the geometry of the ready-made shapes, the winding kept by the builder and the handling
 * of bad input. The shape test builds a mesh from each case and walks its indices three at a time,
 * comparing the direction given by the corner order with the stored normals and with the way out
 * from the centre. The other tests make their own meshes and capture the log where an error or
 * warning is expected.
 */
#include "engine/render/Mesh.h"
#include "engine/core/Log.h"
#include "engine/render/MeshBuilder.h"

#include <functional>
#include <glm/geometric.hpp>
#include <gtest/gtest.h>
#include <string>

using namespace Engine;

namespace {

const glm::vec4 kColor{0.2f, 0.5f, 0.3f, 1.0f};

struct ShapeCase {
    std::string name;
    // Held as a function so that the mesh is built inside the running test, not while the cases
    // are being registered.
    std::function<std::shared_ptr<Mesh>()> make;
    size_t triangles;
    Bounds bounds;
};

class ShapeTest : public ::testing::TestWithParam<ShapeCase> {};

TEST_P(ShapeTest, FacesAreFlatOutwardAndWoundClockwiseFromTheFront) {
    const auto mesh = GetParam().make();
    const MeshData& data = mesh->data();
    ASSERT_EQ(mesh->triangleCount(), GetParam().triangles);
    const glm::vec3 center = mesh->bounds().center();
    for (size_t t = 0; t < data.indices.size(); t += 3) {
        const glm::vec3 a = data.positions[data.indices[t]];
        const glm::vec3 b = data.positions[data.indices[t + 1]];
        const glm::vec3 c = data.positions[data.indices[t + 2]];
        // The corner order alone fixes this direction. A triangle with no area would give NaN
        // here, and the comparison below would then fail.
        const glm::vec3 winding = glm::normalize(glm::cross(b - a, c - a));
        for (size_t corner = 0; corner < 3; ++corner) {
            const uint32_t vertex = data.indices[t + corner];
            // The three corners must carry the normal of their own triangle, so faces that meet at
            // an angle cannot share vertices.
            ASSERT_LT(glm::length(data.normals[vertex] - winding), 1e-4f) << "triangle " << t / 3;
            EXPECT_EQ(data.colors[vertex], kColor);
        }
        // This works because the shapes are convex: each face then looks away from a point inside,
        // here the centre of the bounds.
        EXPECT_GT(glm::dot(winding, (a + b + c) / 3.0f - center), 0.0f)
            << "triangle " << t / 3 << " faces inwards";
    }
    const Bounds& bounds = mesh->bounds();
    for (int axis = 0; axis < 3; ++axis) {
        EXPECT_NEAR(bounds.min[axis], GetParam().bounds.min[axis], 1e-5f);
        EXPECT_NEAR(bounds.max[axis], GetParam().bounds.max[axis], 1e-5f);
    }
}

// The widest x is the middle of a flat side, not a corner, so it is the radius times the cosine of
// 30 degrees: 0.433.
const float kHexHalfWidth = 0.5f * 0.8660254f; // radius 0.5, corners on +z and -z

// A cap with n corners takes n - 2 triangles and an upright side takes two. The box has 6 * 2 =
// 12, the hex prism 6 * 2 + 2 * 4 = 20, the cylinder 8 * 2 + 2 * 6 = 28, and the cone 8 + 6 = 14.
INSTANTIATE_TEST_SUITE_P(
    Shapes, ShapeTest,
    ::testing::Values(ShapeCase{"Box",
                                [] {
                                    return Mesh::CreateBox({2.0f, 1.0f, 4.0f}, kColor);
                                },
                                12,
                                {{-1.0f, -0.5f, -2.0f}, {1.0f, 0.5f, 2.0f}}},
                      ShapeCase{"HexPrism",
                                [] { return Mesh::CreateHexPrism(0.5f, 0.3f, kColor); },
                                20,
                                {{-kHexHalfWidth, 0.0f, -0.5f}, {kHexHalfWidth, 0.3f, 0.5f}}},
                      ShapeCase{"Cylinder",
                                [] { return Mesh::CreateCylinder(1.0f, 2.0f, 8, kColor); },
                                28,
                                {{-1.0f, 0.0f, -1.0f}, {1.0f, 2.0f, 1.0f}}},
                      ShapeCase{"Cone",
                                [] { return Mesh::CreateCone(1.0f, 2.0f, 8, kColor); },
                                14,
                                {{-1.0f, 0.0f, -1.0f}, {1.0f, 2.0f, 1.0f}}}),
    [](const auto& info) { return info.param.name; });

TEST(MeshTest, BuilderPolygonKeepsTheGivenWinding) {
    MeshBuilder builder;
    // Clockwise seen from -z (a viewer looking along +z): faces that viewer.
    builder.AddQuad({0.0f, 0.0f, 0.0f}, {0.0f, 1.0f, 0.0f}, {1.0f, 1.0f, 0.0f}, {1.0f, 0.0f, 0.0f}, kColor);
    ASSERT_EQ(builder.data().indices.size(), 6u);
    // With the first three corners, the cross product of (0, 1, 0) and (1, 1, 0) is (0, 0, -1),
    // which points at the viewer.
    for (const glm::vec3& normal : builder.data().normals)
        EXPECT_EQ(normal, glm::vec3(0.0f, 0.0f, -1.0f));
}

TEST(MeshTest, BadDataIsRefusedAndTheMeshKept) {
    auto mesh = Mesh::CreateBox(glm::vec3(1.0f), kColor);
    const uint32_t version = mesh->version();
    // Each copy breaks one rule: a colour for each vertex, indices within the vertex count, and
    // whole triangles, as 35 indices do not divide by three.
    MeshData mismatched = mesh->data();
    mismatched.colors.pop_back();
    MeshData outOfRange = mesh->data();
    outOfRange.indices.back() = 1000;
    MeshData partialTriangle = mesh->data();
    partialTriangle.indices.pop_back();
    for (MeshData* bad : {&mismatched, &outOfRange, &partialTriangle}) {
        // Made anew for each bad mesh, so the count of one error belongs to that call alone.
        ScopedLogCapture log;
        EXPECT_FALSE(mesh->SetData(*bad));
        EXPECT_EQ(log.Count(LogLevel::Error), 1);
    }
    // The version must not move either, since refused data is no change to the mesh.
    EXPECT_EQ(mesh->version(), version);
    EXPECT_EQ(mesh->triangleCount(), 12u);
}

TEST(MeshTest, TooFewSegmentsAreRaisedToThree) {
    // The capture has to exist before the cone is made, because the warning comes from that call.
    ScopedLogCapture log;
    EXPECT_EQ(Mesh::CreateCone(1.0f, 1.0f, 1, kColor)->triangleCount(), 4u); // base + three sides
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "segments"));
}

} // namespace
