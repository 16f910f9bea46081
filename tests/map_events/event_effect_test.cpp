// The event effect set: placements from the base frame, the offset and the
// facing, the scatter of the three scattered effects, starting, stepping and
// clearing the running effects, and a blow's effect on an event hit body.
#include <cmath>

#include "Animation/TSceneKeyFactory.h"
#include "Common/vornException.h"
#include "Common/vornRandom.h"
#include "Hit/TEventHit.h"
#include "Hit/THit.h"
#include "HitEffect/THitEffect.h"
#include "Map/TMapPart.h"
#include "formats/effect_mta_writer.h"
#include "map_event_fixture.h"
#include "support/memory_stream.h"

namespace map_event_test {
namespace {

using vornSDK::DX8::CFrame;

// The caller has to hold the returned pointer for as long as it passes the raw frame on to Play.
smart_ptr<CFrame> Frame(const D3DXMATRIX& m) { return vornSDK::DX8::CreateFrame("frame", m); }

// The offset lands in the fourth row of the matrix, the one read back with Row(m, 3).
D3DXMATRIX Translation(float x, float y, float z) {
  D3DXMATRIX m;
  D3DXMatrixTranslation(&m, x, y, z);
  return m;
}

// The 5 is the length in frames that the ten updates of the running test have to exceed.
vorn_tools::EffectTable Definition(uint32_t id) {
  vorn_tools::EffectTable table{id, "fx", 5, {}};
  table.rows.push_back(vorn_tools::MakeObjectNameRow({{0, "null"}}));
  return table;
}

class EventEffectTest : public MapEventTest {
 protected:
  void SetUp() override {
    MapEventTest::SetUp();
    std::vector<vorn_tools::EffectTable> tables;
    // 7 is the plain effect, 30, 39 and 94 are the scattered ones, and 304 is what a blow of
    // reaction 4 shows. A test that plays another id has to add it here.
    for (const uint32_t id : {7u, 30u, 39u, 94u, 304u}) tables.push_back(Definition(id));
    const vorn_tools::MtaImage image = vorn_tools::WriteEffectMta(tables);
    vornSDK::Common::CMemoryStream stream = vorn_test::MemoryStreamOf(image.bytes);
    Manager().LoadEffectSet(stream, new TSceneKeyFactory);
    scene = Frame(Translation(0, 0, 0));
    // Effects played without a base or local frame still need this scene frame; after a reset
    // takes it away, playing throws.
    Manager().SetScene(scene);
  }
  void TearDown() override {
    MapEventTest::TearDown();
    // The next suite meets a manager without a loaded set.
    ReleaseEventManager();
  }
  // Null frames mean "not given". The offset and the direction go on by address, which works for
  // temporaries because they live until the whole call ends.
  smart_ptr<THitEffect> Play(uint32_t id, CFrame* position, CFrame* base, CFrame* local, const D3DXVECTOR3& offset,
                             const D3DXVECTOR3& direction) {
    return Manager().PlayEffect(id, nullptr, position, base, local, &offset, &direction, 1.0f, nullptr);
  }
  // The world matrix includes the parents, so an effect placed under another frame is measured
  // where it really stands.
  static D3DXMATRIX Placement(THitEffect& effect) { return *effect.GetFrameObject()->GetWorldMatrix(); }
  static D3DXVECTOR3 Row(const D3DXMATRIX& m, int row) { return {m.m[row][0], m.m[row][1], m.m[row][2]}; }

  smart_ptr<CFrame> scene;
};

// The turns go through sine and cosine, so the components are compared with a small tolerance
// instead of exactly.
void ExpectNear(const D3DXVECTOR3& actual, const D3DXVECTOR3& expected, const char* what) {
  EXPECT_NEAR(actual.x, expected.x, 1e-5f) << what;
  EXPECT_NEAR(actual.y, expected.y, 1e-5f) << what;
  EXPECT_NEAR(actual.z, expected.z, 1e-5f) << what;
}

TEST_F(EventEffectTest, PlacesByTheBaseFrameThenTheOffsetAndTheFacing) {
  D3DXMATRIX turned;
  // A quarter turn about Y carries +Z onto +X.
  D3DXMatrixRotationY(&turned, static_cast<float>(M_PI / 2));
  turned._41 = 10;
  const smart_ptr<CFrame> base = Frame(turned);
  const smart_ptr<CFrame> position = Frame(Translation(1, 2, 3));

  smart_ptr<THitEffect> plain = Play(7, nullptr, base.get(), nullptr, {0, 0, 0}, {0, 0, 1});
  EXPECT_EQ(Placement(*plain), turned) << "exactly the base placement";
  EXPECT_EQ(Manager().GetEffectSet().GetRunningEffects().size(), 1u) << "started in the set";

  // The offset (0, 0, 2) turns into (2, 0, 0) and is added to the position frame's (1, 2, 3),
  // giving (3, 2, 3). The base's own x of 10 plays no part once a position frame is given.
  smart_ptr<THitEffect> moved = Play(7, position.get(), base.get(), nullptr, {0, 0, 2}, {0, 0, 1});
  ExpectNear(Row(Placement(*moved), 3), {3, 2, 3}, "the offset turned with the base, from the position frame");

  const smart_ptr<CFrame> holder = Frame(Translation(5, 0, 0));
  scene->AddChild(holder);
  smart_ptr<THitEffect> local = Play(7, position.get(), nullptr, holder.get(), {0, 0, 0}, {0, 0, 1});
  ExpectNear(Row(Placement(*local), 3), {5, 0, 0}, "at the local frame, whatever the position frame");

  // Facing straight up runs parallel to the usual up axis, which then cannot fix the roll. +Z
  // serves as up instead, and the right axis follows as up cross direction, (-1, 0, 0). Facing
  // down uses -Z.
  smart_ptr<THitEffect> upward = Play(7, nullptr, nullptr, nullptr, {0, 0, 0}, {0, 1, 0});
  const D3DXMATRIX up = Placement(*upward);
  ExpectNear(Row(up, 0), {-1, 0, 0}, "right");
  ExpectNear(Row(up, 1), {0, 0, 1}, "up");
  ExpectNear(Row(up, 2), {0, 1, 0}, "the direction");
  smart_ptr<THitEffect> downward = Play(7, nullptr, nullptr, nullptr, {0, 0, 0}, {0, -1, 0});
  ExpectNear(Row(Placement(*downward), 1), {0, 0, -1}, "up, looking down");
}

TEST_F(EventEffectTest, ScatteredEffectsStayWithinTheirRanges) {
  const smart_ptr<CFrame> position = Frame(Translation(4, 1, -2));
  // A fixed seed makes each run draw the same scatter.
  vornSDK::Common::GetRandom().Seed(7);
  // The position (4, 1, -2) plus the offset (0, 0, 1) gives the centre (4, 1, -1); effect 30 sits
  // 5 higher. A reach of 0 means that axis is not scattered.
  const struct {
    uint32_t id;
    D3DXVECTOR3 centre;
    D3DXVECTOR3 reach;
  } cases[] = {{30, {4, 6, -1}, {0.5f, 0, 0.5f}}, {39, {4, 1, -1}, {0.3f, 0.3f, 0.3f}}, {94, {4, 1, -1}, {1.5f, 0, 1.5f}}};
  for (const auto& c : cases) {
    D3DXVECTOR3 first;
    for (int draw = 0; draw < 20; ++draw) {
      smart_ptr<THitEffect> effect = Play(c.id, position.get(), nullptr, nullptr, {0, 0, 1}, {0, 0, 1});
      const D3DXVECTOR3 at = Row(Placement(*effect), 3);
      EXPECT_LE(std::fabs(at.x - c.centre.x), c.reach.x) << c.id;
      // The slack is for the height, where a reach of 0 would leave no room for rounding.
      EXPECT_LE(std::fabs(at.y - c.centre.y), c.reach.y + 1e-5f) << c.id;
      EXPECT_LE(std::fabs(at.z - c.centre.z), c.reach.z) << c.id;
      if (draw == 0) first = at;
      if (draw == 19) EXPECT_NE(at, first) << c.id << " scatters anew each time";
    }
  }
}

TEST_F(EventEffectTest, RunningEffectsStepUntilTheyEndAndAMapLoadOrResetDropsThem) {
  Play(7, nullptr, nullptr, nullptr, {0, 0, 0}, {0, 0, 1});
  for (int frame = 0; frame < 10; ++frame) Manager().UpdateEffects();
  EXPECT_TRUE(Manager().GetEffectSet().GetRunningEffects().empty()) << "five frames long";
  // Played again so that the set is not empty before the load, otherwise the check would prove
  // nothing. The same is done before the reset.
  Play(7, nullptr, nullptr, nullptr, {0, 0, 0}, {0, 0, 1});
  Manager().LoadMapEvents({}, {}, nullptr, scene, {}, {});
  EXPECT_TRUE(Manager().GetEffectSet().GetRunningEffects().empty());
  Play(7, nullptr, nullptr, nullptr, {0, 0, 0}, {0, 0, 1});
  Manager().Reset();
  EXPECT_TRUE(Manager().GetEffectSet().GetRunningEffects().empty());
  // Named variables, because PlayEffect takes their addresses.
  const D3DXVECTOR3 none(0, 0, 0), ahead(0, 0, 1);
  EXPECT_THROW(Manager().PlayEffect(7, nullptr, nullptr, nullptr, nullptr, &none, &ahead, 1.0f, nullptr),
               vornSDK::Common::CNullPointerException)
      << "no scene frame held";
}

TEST_F(EventEffectTest, ABlowShowsItsEffectAtTheContact) {
  THitRecord row;
  // Reaction 4 with no effect named by the row or the body selects effect 304.
  row.reactionKind = 4;
  row.contactPointMode = 1;
  THit hit;
  hit.record = &row;
  // The blow lies at 1.5, exactly the body's radius 1.0 plus its own 0.5, so the two just touch.
  hit.pointA = D3DXVECTOR3(1.5f, 0, 0);
  hit.radius = 0.5f;
  TEventHit body(3, 0, 1, TEventHit::ModeElement, 1);
  body.SetSphere(Frame(Translation(0, 0, 0)), 1.0f);
  // The check has to come before ReceiveHit: it is the step that writes the contact placement into
  // the hit, here the blow's own point because of mode 1.
  ASSERT_TRUE(body.HitCheckBody(hit));
  body.ReceiveHit(hit);
  const auto& running = Manager().GetEffectSet().GetRunningEffects();
  ASSERT_EQ(running.size(), 1u);
  EXPECT_EQ(running.front()->GetDefinitionId(), 304u);
  ExpectNear(Row(*running.front()->GetFrameObject()->GetWorldMatrix(), 3), {1.5f, 0, 0}, "at the blow");
}

}  // namespace
}  // namespace map_event_test
