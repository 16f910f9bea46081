// Composing, the placement rules: soul items open only their own closed
// socket, skills and magic go no further left than their rank, skills only on
// a weapon of their kinds; a refusal's words and the panel's return.
#include "Common/vornString.h"
#include "Event/TMessageWindow.h"
#include "Interface/TInterfaceManager.h"
#include "compose_fixture.h"

namespace blacksmith_test {
namespace {

using P = TBlackSmithMenu::Placement;
// A single bit of a kind mask: 0x1 | 0x4 contains it and 0x2 does not, which decides the two cases
// for skills of rank 0.
constexpr uint16_t SwordKind = 0x1;

// Asks CheckPlacement directly, without walking the menu to each socket. Sockets 0 to 4 are the
// upper row and 5 to 9 the lower. A soul item's rank names its upper socket, with 5 standing for
// any lower one; a skill or magic of rank 3 needs column 3 or higher.
TEST_F(BlackSmithTest, ThePlacementRulesAcceptOnlyWhatFitsTheSocket) {
  const struct {
    const char* name;
    uint32_t host, material;
    uint16_t rank, kinds;
    bool closed;
    std::vector<uint16_t> sockets;
    P expect;
  } cases[] = {
      {"soul 2 on closed upper 2", Sword, SoulStone, 2, 0, true, {2}, P::Accepted},
      {"soul 2 on closed upper 3", Sword, SoulStone, 2, 0, true, {3}, P::WrongHole},
      {"soul 2 on a closed lower", Sword, SoulStone, 2, 0, true, {5, 7, 9}, P::WrongHole},
      {"soul 5 on closed lower", Sword, SoulStone, 5, 0, true, {5, 6, 7, 8, 9}, P::Accepted},
      {"soul 5 on a closed upper", CopperRing, SoulStone, 5, 0, true, {0, 4}, P::WrongHole},
      {"skill 3 in column 3 or 4", Sword, TwoCuts, 3, SwordKind, false, {3, 4}, P::Accepted},
      {"skill 3 in columns 0-2", Sword, TwoCuts, 3, SwordKind, false, {0, 1, 2}, P::RankTooHigh},
      {"magic 3 in column 3 or 4", CopperRing, FirstMagic, 3, 0, false, {3, 4}, P::Accepted},
      {"magic 3 in columns 0-2", CopperRing, FirstMagic, 3, 0, false, {0, 1, 2}, P::RankTooHigh},
      {"skill 0 of another weapon kind", Sword, TwoCuts, 0, 0x2, false, {0, 4}, P::WrongWeapon},
      {"skill 0 of the weapon's kind", Sword, TwoCuts, 0, SwordKind | 0x4, false, {0, 1, 2, 3, 4}, P::Accepted},
      {"reinforcement item, open lower", CopperRing, PowerStone, 0, 0, false, {5, 6, 7, 8, 9}, P::Accepted},
  };
  Open();
  TItemManager& items = *GetItemManager();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const TItemManager::ItemPtr host = items.CreateItem(c.host);
    host->weaponKind = SwordKind;
    // Opens or closes all ten sockets alike, so a case's result depends on the socket's place and
    // not on a neighbour's state.
    for (int k = 0; k < TItem::SocketCount; ++k) host->sockets[k] = host->lowerSockets[k] = c.closed ? 0 : 1;
    const TItemManager::ItemPtr material = items.CreateItem(c.material);
    material->socketLevel = c.rank;
    material->weaponKind = c.kinds;
    // CheckPlacement takes just the socket and the material; the equipment is handed over through
    // the menu's itemSerial, which must be set before the call.
    Menu().itemSerial = host->serial;
    for (uint16_t socket : c.sockets) EXPECT_EQ(Menu().CheckPlacement(socket, *material), c.expect) << socket;
  }
}

// Calls RefusePlacement itself, so each refusal can be checked with a material of its choice and
// no matching equipment. The window's words are followed first, the panel's return after them.
TEST_F(BlackSmithTest, ARefusalSaysItsWordsAndBringsTheMaterialsPanelBackAfterForty) {
  const struct {
    P refusal;
    uint32_t material;
    const char* words;  // %s the material's name
    int shown;          // frames the words stay once typed
  } cases[] = {
      {P::WrongHole, SoulStone, "そこに%sで穴を開けることはできないなぁ。", 10},
      {P::RankTooHigh, TwoCuts, "%sのスキルをその穴に嵌めることはできないな。", 20},
      {P::RankTooHigh, FirstMagic, "%sの魔法をその穴に嵌めることはできないな。", 20},
      {P::WrongWeapon, TwoCuts, "そのスキルは嵌めれないようだな。", 20},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.words);
    Open();
    const TItemManager::ItemPtr material = GetItemManager()->CreateItem(c.material);
    Menu().RefusePlacement(c.refusal, *material);
    EXPECT_TRUE(Texts("exp").size() > 0);
    TMessageWindow& window = *GetMessageWindow();
    const std::string words = vornSDK::Common::MakeString(c.words, material->name.c_str());
    int starts = 0, typedAt = -1, clearedAt = -1;
    std::string last;
    // The window is run alone, without the menu's frames, so the panel's wait is still at its
    // start when it is counted below.
    for (int frame = 0; frame < 400 && window.HasCommands(); ++frame) {
      window.RunCommands();
      // A start is a change from an empty line to one with text, so the growing sentence counts
      // once.
      if (last.empty() && !window.lines[0].empty()) ++starts;
      last = window.lines[0];
      if (typedAt < 0 && window.lines[0] == words) typedAt = frame;
      // Looks for an empty line only after the full sentence was seen, as the line may also be
      // empty before typing starts.
      if (typedAt >= 0 && clearedAt < 0 && window.lines[0].empty()) clearedAt = frame;
    }
    EXPECT_EQ(starts, 1) << "one line, typed once";
    ASSERT_GE(typedAt, 0);
    // If the words were never cleared, clearedAt stays -1 and the difference is negative, so this
    // check fails as well.
    EXPECT_GE(clearedAt - typedAt, c.shown) << "the words stay for the wait";
    int dark = 0;
    // Counts the frame that ends the darkness too: 40 frames leave the panel at 0 and the next one
    // lights it, giving 41. The limit of 100 ends the loop if the panel never returns.
    while (Menu().MovesPending() && Texts("exp")[0].alpha == 0.0f && dark < 100) {
      Frame();
      ++dark;
    }
    EXPECT_EQ(dark, 41) << "the panel stays dark 40 frames, then fades in";
  }
}

}  // namespace
}  // namespace blacksmith_test
