#include "Event/TEventManager.h"
#include "Event/niseScript/MagicGuild/GuildTalks.h"

namespace niseScript::guild {

namespace {

using StageBody = void (*)(const Gossip&);
constexpr StageBody Stages[] = {GossipStage0, GossipStage1, GossipStage2, GossipStage3, GossipStage4, GossipStage5};
constexpr uint16_t StageCount = sizeof(Stages) / sizeof(Stages[0]);

// The hero only stands by: held, not turned, and no figure of its own; the
// women get no idle command, so their swaying goes on under the talk.
Gossip GossipOpening() {
  Gossip g;
  TEventObject* hero = FindObject(0);
  HoldInIdle(hero);
  g.ratsi = MakeActor(FindObject(Ratsi), 0);
  g.risti = MakeActor(FindObject(Risti), 1);
  SetMotion(hero, 0, 1);
  Barrier();
  ActorSlide(g.ratsi, true);
  ActorSlide(g.risti, true);
  frame::Opening(RistiPlate);
  return g;
}

// Every stage ends with its own clear; the last barrier keeps whatever is
// queued behind the talk back until the window has faded out.
void GossipClosing(const Gossip& g) {
  Barrier();
  ActorSlide(g.ratsi, false);
  ActorSlide(g.risti, false);
  Barrier();
  frame::WindowClose();
  Barrier();
}

}  // namespace

void PosedPage(TEventActor* actor, uint32_t pose, std::initializer_list<std::string_view> lines, uint32_t unpose) {
  frame::Pose(actor, pose);
  Lines(lines);
  frame::Unpose(actor, unpose);
  WaitButton();
  ClearWindow();
}

void GossipTalk() {
  const Gossip g = GossipOpening();
  TEventManager& events = *GetEventManager();
  const uint16_t stage = events.GetGlobalFlag(GossipStageFlag);
  // A value the talk does not know plays nothing and stays.
  if (stage < StageCount) {
    events.SetGlobalFlag(GossipStageFlag, (stage + 1) % StageCount);
    Stages[stage](g);
  }
  GossipClosing(g);
}

}  // namespace niseScript::guild
