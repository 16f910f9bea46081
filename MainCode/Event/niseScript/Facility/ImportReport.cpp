// The report of the other chapter's carry-over: the notices of what the
// load found in that chapter's save, given once per game (flag 993). It
// files no command: flags, the warrior class and the notice banner change at
// once.
#include <string>

#include "Event/TEventManager.h"
#include "Event/TEventObject.h"
#include "Event/niseScript/Talk/ScriptRun.h"
#include "Event/niseScript/niseScript.h"
#include "Interface/TInterfaceManager.h"
#include "Status/THeroStatus.h"
#include "Status/TStatusManager.h"

namespace niseScript {

namespace {

constexpr uint32_t ReportedFlag = 993;
constexpr uint32_t ClearedChapterFlag = 10000;
constexpr uint32_t UnclearedChapterFlag = 11998;
constexpr uint32_t RequestAddedFlag = 300;
constexpr uint32_t WarriorClass = 0x2;

constexpr const char* EpisodeRead = "ケルダンテ編を読み込みました";
constexpr const char* RequestAdded = "クエストが追加されました";
constexpr const char* WarriorUsable = "ｳｫﾘｱｰｸﾗｽが使用可能になりました";
constexpr const char* NotCleared = "ケルダンテ編はクリアされていません";

void Notice(const char* text) { GetInterfaceManager()->ShowNotice(text, true); }

}  // namespace

void LoadMsg(uint32_t number, std::string) {
  ScriptRun run("LoadMsg");
  // Off on every run, so the record fires once per map load.
  if (TEventObject* trigger = FindPlainObject(number)) trigger->DisableTrigger();
  TEventManager& events = *GetEventManager();
  if (events.GetGlobalFlag(ReportedFlag) == 1) return;
  events.SetGlobalFlag(ReportedFlag, 1);
  if (events.GetGlobalFlag(ClearedChapterFlag) == 1) {
    Notice(EpisodeRead);
    if (events.GetGlobalFlag(RequestAddedFlag) == 0) {
      events.SetGlobalFlag(RequestAddedFlag, 1);
      Notice(RequestAdded);
    }
    TClassRecord& warrior = GetStatusManager()->GetHeroStatus()->GetClassRecord(WarriorClass);
    if (warrior.available == 0) {
      Notice(WarriorUsable);
      warrior.available = 1;
    }
  }
  if (events.GetGlobalFlag(UnclearedChapterFlag) == 1) {
    Notice(EpisodeRead);
    Notice(NotCleared);
  }
}

}  // namespace niseScript
