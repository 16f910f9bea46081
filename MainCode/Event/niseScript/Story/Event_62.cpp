// The knight hands over the items of the other chapter's save: into this
// chapter's storage when no category would then hold more than storage
// takes, else he names each category that does not fit and asks the hero to
// come back. Everything is decided, and the items moved, while the scene
// builds; the talk only tells the player. Either way the hero ends in the
// barracks.
#include <map>
#include <string>
#include <vector>

#include "Common/vornLog.h"
#include "Common/vornString.h"
#include "Event/TEventManager.h"
#include "Event/niseScript/SceneSteps.h"
#include "Event/niseScript/Talk/ScriptKit.h"
#include "Event/niseScript/niseScript.h"
#include "GameData/ChapterCarryOver.h"
#include "Item/TItem.h"
#include "Item/TItemImage.h"
#include "Item/TItemManager.h"

namespace niseScript {

namespace {

constexpr uint32_t Hero = 0, Knight = 50001;
constexpr uint32_t HandedOverFlag = 62;
constexpr const char* Barracks = "hus00f_10_00.bmap";
constexpr uint32_t BarracksEntry = 1000;

constexpr const char* KnightPlate = "新米騎士ケルダンテ";
constexpr const char* LoadFailed = ";20白亜の門編のデータのロードに失敗しました。";
constexpr const char* ComeBack = ";20倉庫を整理してから、;15また声をかけてください。";
constexpr const char* Thanks = ";20確かにお渡ししました。;15受け取っていただき感謝します。";

// The categories in the order the knight names them.
struct Category {
  uint32_t kind;
  const char* overflow;
};
constexpr Category Categories[] = {
    {TItem::KindPlain, ";20アイテムが%d個多くて倉庫に移せないですね。"},
    {TItem::KindWeapon, ";20武器が%d個多くて倉庫に移せないですね。"},
    {TItem::KindRing, ";20指輪が%d個多くて倉庫に移せないですね。"},
    {TItem::KindArmour, ";20防具が%d個多くて倉庫に移せないですね。"},
    {TItem::KindBuildup, ";20強化アイテムが%d個多くて倉庫に移せないですね。"},
    {TItem::KindHole, ";20魂が%d個多くて倉庫に移せないですね。"},
    {TItem::KindSkill, ";20スキルが%d個多くて倉庫に移せないですね。"},
    {TItem::KindMagic, ";20魔法が%d個多くて倉庫に移せないですね。"},
};

struct CarriedOver {
  TItemImageMap all, top;
};

// The first item id among the images that this chapter has no record of
// (0 when every one is known): such an item cannot be made here.
uint32_t UnknownItem(const TItemImageMap& images) {
  const TItemManager& items = *GetItemManager();
  for (const auto& [key, image] : images) {
    if (items.GetItemRecord(image->itemId) == nullptr) return image->itemId;
  }
  return 0;
}

bool Import(CarriedOver& carried) {
  std::map<uint32_t, uint32_t> flags;
  vornSDK::VTL::smart_ptr<THeroStatusSummary> hero;
  if (!ImportChapterSave(CarryOverChapter, CarryOverVersion, carried.all, carried.top, flags, hero)) {
    vornSDK::Common::WriteLogLine("Event_62: the other chapter's save was not carried over");
    return false;
  }
  if (const uint32_t unknown = UnknownItem(carried.all); unknown != 0) {
    vornSDK::Common::WriteLogLine(vornSDK::Common::MakeString(
        "Event_62: the other chapter's item %lu has no record here; nothing is handed over",
        static_cast<unsigned long>(unknown)));
    return false;
  }
  return true;
}

// The texts of the categories that would overflow storage, each with the
// number of items too many, in the knight's order.
std::vector<std::string> Overflows(const TItemImageMap& top) {
  std::map<uint32_t, uint32_t> imported;  // by kind
  const TItemManager& items = *GetItemManager();
  for (const auto& [key, image] : top) imported[items.GetItemRecord(image->itemId)->kind] += 1;
  std::vector<std::string> pages;
  for (const Category& category : Categories) {
    const uint32_t total = items.CountStorageItems(category.kind) + imported[category.kind];
    if (total <= TItemManager::StorageLimit) continue;
    // The text's one "%d" is the number of items too many.
    std::string page = category.overflow;
    page.replace(page.find("%d"), 2, std::to_string(total - TItemManager::StorageLimit));
    pages.push_back(std::move(page));
  }
  return pages;
}

// The notice over the black screen, in a window of its own drawn over the
// interface, then the barracks coming up.
void FailedImport() {
  using namespace story;
  DrawWindowOverInterface();
  WindowOnlyIn();
  Line(LoadFailed);
  PageEnd();
  Barrier();
  WindowFade(WindowAlone, false);
  SceneChange(Barracks, BarracksEntry, SceneTown);
  FadeIn();
  PanelIn();
}

}  // namespace

void Event_62(uint32_t, std::string) {
  using namespace story;
  ScriptRun run("Event_62");
  const SceneCast cast = OpenScene({Hero, Knight}, {}, /*forbidMap=*/false);
  TEventObject* hero = cast.Object(0);
  TEventObject* knight = cast.Object(1);
  SetMotion(hero, 0, 1);
  SetMotion(knight, 0, 1);

  CarriedOver carried;
  if (!Import(carried)) {
    FailedImport();
    return;
  }
  const std::vector<std::string> overflows = Overflows(carried.top);

  TEventActor* H = MakeActor(hero, 1);
  TEventActor* K = MakeActor(knight, 0);
  ToIdle(K);
  CameraOn();
  Shot({8.347f, 3.514f, -7.142f}, {6.117f, 1.446f, -4.322f});
  Barrier();
  FadeIn();
  Barrier();
  ActorIn(H);
  ActorIn(K);
  // The first line types while the window fades in.
  Speaker(KnightPlate);
  WindowIn();
  for (const std::string& overflow : overflows) {
    Line(overflow);
    PageEnd();
  }
  if (!overflows.empty()) {
    Line(ComeBack);
  } else {
    GetEventManager()->SetGlobalFlag(HandedOverFlag, 1);
    GetItemManager()->ImportImagesToStorage(carried.top, carried.all);
    Line(Thanks);
  }
  WaitButton();
  ClearWindow();
  Barrier();
  ActorOut(H);
  ActorOut(K);
  Barrier();
  WindowOut();
  Barrier();
  Barrier();
  QueueMusic("");
  FadeOut();
  SceneChange(Barracks, BarracksEntry, SceneTown);
  FadeIn();
  PanelIn();
}

}  // namespace niseScript
