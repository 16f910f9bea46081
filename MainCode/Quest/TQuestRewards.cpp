// Fixing a request's reward when it is accepted, handing it over when the
// request is finished, and dropping it when the request is cancelled.
#include <cfloat>
#include <cmath>
#include <vector>

#include "Common/vornRandom.h"
#include "Common/vornString.h"
#include "Event/TEventManager.h"
#include "EventCommand/TNoticeSoundCommands.h"
#include "Quest/QuestTokens.h"
#include "Quest/TQuestManager.h"
#include "Status/TStatusManager.h"

namespace {

using vornSDK::VTL::smart_ptr;

// A chance in percent weighs ten times as much; a weight within the float's
// epsilon of zero makes the part sure.
float WeightOf(double chance) { return static_cast<float>(chance * 10.0); }
bool IsSure(float weight) { return std::fabs(weight) <= FLT_EPSILON; }

// One part of the draw. runningSum adds up the weights to this part inclusive, so the part owns
// the range from the previous sum up to its own. value is an item id when item is set, else an
// amount of money.
struct RewardCandidate {
  float runningSum;
  bool item;
  int32_t value;
};

}  // namespace

// Settles the reward at once and keeps it in pendingItems and pendingMoney until GiveReward. An
// unknown id returns before anything is changed.
void TQuestManager::AcceptQuest(uint32_t id) {
  const TQuestRecord* quest = GetQuestRecord(id);
  if (quest == nullptr) return;
  acceptedId = id;
  pendingMoney = 0;
  TItemManager* items = GetItemManager();
  std::vector<RewardCandidate> candidates;
  float total = 0.0f;
  QuestTokens tokens(quest->reward);
  while (tokens.Next()) {
    // Both operands are read past so that they are not taken for keywords; GiveReward sets the
    // flags.
    if (tokens.Is("Flg")) {
      tokens.Text();
      tokens.Text();
      continue;
    }
    const bool item = tokens.Is("Item");
    if (!item && !tokens.Is("Bell")) continue;
    const float weight = WeightOf(tokens.Real());
    const int32_t value = tokens.Number();
    // Sure parts are granted directly, in addition to the draw, while the weighted ones compete
    // for a single pick.
    if (!IsSure(weight)) {
      total += weight;
      candidates.push_back({total, item, value});
    } else if (item) {
      pendingItems.push_back(items->CreateItem(static_cast<uint32_t>(value)));
    } else {
      pendingMoney += static_cast<uint32_t>(value);
    }
  }
  // Without weighted parts there is nothing to draw, and no random number is used up.
  if (IsSure(total)) return;
  const uint32_t draw = vornSDK::Common::GetRandom().Next();
  // Scales the 32-bit draw to the total, so the chances need not add up to 100. Weights of 300 and
  // 500 total 800; a draw of 0x80000000 gives 400, and the first sum above it is 800, the second
  // part.
  const auto r = static_cast<float>(static_cast<double>(draw) * 0x1p-32 * static_cast<double>(total));
  for (const RewardCandidate& candidate : candidates) {
    if (!(candidate.runningSum > r)) continue;
    if (candidate.item) {
      pendingItems.push_back(items->CreateItem(static_cast<uint32_t>(candidate.value)));
    } else {
      pendingMoney += static_cast<uint32_t>(candidate.value);
    }
    return;
  }
}

// Handles the items the request asked for, sets the reward's flags, then pays out what AcceptQuest
// fixed. Nothing is drawn again here.
void TQuestManager::GiveReward() {
  const TQuestRecord* quest = GetQuestRecord(acceptedId);
  if (quest == nullptr) return;
  TItemManager* items = GetItemManager();
  QuestTokens asked(quest->clearCondition);
  while (asked.Next()) {
    if (asked.Is("Flg")) {
      asked.Text();
      asked.Text();
    } else if (asked.Is("Item")) {
      items->DeleteFirstFromBag(static_cast<uint32_t>(asked.Number()));
    }
  }
  TEventManager* events = GetEventManager();
  QuestTokens reward(quest->reward);
  while (reward.Next()) {
    if (reward.Is("Flg")) {
      const int32_t flag = reward.Number();
      const int32_t value = reward.Number();
      events->SetGlobalFlag(static_cast<uint32_t>(flag), static_cast<uint32_t>(value));
    } else if (reward.Is("Bell") || reward.Is("Item")) {
      // The chance and value were settled at acceptance, so they are only skipped.
      reward.Text();
      reward.Text();
    }
  }
  if (pendingMoney != 0) {
    GetStatusManager()->GetHeroStatus()->AddMoney(pendingMoney);
    events->AddCommand(smart_ptr<TEventCommand>(
        new TNoticeCommand(vornSDK::Common::MakeString(MoneyNotice, static_cast<int>(pendingMoney)))));
    events->AddCommand(smart_ptr<TEventCommand>(new TPlaySoundCommand(MoneySe)));
    pendingMoney = 0;
  }
  for (const TItemManager::ItemPtr& item : pendingItems) items->GiveItem(item, true, true);
  pendingItems.clear();
  // The id is still needed as the key here, so it is zeroed afterwards, and the board is refreshed
  // last, when no request counts as accepted.
  board.erase(acceptedId);
  acceptedId = 0;
  RefreshBoard();
}

// Unlike GiveReward, this leaves the request's entry on the board.
void TQuestManager::CancelQuest() {
  acceptedId = 0;
  pendingMoney = 0;
  DropPendingItems();
}
