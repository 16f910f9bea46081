// Composing through the headless game: a started game with the new game's
// learned skills and magic and nothing else, items of the sample tables, and
// the road from the top screen into the compose view, the material choice
// and the preview.
#pragma once

#include <string>
#include <vector>

#include "Interface/TInterfaceManager.h"
#include "blacksmith_fixture.h"

namespace blacksmith_test {

inline constexpr uint32_t Sword = 3200, CopperRing = 4103, Cloth = 15050, PowerStone = 5001, SoulStone = 5101;
inline constexpr uint32_t TwoCuts = 6101, FirstMagic = 7001;

// The middle three glyphs of the material list's header.
inline std::string Header(const std::vector<Row>& glyphs) {
  return glyphs.size() < 9 ? "" : glyphs[3].text + glyphs[4].text + glyphs[5].text;
}

inline size_t LearnedMagic() {
  size_t count = 0;
  for (const auto& [serial, item] : GetItemManager()->GetLearned()) count += item->kind == TItem::KindMagic ? 1 : 0;
  return count;
}

// Equipment with every socket open and empty.
inline TItemManager::ItemPtr AllOpen(const TItemManager::ItemPtr& item) {
  for (int k = 0; k < TItem::SocketCount; ++k) {
    item->sockets[k] = item->lowerSockets[k] = 1;
    item->socketSerials[k] = item->lowerSocketSerials[k] = 0;
  }
  return item;
}

inline float ArrowAlpha(size_t arrow) { return GetInterfaceManager()->arrowMarkers[arrow].opacity; }

class ComposeTest : public BlackSmithTest {
 protected:
  using M = TBlackSmithMenu;

  void SetUp() override {
    BlackSmithTest::SetUp();
    GetItemManager()->GiveStartingItems();
    NoItems();
    SetMoney(100000);
  }
  // Into the compose view of the only item of the category.
  void OpenComposeView(uint16_t category) {
    OpenSocketView(M::ModeCompose, category);
    Press(Confirm);
  }
  // The socket cursor walked from the first socket onto the socket.
  void ToSocket(uint16_t socket) {
    if (socket >= TItem::SocketCount && Menu().socketCursor < TItem::SocketCount) Press(Down);
    while (Menu().socketCursor % TItem::SocketCount < socket % TItem::SocketCount) Press(Right);
  }
  // ... and into its material choice.
  void OpenMaterials(uint16_t category, uint16_t socket) {
    OpenComposeView(category);
    ToSocket(socket);
    Press(Confirm);
    ASSERT_EQ(Menu().GetState(), &M::ChooseMaterial);
  }
  // The lit material accepted into the preview, and on to the fee question.
  void OpenPreview() {
    Press(Confirm);
    ASSERT_EQ(Menu().GetState(), &M::BrowseComposePreview);
  }
  void AskPrice() {
    OpenPreview();
    Press(Confirm);
    ASSERT_EQ(Menu().GetState(), &M::ChooseComposeYes);
  }
  // Yes to the fee, and the work run to the socket choice.
  void ComposeLit() {
    AskPrice();
    Press(Confirm);
    ASSERT_EQ(Menu().GetState(), &M::ChooseComposeSocket);
  }
  // The learned skill the sword carries from its first socket on.
  static TItemManager::ItemPtr LearnSkill(uint16_t rank = 0) {
    const TItemManager::ItemPtr skill = GetItemManager()->CreateItem(TwoCuts);
    skill->socketLevel = rank;
    GetItemManager()->AddLearned(skill);
    return skill;
  }
  std::vector<uint32_t> RowIds() const {
    std::vector<uint32_t> ids;
    for (const Row& row : Windows("refineskillselect")) ids.push_back(row.id);
    return ids;
  }
};

}  // namespace blacksmith_test
