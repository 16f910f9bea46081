// The street's people once the talks are off: a route per person and
// chapter, on the person's background queue, repeated while the map stays.
#include "Event/TEventManager.h"
#include "Event/niseScript/Talk/ScriptRun.h"
#include "Event/niseScript/Town/ChapterFlags.h"
#include "Event/niseScript/Town/RouteSteps.h"
#include "Event/niseScript/Town/SharedRoutes.h"
#include "Event/niseScript/Town/StreetStages.h"

namespace niseScript::town {

namespace {

// The route a Dain soldier 1 with chapter 4 and soldier 5 before chapter 5
// share: two dead ends, each left by vanishing.
void SharedSoldierRoute(Routine& route) {
  // The warp sets the soldier down at 2009, not at the dead end 2004, so the way back opens with
  // 2003. The second arm works alike with 2008 and 2010. With chapter 4 set and 5 not, soldiers 1
  // and 5 both get this route.
  route.Walks({2001, 2002, 2003, 2004});
  route.Face(2004, 40);
  route.Warp(2009, 180);
  route.Walks({2003, 2002, 2001});
  route.Walks({2005, 2006, 2007, 2008});
  route.Face(2008, 40);
  route.Warp(2010, 180);
  route.Walks({2007, 2006, 2005});
}

// From chapter 4 the steps are eight walks, 3000 to 3007. The queue repeats, so after 3007 the
// next walk heads straight for 3000. Before that he keeps the standing routine of the earlier
// stage.
void HunterThree(Routine& route) {
  if (ChapterSet(ChapterFour)) {
    route.WalksThrough(3000, 3007);
    return;
  }
  StretchAndLook(route);
}

// Chapter 5 is tested first, so it wins when both flags are set. With chapter 4 set and 5 not, no
// step is queued at all.
void Al(Routine& route) {
  if (ChapterSet(ChapterFive)) {
    route.Walk(3000);
    route.Face(3000, 60);
    route.Walk(3001);
    route.Face(3001, 60);
  } else if (!ChapterSet(ChapterFour)) {
    route.Walk(3000);
    route.Face(3000, 60);
    route.Walk(3001);
    route.Face(3001, 20);
    // No walk leads to 3002. The point only lends its facing while the person still stands at
    // 3001.
    route.Face(3002, 60);
    route.Face(3001, 60);
    route.Walk(3003);
    route.Face(3003, 60);
  }
}

// No chapter is tested, so the route is the same throughout. It closes with 1010, 1009, 1008, and
// the repeat takes up the line at 1007 without a doubled stop.
void KnightOne(Routine& route) {
  route.WalksThrough(1007, 1001);
  route.Walk(1013);
  route.Face(1013, 120);
  route.Warp(1000, 180);
  route.WalksThrough(1001, 1011);
  route.Face(1011, 120);
  route.Warp(1012, 180);
  route.WalksThrough(1010, 1008);
}

void SoldierOne(Routine& route) {
  if (ChapterSet(ChapterFive)) {
    for (const uint32_t point : {2000u, 2001u, 2002u, 2003u, 2004u, 2005u, 2006u}) {
      route.Walk(point);
      // Six stops of 40 frames and the middle one of 80 make 320 frames of standing in a round.
      route.Face(point, point == 2003 ? 80 : 40);
    }
  } else if (ChapterSet(ChapterFour)) {
    SharedSoldierRoute(route);
  } else {
    route.Walks({2001, 2002, 2003});
    route.Face(2003, 40);
    route.Warp(2004, 360);
    route.Walks({2002, 2001, 2000});
    route.Face(2000, 40);
    route.Warp(2005, 360);
  }
}

void SoldierTwo(Routine& route) {
  // Returning before the first step leaves the queue without a route from chapter 4 on.
  if (ChapterSet(ChapterFour)) return;
  route.WalksThrough(2000, 2017);
  route.Face(2017, 40);
  route.Warp(2018, 180);
  route.WalksThrough(2016, 2000);
  route.Walks({2019, 2020, 2021});
  route.Face(2021, 40);
  route.Warp(2022, 180);
  route.Walks({2020, 2019});
}

// Looks about at a stop: three facings for 80, 40 and 20 frames.
void LookAbout(Routine& route, std::initializer_list<uint32_t> facings) {
  // The frames go by place in the list and k is not checked against the array, so a list may hold
  // three facings at most. A full one takes 140 frames.
  const uint16_t frames[] = {80, 40, 20};
  size_t k = 0;
  for (const uint32_t facing : facings) route.Face(facing, frames[k++]);
}

// Chapter 5 brings the round of four stops, and before chapter 3 he keeps the doorway line. With
// chapter 3 set and 5 not, nothing is queued.
void SoldierFour(Routine& route) {
  if (ChapterSet(ChapterFive)) {
    route.Walk(2100);
    LookAbout(route, {2100, 2101, 2102});
    route.Walk(2103);
    LookAbout(route, {2103, 2104, 2105});
    route.Walk(2100);
    // On this second visit to 2100 the last two facings change places, so 2102 gets 40 frames and
    // 2101 gets 20.
    LookAbout(route, {2100, 2102, 2101});
    route.Walk(2106);
    LookAbout(route, {2106, 2107, 2108});
  } else if (!ChapterSet(ChapterThree)) {
    DoorwayLine(route);
  }
}

void SoldierFive(Routine& route) {
  if (!ChapterSet(ChapterFive)) {
    SharedSoldierRoute(route);
    return;
  }
  route.Walk(2200);
  LookAbout(route, {2200, 2201, 2202});
  route.Walk(2203);
  route.Face(2203, 60);
  route.Walks({2204, 2205, 2206});
  LookAbout(route, {2206, 2207, 2208});
  route.Walks({2209, 2210, 2211});
  route.Face(2211, 60);
}

void ScholarTwo(Routine& route) {
  if (ChapterSet(ChapterFour)) {
    route.Walks({3100, 3101, 3102});
    route.Face(3102, 60);
    route.Face(3103, 20);
    route.Walks({3101, 3100});
    route.Walk(3104);
    route.Face(3104, 60);
    route.Face(3105, 20);
  } else {
    // The round opens with a facing because its last step walks to 3100; only the first time does
    // he turn wherever he happens to stand. In this branch 3101 and 3103 are facings only, while
    // with chapter 4 set 3101 is walked to.
    route.Face(3100, 60);
    route.Face(3101, 20);
    route.Walk(3102);
    route.Face(3102, 60);
    route.Face(3103, 20);
    route.Walk(3100);
  }
}

using RouteMaker = void (*)(Routine&);

struct RouteCase {
  uint32_t number;
  RouteMaker make;  // null: the person never gets a route
};

void KnightFour(Routine& route) {
  if (!ChapterSet(ChapterFive) && !ChapterSet(ChapterFour)) ShrugOnce(route);
}

void KnightFive(Routine& route) {
  if (!ChapterSet(ChapterFive)) PatrolRound(route);
}

// The search takes the first match, so a number must stand here once. The order of the entries
// does not matter.
constexpr RouteCase RouteCases[] = {
    {50010, HunterThree}, {50011, SwingOnce}, {50012, SwayTwice}, {53001, Al},
    {51004, KnightOne},   {51006, nullptr},    {51007, KnightFour}, {51008, KnightFive},
    {52004, SoldierOne},  {52005, SoldierTwo}, {52006, nullptr},    {52007, SoldierFour},
    {52008, SoldierFive}, {50014, ScholarTwo},
};

const RouteCase* CaseOf(uint32_t number) {
  for (const RouteCase& c : RouteCases) {
    if (c.number == number) return &c;
  }
  return nullptr;
}

}  // namespace

void PutLaterStageRoute(uint32_t caseNumber, TEventObject& person) {
  const RouteCase* c = CaseOf(caseNumber);
  // A number with a null maker is found by CaseOf like the others, so both nulls are tested before
  // the call.
  if (c == nullptr || c->make == nullptr) return;
  Routine route(person);
  // The maker reads the chapter flags now, while it queues the steps. The repeating steps do not
  // test them again, so a flag set later does not change a route already queued.
  c->make(route);
}

void LaterStageRoute(uint32_t eventNumber) {
  if (CaseOf(eventNumber) == nullptr) return;
  if (TEventObject* person = FindObject(eventNumber)) PutLaterStageRoute(eventNumber, *person);
}

}  // namespace niseScript::town
