// The three condition texts of a request and the board's draw.
#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "Common/TokenFunctions.h"
#include "Common/vornRandom.h"
#include "Event/TEventManager.h"
#include "Quest/QuestTokens.h"
#include "Quest/TQuestManager.h"
#include "Status/TStatusManager.h"

namespace {

// Class tag i stands for class bit 1 << i.
constexpr const char* ClassTags[] = {"SOL", "FTR", "SCR", "BSK", "HLD", "GNL", "PDN", "THF", "WZD", "DRD",
                                     "SNT", "SMR", "SMN", "LOD", "SUM", "SGE", "GBR", "EPR", "DGN", "NCR"};

// 0 for a tag outside the table.
uint32_t ClassBitOfTag(const std::string& tag) {
  // "SCR" stands at index 2 and gives 1 << 2 = 4, so the order of the table fixes the bits.
  for (size_t i = 0; i < std::size(ClassTags); ++i) {
    if (tag == ClassTags[i]) return 1u << i;
  }
  return 0;
}

// Takes two operands, the flag's id and then the wanted value, so it must be called right after
// the "Flg" keyword was taken.
bool FlagHolds(QuestTokens& tokens) {
  const int32_t id = tokens.Number();
  const int32_t value = tokens.Number();
  return static_cast<int64_t>(GetEventManager()->GetGlobalFlag(static_cast<uint32_t>(id))) == value;
}

uint32_t HeroLevel() { return GetStatusManager()->GetHeroStatus()->GetLevel(); }

// The ids of the items in the bag and storage, sorted: every request's item
// condition is looked up in it rather than searching both places again.
std::vector<uint32_t> HeldItemIds() {
  const TItemManager& items = *GetItemManager();
  std::vector<uint32_t> ids;
  ids.reserve(items.GetBag().size() + items.GetStorage().size());
  for (const auto* place : {&items.GetBag(), &items.GetStorage()}) {
    for (const auto& [serial, item] : *place) ids.push_back(item->itemId);
  }
  std::sort(ids.begin(), ids.end());
  // Only neighbouring duplicates are removed by unique, which is why the sort comes first; the
  // later binary search needs the order too.
  ids.erase(std::unique(ids.begin(), ids.end()), ids.end());
  return ids;
}

struct Candidate {
  uint32_t level;
  uint32_t id;
};

// Draws an index below the size and takes the entry there out of the pool.
uint32_t DrawFrom(std::vector<Candidate>& pool) {
  // An empty pool would divide by zero, so callers test for that first.
  const size_t at = vornSDK::Common::GetRandom().Next() % pool.size();
  const uint32_t id = pool[at].id;
  pool.erase(pool.begin() + static_cast<std::ptrdiff_t>(at));
  return id;
}

}  // namespace

// All conditions in the text must hold, and an empty text holds at once. A token that is no known
// keyword is skipped, so its operands are then read as keywords themselves.
bool TQuestManager::BoardConditionHolds(const TQuestRecord& quest, const std::vector<uint32_t>& held) const {
  const auto holds = [&](int32_t id) {
    return std::binary_search(held.begin(), held.end(), static_cast<uint32_t>(id));
  };
  QuestTokens tokens(quest.boardCondition);
  while (tokens.Next()) {
    if (tokens.Is("Flg")) {
      if (!FlagHolds(tokens)) return false;
    } else if (tokens.Is("Item")) {
      if (!holds(tokens.Number())) return false;
    } else if (tokens.Is("NotItem")) {
      if (holds(tokens.Number())) return false;
    }
  }
  return true;
}

void TQuestManager::RefreshBoard() {
  // A draw sets the countdown back to 1, so the next call takes it to 0 and draws again.
  if (--refreshCountdown != 0 && !board.empty()) return;
  refreshCountdown = 1;
  const uint32_t level = HeroLevel();
  const std::vector<uint32_t> held = HeldItemIds();
  std::vector<Candidate> easy, hard;
  for (const auto& [id, quest] : quests) {
    if (board.count(id) != 0) continue;
    // A hero of level 20 gets requests of level 10 to 25: up to 20 counts as easy, 21 to 25 as
    // hard.
    if (quest.level > level + 5 || level > quest.level + 10 || !BoardConditionHolds(quest, held)) continue;
    (quest.level > level ? hard : easy).push_back({quest.level, id});
  }
  const auto byLevel = [](const Candidate& a, const Candidate& b) { return a.level < b.level; };
  std::stable_sort(easy.begin(), easy.end(), byLevel);
  std::stable_sort(hard.begin(), hard.end(), byLevel);
  // With nothing easy, the lowest hard request takes that place; the sort above put it in front.
  if (easy.empty() && !hard.empty()) {
    easy.push_back(hard.front());
    hard.erase(hard.begin());
  }
  vornSDK::Common::CRandom& random = vornSDK::Common::GetRandom();
  size_t easyCount = random.Next() % 3 + 1;
  size_t hardCount = random.Next() % 3 + 1;
  easyCount = std::min(easyCount, easy.size());
  hardCount = std::min(hardCount, hard.size());
  // Requests already on the board were left out of the pools, so the sizes simply add up: 6 on the
  // board with 3 easy and 2 hard makes 11, and 3 must go to stay at 8.
  const size_t wanted = board.size() + easyCount + hardCount;
  const size_t excess = wanted > BoardLimit ? wanted - BoardLimit : 0;
  // The accepted request is taken out during the removal so that the draw cannot hit it, then put
  // back.
  if (acceptedId != 0) board.erase(acceptedId);
  for (size_t i = 0; i < excess && !board.empty(); ++i) {
    board.erase(std::next(board.begin(), static_cast<std::ptrdiff_t>(random.Next() % board.size())));
  }
  if (acceptedId != 0) board.insert(acceptedId);
  for (size_t i = 0; i < easyCount && !easy.empty(); ++i) board.insert(DrawFrom(easy));
  for (size_t i = 0; i < hardCount && !hard.empty(); ++i) board.insert(DrawFrom(hard));
  // When no request qualified, the lowest id is shown whatever its level or condition.
  if (board.empty() && !quests.empty()) board.insert(quests.begin()->first);
}

bool TQuestManager::CheckClass(uint32_t id) const {
  const TQuestRecord* quest = GetQuestRecord(id);
  if (quest == nullptr) return false;
  const uint32_t current = GetStatusManager()->GetHeroStatus()->GetCurrentClass().classBit;
  QuestTokens tokens(quest->classCondition);
  while (tokens.Next()) {
    if (!tokens.Is("VTL")) continue;
    const uint32_t bit = ClassBitOfTag(tokens.Text());
    // An unknown tag gives bit 0 and is ignored rather than refusing the hero.
    if (bit != 0 && bit != current) return false;
  }
  return true;
}

bool TQuestManager::IsCleared() const {
  const TQuestRecord* quest = GetQuestRecord(acceptedId);
  if (quest == nullptr || quest->clearCondition.empty()) return false;
  const TItemManager& items = *GetItemManager();
  QuestTokens tokens(quest->clearCondition);
  while (tokens.Next()) {
    if (tokens.Is("Flg")) {
      if (!FlagHolds(tokens)) return false;
    } else if (tokens.Is("Item")) {
      // Only the bag counts here, whereas the board condition also accepts items in storage.
      if (!items.HasItemInBag(static_cast<uint32_t>(tokens.Number()))) return false;
    }
  }
  return true;
}
