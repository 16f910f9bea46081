// Learning at class level-ups, refining recipes and repairs.
#include "Item/TItemManager.h"

namespace {

// Divides the learned ids for the message: 6999 reads "を習得した", 7000 and up "を覚えた".
constexpr uint32_t FirstMagicId = 7000;
constexpr const char* NoMaterial = "----------------";

}  // namespace

// Expects one class bit, not a mask of several. The result tells whether the list holds any line,
// including those it came with, so pass an empty list to learn whether something was new.
bool TItemManager::LearnForLevel(std::list<std::string>& lines, uint32_t classBit, uint16_t level) {
  for (const auto& [entryLevel, itemId] : learnList[classBit]) {
    // Entries are not sorted by level, so the loop must go on past one that is too high. Lower
    // levels count too: a jump from 3 to 7 still brings an entry of level 5.
    if (entryLevel > level) continue;
    bool known = false;
    for (const auto& [serial, item] : learned) known = known || item->itemId == itemId;
    if (known) continue;
    const ItemPtr item = CreateItem(itemId);
    AddLearned(item);
    lines.push_back(item->name + (itemId < FirstMagicId ? "を習得した" : "を覚えた"));
  }
  return !lines.empty();
}

// The first recipe whose materials are all held wins. Order does not matter and extra items do no
// harm: held A, A, B meets the materials B, A, but not A, A, A.
uint32_t TItemManager::MatchRecipe(uint32_t serial, bool price) const {
  const ItemPtr item = GetItem(serial);
  const auto found = recipes.find(item->itemId);
  if (found == recipes.end()) return 0;
  // The ids set in the open lower sockets; each pairs with one material.
  // Kept on the stack: the blacksmith's lists ask this of every weapon and
  // ring each frame.
  uint32_t held[TItem::SocketCount] = {};
  int heldCount = 0;
  for (int k = 0; k < TItem::SocketCount; ++k) {
    if (item->LowerSocketCounts(k)) held[heldCount++] = GetItem(item->lowerSocketSerials[k])->itemId;
  }
  for (const TCreateWeponRecord& row : found->second) {
    // Each held item can pay for one material only, so a recipe that names an id twice needs two
    // of it.
    bool used[TItem::SocketCount] = {};
    bool matched = true;
    for (uint32_t material : row.materials) {
      if (material == 0) continue;
      int one = 0;
      while (one < heldCount && (used[one] || held[one] != material)) ++one;
      if (one == heldCount) {
        matched = false;
        break;
      }
      used[one] = true;
    }
    if (matched) return price ? row.price : row.resultId;
  }
  return 0;
}

uint32_t TItemManager::GetRefineResult(uint32_t serial) const { return MatchRecipe(serial, false); }

uint32_t TItemManager::GetRefinePrice(uint32_t serial) const { return MatchRecipe(serial, true); }

// The position counts within the recipes of this base id, from 0. On false the output texts are
// left as they were.
bool TItemManager::GetRecipeTexts(uint16_t position, uint32_t baseId, std::string& result,
                                  std::string (&materials)[5]) const {
  const auto found = recipes.find(baseId);
  if (found == recipes.end() || position >= found->second.size()) return false;
  const TCreateWeponRecord& row = found->second[position];
  result = RecordOf(row.resultId).name;
  for (int i = 0; i < 5; ++i) materials[i] = row.materials[i] != 0 ? RecordOf(row.materials[i]).name : NoMaterial;
  return true;
}

uint32_t TItemManager::GetRepairAllPrice() const {
  uint32_t sum = 0;
  for (const ItemMap* held : {&bag, &storage}) {
    for (const auto& [serial, item] : *held) {
      if ((item->kind == TItem::KindWeapon || item->kind == TItem::KindRing) &&
          item->durability != item->maxDurability) {
        sum += static_cast<uint32_t>(item->GetRepairPrice());
      }
    }
  }
  return sum;
}

// Covers the same kinds and the same two maps as GetRepairAllPrice; change both together, or the
// price no longer fits what is repaired.
void TItemManager::RepairAll() {
  for (ItemMap* held : {&bag, &storage}) {
    for (auto& [serial, item] : *held) {
      if (item->kind == TItem::KindWeapon || item->kind == TItem::KindRing) item->durability = item->maxDurability;
    }
  }
}
