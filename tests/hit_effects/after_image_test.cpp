// The weapon trail over the strip mesh of "ef_swd.msh" (on the hero fixture's
// device) and the natural cubic spline it is laid along.
#include <gtest/gtest.h>

#include <cfloat>

#include "HitEffect/EffectTables.h"
#include "HitEffect/TAfterImage.h"
#include "HitEffect/TCubicSpline.h"
#include "hit_effect_fixture.h"
#include "support/mounted_archive.h"

namespace hit_effect_test {
namespace {

// Stride of one vertex in the raw buffer, whose first three floats are the position. Vertex 43,
// for example, starts at byte 43 * 24 = 1032.
constexpr uint32_t VertexBytes = 24;

class AfterImageTest : public HitEffectTest {
 protected:
  void TearDown() override {
    // The mesh is shared by all trails and outlives each of them, so it is dropped here, before
    // the base fixture goes down, and the next test loads its own.
    ReleaseAfterImageMesh();
    HitEffectTest::TearDown();
  }
  static D3DXVECTOR3 Vertex(TAfterImage& trail, uint32_t i) {
    return *reinterpret_cast<const D3DXVECTOR3*>(trail.GetMesh()->GetVertices(0) + i * VertexBytes);
  }
  // A blade at height y along +x: edges at x 0.5 and 2.
  void Start(TAfterImage& trail, float y = 0) {
    const D3DXVECTOR3 origin(0, y, 0), direction(1, 0, 0);
    trail.Setup(scene.get(), &origin, &direction, 0.5f, 2.0f);
  }
};

TEST_F(AfterImageTest, ANewTrailLiesOnTheBladeWithNoWidth) {
  TAfterImage trail;
  Start(trail, 1.0f);
  ASSERT_NE(trail.GetMesh(), nullptr);
  ASSERT_GE(trail.GetMesh()->GetVertexCount(), 44);
  EXPECT_EQ(trail.GetFrame()->GetParent(), scene.get());
  for (uint32_t i = 0; i < trail.GetMesh()->GetVertexCount(); ++i) {
    // Even vertices lie on the far edge, origin + direction * 2, and odd ones on the near edge at
    // 0.5. With a single sample every pair falls on the same two points.
    EXPECT_EQ(Vertex(trail, i), i % 2 == 0 ? D3DXVECTOR3(2, 1, 0) : D3DXVECTOR3(0.5f, 1, 0)) << i;
  }
  EXPECT_GT(trail.GetMesh()->GetMeshData().sphereRadius, 1e30f) << "bounds that never cull it";
  trail.RemoveFromScene();
  EXPECT_EQ(trail.GetFrame()->GetParent(), nullptr);
}

TEST_F(AfterImageTest, TheRibbonRunsFromTheNewestSampleBackAndFadesInSevenCalls) {
  TAfterImage trail;
  Start(trail);
  // Setup lays the sample at y 0 and these nine calls add y 1 to 9, so ten edges are stored while
  // the reported sample count stops at 8.
  for (int i = 1; i < 10; ++i) trail.Update(D3DXVECTOR3(0, static_cast<float>(i), 0), D3DXVECTOR3(1, 0, 0));
  EXPECT_EQ(trail.GetSampleCount(), 8);
  EXPECT_EQ(trail.GetFirstEdge().size(), 10u) << "every sample is kept";
  EXPECT_EQ(Vertex(trail, 43), D3DXVECTOR3(0.5f, 9, 0)) << "pair 21 is the newest sample";
  EXPECT_EQ(Vertex(trail, 42), D3DXVECTOR3(2, 9, 0));
  EXPECT_NEAR(Vertex(trail, 1).y, 6.0f, 0.05f) << "pair 0 nearly three samples back";
  // A smaller span repeats the newest sample at the leading knots.
  TAfterImage young;
  Start(young);
  // The samples stand at y 0 and 1 only. Pair 0 is the oldest end of the ribbon, yet it already
  // sits on the newest sample at y 1.
  young.Update(D3DXVECTOR3(0, 1, 0), D3DXVECTOR3(1, 0, 0));
  EXPECT_EQ(Vertex(young, 1), D3DXVECTOR3(0.5f, 1, 0)) << "two samples do not reach pair 0";

  std::vector<bool> answers;
  for (int i = 0; i < 7; ++i) answers.push_back(trail.Fade(D3DXVECTOR3(0, 9, 0), D3DXVECTOR3(1, 0, 0)));
  EXPECT_EQ(answers, (std::vector<bool>{false, false, false, false, false, false, true}));
}

TEST_F(AfterImageTest, AllTrailsCopyOneSharedMesh) {
  TAfterImage first, second;
  Start(first);
  Start(second, 3.0f);
  EXPECT_EQ(Vertex(first, 0), D3DXVECTOR3(2, 0, 0)) << "the second trail wrote its own copy";
  // With the archive gone, a further Setup can succeed only from the mesh already in memory. Once
  // that is released, the same call has nothing to load from and throws.
  vorn_test::UnmountArchive();
  TAfterImage third;
  EXPECT_NO_THROW(Start(third)) << "loaded once";
  ReleaseAfterImageMesh();
  TAfterImage fourth;
  EXPECT_THROW(Start(fourth), vornSDK::Common::CException) << "a released mesh is loaded again";
}

TEST(CubicSplineTest, PassesThroughItsKnotsWithNaturalEnds) {
  const double x[5] = {-1, 0, 1, 2, 3};
  const double y[5] = {2, -1, 4, 0, 1};
  TCubicSpline spline;
  spline.Init(5, x, y);
  spline.Compute();
  for (int i = 0; i < 5; ++i) EXPECT_NEAR(spline.Evaluate(x[i]), y[i], 1e-12) << i;
  EXPECT_DOUBLE_EQ(spline.GetSecondDerivative(0), 0.0);
  EXPECT_DOUBLE_EQ(spline.GetSecondDerivative(4), 0.0);
  EXPECT_NE(spline.GetSecondDerivative(2), 0.0);
  // Beyond the ends it goes on straight with the end slope.
  const double slope = (spline.Evaluate(3.0) - spline.Evaluate(3.0 - 1e-6)) / 1e-6;
  // The slope is a difference over 1e-6 just inside the last knot. One unit past the end the
  // straight line must reach y(3) + slope, and the 1e-4 tolerance absorbs the error of the
  // difference.
  EXPECT_NEAR(spline.Evaluate(4.0), 1.0 + slope, 1e-4);

  const double flat[5] = {7, 7, 7, 7, 7};
  // The same object is initialised again without a Release in between. Equal knots must give a
  // constant both between them and outside them, as at -3 and 10.
  spline.Init(5, x, flat);
  spline.Compute();
  for (const double t : {-3.0, -0.5, 0.25, 2.9, 10.0}) EXPECT_DOUBLE_EQ(spline.Evaluate(t), 7.0) << t;
  spline.Release();
  EXPECT_FALSE(spline.IsValid());
}

}  // namespace
}  // namespace hit_effect_test
