// GPU copies of meshes: one upload per mesh, freed when the mesh is gone or
// unused for a while.
#include <gtest/gtest.h>

#include "backend/sdl/GpuMeshCache.hpp"
#include "backend_sdl/SdlTestSupport.hpp"

namespace skyramp::testing {
namespace {

using MeshCacheTest = SdlWindowTest;

MeshPtr Triangle() {
  Mesh m;
  m.vertices = {{{0, 0, 0}}, {{1, 0, 0}}, {{0, 1, 0}}};
  m.indices = {0, 1, 2};
  return Finish(std::move(m));
}

TEST_F(MeshCacheTest, UploadsOnceAndDropsGoneOrIdleMeshes) {
  GpuMeshCache cache;
  MeshPtr a = Triangle();
  MeshPtr b = Triangle();
  ASSERT_NE(cache.Get(a, 1), nullptr);
  ASSERT_NE(cache.Get(a, 2), nullptr);
  ASSERT_NE(cache.Get(b, 2), nullptr);
  EXPECT_EQ(cache.uploads(), 2u) << "a mesh drawn twice is uploaded once";

  a.reset();  // its scene went away
  cache.Sweep(3);
  EXPECT_EQ(cache.size(), 1u);

  cache.Sweep(2 + GpuMeshCache::kKeepFrames + 1);
  EXPECT_EQ(cache.size(), 0u) << "b was not drawn for too long";
  ASSERT_NE(cache.Get(b, 500), nullptr);
  EXPECT_EQ(cache.uploads(), 3u) << "drawn again, uploaded again";

  EXPECT_EQ(cache.Get(nullptr, 500), nullptr);
  EXPECT_EQ(cache.Get(std::make_shared<const Mesh>(), 500), nullptr) << "an empty mesh has nothing to draw";
}

TEST_F(MeshCacheTest, MeshWithoutIdOrWithBadIndicesIsStillSafe) {
  GpuMeshCache cache;
  Mesh raw;  // never finished: id 0
  raw.vertices = {{{0, 0, 0}}, {{1, 0, 0}}, {{0, 1, 0}}};
  raw.indices = {0, 1, 2, 0, 1, 7};  // the second triangle points past the vertices
  auto m1 = std::make_shared<const Mesh>(raw);
  auto m2 = std::make_shared<const Mesh>(raw);
  const GpuMesh* g1 = cache.Get(m1, 1);
  ASSERT_NE(g1, nullptr);
  EXPECT_EQ(g1->indexCount, 3) << "the bad triangle is dropped";
  ASSERT_NE(cache.Get(m2, 1), nullptr);
  EXPECT_EQ(cache.size(), 2u) << "two id-less meshes do not share an entry";
}

}  // namespace
}  // namespace skyramp::testing
