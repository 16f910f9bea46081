// The model view: the selected monster's model dressed from its lists, at the
// origin of the book's own scene without its shadow, scaled, its keyed and
// aura effects in the book's effect manager, turned by the two turn buttons
// with the wrap at 360, and no model for a monster never defeated.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "Char/TCharacterModel.h"
#include "EnemyBookViews.h"
#include "book_fixture.h"
#include "effect/vornEffectManager.h"

namespace book_test {
namespace {

std::vector<uint32_t> RunningEffects(const TEnemyBookLoop& book) {
  std::vector<uint32_t> ids;
  for (const auto& effect : book.GetEffectManager().GetRunningEffects()) ids.push_back(effect->GetDefinitionId());
  std::sort(ids.begin(), ids.end());
  return ids;
}

const TBookMonsterModel& ModelOf(const TEnemyBookLoop& book) {
  const auto* model = dynamic_cast<const TBookMonsterModel*>(book.GetModel());
  if (model == nullptr) throw std::runtime_error("no model shown");
  return *model;
}

void Dressed(TMonsterData& m) {
  m.List324 = {{1, "mon00.tob", ""}};
  m.List336 = {{3, "potion.msh", ""}};
  m.List360 = {{10, 3, 1.0f}, {2, 465, 0.5f}};
}

TEST_F(BookTest, TheSelectedModelIsDressedWithItsAuraAndKeyedEffects) {
  Kinds({{1, 1, 1}, {2, 2, 0}, {3, 3, 1}}, &Dressed);
  Monster(3).List360 = {{10, 7, 1.0f}};
  Monster(3).Scale = 1.5f;
  TEnemyBookLoop& book = OpenSettled();
  const TBookMonsterModel& model = ModelOf(book);
  // The body stands in the book's scene; the shadow stays out of it.
  EXPECT_EQ(model.TurnFrame()->GetParent(), book.GetSceneFrame().get());
  EXPECT_EQ(model.GetShadowNode()->GetParent(), nullptr);
  EXPECT_EQ(model.TurnFrame()->GetChildren().at(0)->GetName(), "visual");
  EXPECT_NE(model.GetCharacterModel().GetPart(1), nullptr);
  EXPECT_EQ(model.GetCharacterModel().GetFixedAttachments().count(3), 1u);
  // The aura of value 3 below part 0 and the keyed effect at part 2.
  EXPECT_EQ(RunningEffects(book), (std::vector<uint32_t>{465, 490, 513, 514, 515, 516}));

  // Never defeated: the old model and its effects go, nothing takes its place.
  Press(Down);
  EXPECT_EQ(book.GetSelectedMonster(), 2u);
  EXPECT_EQ(book.GetModel(), nullptr);
  EXPECT_TRUE(RunningEffects(book).empty());

  // An aura value outside 1 to 6 plays nothing; a scaled kind hangs its
  // visual node under a scale node.
  Press(Down);
  const TBookMonsterModel& scaled = ModelOf(book);
  EXPECT_TRUE(RunningEffects(book).empty());
  const vornSDK::DX8::CFrame& scale = *scaled.TurnFrame()->GetChildren().at(0);
  EXPECT_EQ(scale.GetName(), "scale");
  EXPECT_FLOAT_EQ(scale.localMatrix._11, 1.5f);
  EXPECT_EQ(scale.GetChildren().at(0)->GetName(), "visual");
}

TEST_F(BookTest, TheTurnButtonsTurnTheModelHalfADegreeAFrameAndWrap) {
  Kinds({{1, 1, 1}});
  TEnemyBookLoop& book = OpenSettled();
  struct Case {
    uint32_t word;
    int frames;
    float angle;
  };
  const Case cases[] = {{TurnLeft, 1, 359.5f}, {TurnRight, 1, 360.0f}, {TurnRight, 1, 0.5f},
                        {TurnRight, 20, 10.5f}, {TurnRight | Down, 5, 10.5f}, {TurnLeft, 2, 9.5f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.angle);
    Hold(c.word, c.frames);
    game->Step(1);
    EXPECT_FLOAT_EQ(book.GetTurnAngle(), c.angle);
    const D3DXMATRIX& turn = book.GetModel()->TurnFrame()->localMatrix;
    EXPECT_NEAR(turn._11, std::cos(c.angle * 0.017453292f), 1e-5f);
    EXPECT_NEAR(turn._13, -std::sin(c.angle * 0.017453292f), 1e-5f);
    Settle();
  }
}

}  // namespace
}  // namespace book_test
