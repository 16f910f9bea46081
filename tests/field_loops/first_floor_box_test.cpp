// The well's first floor's treasure box opens for a new game's hero who
// stands before its front and presses the check button: it hands its item
// (TreasureBox.tbl's row of the box) into the bag and says so on the notice
// banner, drawn in the middle of the screen. The box stands clear of the
// floor's door and walls, so nothing keeps the hero out of the check's reach
// there.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "Char/TCharacter.h"
#include "Char/TCharacterControl.h"
#include "Field/TFieldManager.h"
#include "Field/TFieldObjectManager.h"
#include "Field/TTreasureBox.h"
#include "Interface/TInterfaceManager.h"
#include "Item/TItem.h"
#include "Item/TItemManager.h"
#include "Loop/TBattleLoop.h"
#include "field_steps.h"
#include "support/game/headless_game.h"

namespace {

using vorn_test::HeadlessGame;

constexpr uint32_t Check = 0x80;
constexpr uint32_t BoxItem = 1001;
constexpr float CheckDistance = 0.9f;

// The notice banner shows or holds a text with the words.
bool Noticed(const std::string& words) {
  const TNoticeBanner& banner = GetInterfaceManager()->GetNoticeBanner();
  if (banner.GetCurrentText().find(words) != std::string::npos) return true;
  for (const std::string& waiting : banner.GetWaiting()) {
    if (waiting.find(words) != std::string::npos) return true;
  }
  return false;
}

// The frames stepped until the last drawn frame showed the text with the
// words at full strength (at most `limit`); -1 when it never did.
int FramesUntilDrawn(HeadlessGame& game, const std::string& words, int limit) {
  for (int frame = 0; frame < limit; ++frame) {
    for (const vorn_test::TextDraw& draw : game.Texts()) {
      if (draw.text.find(words) != std::string::npos && draw.alpha == 0xFF) return frame;
    }
    game.Step();
  }
  return -1;
}

std::string BagItemName(uint32_t itemId) {
  for (const auto& [serial, item] : GetItemManager()->GetBag()) {
    if (item->itemId == itemId) return item->name;
  }
  return "(not in the bag)";
}

TEST(FirstFloorBox, CheckedFromItsFrontItOpensHandsItsItemAndSaysSo) {
  HeadlessGame game;
  TBattleLoop* floor = field_steps::NewGameIn<TBattleLoop>(game, SceneDungeon, field_steps::DungeonMap);
  ASSERT_NE(floor, nullptr) << game.Log();
  TCharacter& hero = *floor->GetHeroCharacter();
  auto& boxes = GetFieldManager()->GetObjectManager()->GetTreasureBoxes();
  ASSERT_EQ(boxes.size(), 1u) << "the floor's one fixed box";
  auto* box = dynamic_cast<TItemTreasureBox*>(boxes.front().get());
  ASSERT_NE(box, nullptr);
  ASSERT_FALSE(GetItemManager()->HasItemInBag(BoxItem));

  // The hero put at the check's distance before the box's front (its lock),
  // facing it: the floor's walls and things must leave him there.
  const D3DXVECTOR3 at = box->GetRootFrame()->GetPosition();
  const D3DXVECTOR3 front = -box->GetRootFrame()->GetAxis(vornSDK::DX8::FrameAxisZ);
  const D3DXVECTOR3 put(at.x + front.x * CheckDistance, at.y, at.z + front.z * CheckDistance);
  hero.SetPosition(put);
  hero.GetControl().SetDirection(-front);
  game.Step(5);
  ASSERT_LT(std::hypot(hero.GetPosition().x - put.x, hero.GetPosition().z - put.z), 0.05f)
      << "the hero was pushed to " << hero.GetPosition().x << ", " << hero.GetPosition().z;

  game.ScriptButtons({Check, 0});
  game.Step(2);
  EXPECT_TRUE(box->IsOpened());
  EXPECT_TRUE(GetItemManager()->HasItemInBag(BoxItem));
  EXPECT_FALSE(box->GetItem()) << "the box holds nothing more";
  const std::string notice = BagItemName(BoxItem) + " を手に入れた";
  EXPECT_TRUE(Noticed(notice)) << GetInterfaceManager()->GetNoticeBanner().GetCurrentText();
  // Queued is not yet seen. The floor's name, shown as the floor began, still
  // holds the banner: the box's words wait behind it and are drawn once it
  // has slid out (its 50 frames, then 10 of sliding in).
  EXPECT_EQ(GetInterfaceManager()->GetNoticeBanner().GetCurrentText(), "古井戸");
  EXPECT_GE(FramesUntilDrawn(game, notice, 60), 0) << "the notice is drawn on the screen";
  EXPECT_EQ(game.Close(), 0);
}

}  // namespace
