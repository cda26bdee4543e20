/*
 * Checks Mesh through its public setters and getters: bounds, recalculated normals, sub-mesh
 * indices and the refusal of malformed data. MakeQuad and MakeCube build the geometry, setting
 * vertices before triangles because SetTriangles checks indices against the vertices already
 * there. The tests change only meshes of their own, so none depends on another's state.
 */
#include "platform/render/Mesh.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/base/Log.h"

namespace engine {
namespace {

// Unit quad in the XZ plane, wound clockwise seen from above.
Mesh MakeQuad() {
  Mesh mesh("quad");
  EXPECT_TRUE(mesh.SetVertices({{0, 0, 0}, {0, 0, 1}, {1, 0, 1}, {1, 0, 0}}));
  EXPECT_TRUE(mesh.SetTriangles({0, 1, 2, 0, 2, 3}));
  return mesh;
}

// Axis-aligned cube from (-1, 0, -2) to (1, 2, 2) with four vertices per face, so every
// face keeps its own normal; faces wound clockwise seen from outside.
Mesh MakeCube() {
  const Vector3 lo{-1, 0, -2};
  const Vector3 hi{1, 2, 2};
  std::vector<Vector3> vertices;
  std::vector<std::int32_t> indices;
  const auto face = [&](Vector3 a, Vector3 b, Vector3 c, Vector3 d) {
    // Taken before the four corners are added, so it is the index of a. For the fourth face it is
    // 12, giving the triangles 12, 13, 14 and 12, 14, 15.
    const auto base = static_cast<std::int32_t>(vertices.size());
    vertices.insert(vertices.end(), {a, b, c, d});
    indices.insert(indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
  };
  face({lo.x, hi.y, lo.z}, {lo.x, hi.y, hi.z}, {hi.x, hi.y, hi.z}, {hi.x, hi.y, lo.z});  // top
  face({lo.x, lo.y, lo.z}, {hi.x, lo.y, lo.z}, {hi.x, lo.y, hi.z}, {lo.x, lo.y, hi.z});  // bottom
  face({hi.x, lo.y, lo.z}, {hi.x, hi.y, lo.z}, {hi.x, hi.y, hi.z}, {hi.x, lo.y, hi.z});  // +x
  face({lo.x, lo.y, lo.z}, {lo.x, lo.y, hi.z}, {lo.x, hi.y, hi.z}, {lo.x, hi.y, lo.z});  // -x
  face({lo.x, lo.y, hi.z}, {hi.x, lo.y, hi.z}, {hi.x, hi.y, hi.z}, {lo.x, hi.y, hi.z});  // +z
  face({lo.x, lo.y, lo.z}, {lo.x, hi.y, lo.z}, {hi.x, hi.y, lo.z}, {hi.x, lo.y, lo.z});  // -z
  Mesh mesh("cube");
  EXPECT_TRUE(mesh.SetVertices(std::move(vertices)));
  EXPECT_TRUE(mesh.SetTriangles(std::move(indices)));
  return mesh;
}

TEST(MeshTest, QuadBoundsAndUpwardNormals) {
  Mesh quad = MakeQuad();
  EXPECT_EQ(quad.GetBounds(), Bounds({0.5f, 0, 0.5f}, {1, 0, 1}));
  quad.RecalculateNormals();
  // An empty list would let the loop below pass without checking a single normal, so the size is
  // asserted first.
  ASSERT_EQ(quad.Normals().size(), 4u);
  for (const Vector3& n : quad.Normals()) EXPECT_TRUE(Vector3::Approximately(n, Vector3::kUp)) << n;
}

TEST(MeshTest, CubeNormalsPointOutOfEachFace) {
  Mesh cube = MakeCube();
  EXPECT_EQ(cube.GetBounds(), Bounds({0, 1, 0}, {2, 2, 4}));
  cube.RecalculateNormals();
  // Same order as the face calls in MakeCube, since face f owns vertices f * 4 to f * 4 + 3; face
  // 2, the +x one, has 8 to 11.
  const Vector3 expected[] = {Vector3::kUp,   Vector3::kDown,    Vector3::kRight,
                              Vector3::kLeft, Vector3::kForward, Vector3::kBack};
  for (int f = 0; f < 6; ++f) {
    for (int v = 0; v < 4; ++v) {
      EXPECT_TRUE(Vector3::Approximately(cube.Normals()[static_cast<std::size_t>(f * 4 + v)], expected[f]))
          << "face " << f << " vertex " << v;
    }
  }
}

TEST(MeshTest, SharedVertexNormalIsAreaWeightedAndTinyFacesKeepTheirNormal) {
  // Two faces meet at vertex 0: a large one facing up and a small one facing +x.
  Mesh mesh;
  ASSERT_TRUE(mesh.SetVertices({{0, 0, 0}, {0, 0, 2}, {2, 0, 0}, {0, 0.1f, 0}, {0, 0, 0.1f}}));
  ASSERT_TRUE(mesh.SetTriangles({0, 1, 2, 0, 3, 4}));
  // The edge cross products are (0, 4, 0) for the large face and (0.01, 0, 0) for the small one,
  // so the sum normalises to about (0.0025, 1, 0). Without area weights x and y would both be
  // about 0.71 and the 0.99 check would fail.
  mesh.RecalculateNormals();
  const Vector3 n = mesh.Normals()[0];
  EXPECT_GT(n.y, 0.99f);
  EXPECT_GT(n.x, 0.0f);

  // Millimetre triangles still get unit normals.
  Mesh tiny;
  ASSERT_TRUE(tiny.SetVertices({{0, 0, 0}, {0, 0, 0.001f}, {0.001f, 0, 0}}));
  ASSERT_TRUE(tiny.SetTriangles({0, 1, 2}));
  // The cross product here is only about 0.000001 long, so a coarse cut-off for degenerate
  // triangles would leave this normal zero.
  tiny.RecalculateNormals();
  EXPECT_TRUE(Vector3::Approximately(tiny.Normals()[0], Vector3::kUp));
}

TEST(MeshTest, SubMeshesKeepTheirOwnIndices) {
  Mesh quad = MakeQuad();
  // The second sub-mesh must exist before it is given indices, as SetTriangles refuses a sub-mesh
  // outside the count.
  quad.SetSubMeshCount(2);
  ASSERT_TRUE(quad.SetTriangles({0, 1, 2}, 0));
  ASSERT_TRUE(quad.SetTriangles({0, 2, 3}, 1));
  EXPECT_EQ(quad.GetTriangles(1), (std::vector<std::int32_t>{0, 2, 3}));
  EXPECT_EQ(quad.Triangles(), (std::vector<std::int32_t>{0, 1, 2, 0, 2, 3}));
  EXPECT_TRUE(quad.GetTriangles(5).empty());
}

TEST(MeshTest, RefusesMalformedIndicesAndAttributes) {
  struct Case {
    const char* name;
    std::vector<std::int32_t> indices;
    int sub_mesh;
  };
  // Each case breaks one rule: 4 is the first index past the quad's vertices, while {0, 1} has
  // valid indices but a wrong count.
  const Case cases[] = {
      {"index past the vertices", {0, 1, 4}, 0},
      {"negative index", {0, -1, 2}, 0},
      {"not whole triangles", {0, 1}, 0},
      {"missing sub-mesh", {0, 1, 2}, 3},
  };
  for (const Case& c : cases) {
    Mesh quad = MakeQuad();
    LogCapture capture;
    EXPECT_FALSE(quad.SetTriangles(c.indices, c.sub_mesh)) << c.name;
    EXPECT_EQ(quad.Triangles(), (std::vector<std::int32_t>{0, 1, 2, 0, 2, 3})) << c.name;
    EXPECT_FALSE(capture.Lines().empty()) << c.name;
  }

  Mesh quad = MakeQuad();
  LogCapture capture;
  EXPECT_FALSE(quad.SetUv({{0, 0}, {1, 1}}));
  EXPECT_FALSE(quad.SetVertices({{0, 0, 0}}));  // the triangles still use four vertices
  EXPECT_EQ(quad.VertexCount(), 4);
  EXPECT_TRUE(quad.SetUv({}));
}

TEST(MeshTest, NewVertexCountResizesAttributesAndClearKeepsName) {
  Mesh mesh("m");
  ASSERT_TRUE(mesh.SetVertices({{0, 0, 0}, {1, 0, 0}}));
  ASSERT_TRUE(mesh.SetUv({{0, 0}, {1, 0}}));
  // The two UV entries grow to three, while the absent normals stay absent instead of being
  // filled.
  ASSERT_TRUE(mesh.SetVertices({{0, 0, 0}, {1, 0, 0}, {2, 0, 0}}));
  EXPECT_EQ(mesh.Uv().size(), 3u);
  EXPECT_TRUE(mesh.Normals().empty());

  mesh.SetDontSave(true);
  mesh.Clear();
  EXPECT_EQ(mesh.VertexCount(), 0);
  EXPECT_EQ(mesh.SubMeshCount(), 1);
  EXPECT_EQ(mesh.GetBounds(), Bounds());
  EXPECT_EQ(mesh.Name(), "m");
  EXPECT_TRUE(mesh.DontSave());
}

}  // namespace
}  // namespace engine
