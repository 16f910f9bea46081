/*
 * Builds the maps and figures that the story scenes are tried on, and turns what a scene did into
 * plain text or per-frame samples that a test can compare. The world builders just fill in a
 * ScriptWorld; entering it is left to the caller. Tally and SameForAnyCaller read a FilingLog,
 * while PartyAndPurse and Frames read the running game through its global managers, so a game must
 * be up before they are called. Frames is filled a frame at a time by Take, and First and Clearing
 * then search those samples.
 */
#include "scene_worlds.h"

#include <map>
#include <regex>

#include "Char/TCharacter.h"
#include "Event/TEventManager.h"
#include "Event/TMessageWindow.h"
#include "Interface/TInterfaceManager.h"
#include "Field/TFieldManager.h"
#include "Item/TItemManager.h"
#include "Status/TStatusManager.h"

namespace story_test {

namespace {

script_kit::WorldFigure Facing(uint32_t number, const D3DXVECTOR3& position, float turn) {
  script_kit::WorldFigure figure = script_kit::Figure(number, position);
  figure.turn = turn;
  return figure;
}

}  // namespace

script_kit::ScriptWorld FirstDreamWorld() {
  script_kit::ScriptWorld world;
  world.map = "dream_00.bmap";
  world.start = {0, {9, 0, -17}, {0, 0, -1}};
  world.figures = {Facing(50001, {7.6f, 0, -19.2f}, 3.9f), Facing(50002, {4.0f, 0, -22.3f}, 3.14f)};
  world.points = {{1, {5.1f, 0, -21.3f}, {-0.7f, 0, -0.7f}}, {2, {4.0f, 0, -22.3f}, {0.7f, 0, 0.7f}}};
  return world;
}

script_kit::ScriptWorld SecondDreamWorld() {
  script_kit::ScriptWorld world;
  world.map = "dream_01.bmap";
  world.start = {0, {10, 0, -17}, {0, 0, -1}};
  world.figures = {Facing(50001, {3.3f, 0, -22.6f}, 0.5f), Facing(50002, {3.8f, 0, -21.5f}, 3.4f),
                   Facing(50003, {9.5f, 0, -20.0f}, 4.3f)};
  world.points = {{2, {5.4f, 0, -22.2f}, {-1, 0, 0.1f}}, {3, {3.8f, 0, -21.5f}, {0.2f, 0, 1}}};
  return world;
}

script_kit::ScriptWorld InformantWorld() {
  script_kit::ScriptWorld world;
  world.map = "hus00f_11_00.bmap";
  world.start = {0, {9, 0, -1}, {0, 0, -1}};
  world.figures = {Facing(50001, {5.3f, 0, -6.1f}, 0.8f)};
  world.points = {{1, {6.8f, 0, -4.6f}, {-0.7f, 0, -0.7f}}};
  return world;
}

// Point 2 stands at x 8.3, z -7.4, the spot where the story road test expects the hero to wake on
// the map of this name.
script_kit::ScriptWorld ScholarWorld() {
  script_kit::ScriptWorld world;
  world.map = "hus00f_07_00.bmap";
  world.figures = {Facing(50001, {5.0f, 0, -7.3f}, 3.14f), Facing(50002, {7.0f, 0, -7.5f}, 3.14f)};
  world.points = {{1, {6, 0, -6}, {-1, 0, 0}}, {2, {8.3f, 0, -7.4f}, {-0.7f, 0, 0.7f}}, {3, {5, 0, -7.3f}, {0.64f, 0, 0.77f}}};
  world.start = {0, {9.5f, 0, -2.5f}, {-0.6f, 0, -0.8f}};
  return world;
}

// The tavern keeps the night street's table: the same two people and points.
script_kit::ScriptWorld TavernWorld() {
  // Start, figures and points are all copied, so a change to ScholarWorld moves the tavern's
  // people too.
  script_kit::ScriptWorld world = ScholarWorld();
  world.map = "id_07.bmap";
  return world;
}

// Just the bag's keys are written, so a change inside an entry that keeps its key does not show in
// the comparison.
std::string PartyAndPurse() {
  std::string text = "money " + std::to_string(GetStatusManager()->GetHeroStatus()->GetMoney()) + "\n";
  for (const auto& [key, item] : GetItemManager()->GetBag()) text += "item " + std::to_string(key) + "\n";
  for (const auto& [id, member] : GetFieldManager()->GetHeroSide()) text += "member " + std::to_string(id) + "\n";
  return text;
}

std::string Tally(const script_kit::FilingLog& log) {
  std::map<std::string, int> counts;
  // The map sorts by class name, so two scenes that file the same commands in another order give
  // the same tally.
  for (const script_kit::LogEntry& entry : log.Pending()) ++counts[entry.className];
  std::string text;
  for (const auto& [name, count] : counts) text += name + " " + std::to_string(count) + "\n";
  return text;
}

void DropEvent() {
  (void)GetEventManager()->HoldEvent();  // taken out and let go
  GetMessageWindow()->ClearCommands();
}

// "unpose A 3" becomes "barrier; M(A,3,1,0); S(A,0,1); barrier", and "pose A 3" the same without
// the S step. The word boundary keeps the second pattern from matching the tail of "unpose".
std::string WithPoses(const std::string& transcript) {
  static const std::regex unpose(R"(\bunpose (\w+) (\d+))");
  static const std::regex pose(R"(\bpose (\w+) (\d+))");
  const std::string once = std::regex_replace(transcript, unpose, "barrier; M($1,$2,1,0); S($1,0,1); barrier");
  return std::regex_replace(once, pose, "barrier; M($1,$2,1,0); barrier");
}

// Calls run in the order (0, ""), (other, ""), (0, "x"), (other, "x"), and the text of the first
// is the measure for the rest. Each gets its own log, and `between` runs after the drop so the
// caller can put back any state the script tests.
std::string SameForAnyCaller(const std::string& script, const std::function<void()>& between, uint32_t other) {
  std::string first;
  for (const auto& [number, argument] :
       {std::pair{0u, ""}, std::pair{other, ""}, std::pair{0u, "x"}, std::pair{other, "x"}}) {
    DropEvent();
    between();
    script_kit::FilingLog log;
    log.Call(script, number, argument);
    if (first.empty()) {
      first = log.Text();
    } else if (log.Text() != first) {
      return "object " + std::to_string(number) + ", argument \"" + argument + "\" differs";
    }
  }
  return "";
}

// Adds one sample to every vector, so an index means the same frame in all of them. A missing
// field or hero is stored as "" or the origin rather than skipped, which would shift the later
// frames. A new vector must be filled here as well.
void Frames::Take() {
  TInterfaceManager& interface = *GetInterfaceManager();
  fade.push_back(interface.fadeLevel);
  panel.push_back(interface.statusPanel.y);
  drawOrder.push_back(GetMessageWindow()->drawOrderFlag ? 1 : 0);
  TFieldManager& field = *GetFieldManager();
  map.push_back(field.GetCurrentField() != nullptr ? field.GetCurrentField()->mapFile : "");
  dreamAt.push_back(interface.HasWindowList("dream") && !interface.GetWindowList("dream")->empty());
  TEventManager& events = *GetEventManager();
  hero.push_back(events.HasHero() ? events.GetHero()->GetPosition() : D3DXVECTOR3(0, 0, 0));
}

void Frames::Follow(vorn_test::HeadlessGame& game, int count) {
  game.HoldButtons(0);
  // A step that does not run its frame ends the loop and is not sampled, so fewer than `count`
  // frames may be added.
  for (int i = 0; i < count && game.Step(1) == 1; ++i) Take();
}

// The predicate gets the frame's index, not its values, so it can look at several vectors at once;
// the length of `fade` stands for the number of frames.
int Frames::First(const std::function<bool(size_t)>& holds) const {
  for (size_t f = 0; f < fade.size(); ++f) {
    if (holds(f)) return static_cast<int>(f);
  }
  return -1;
}

std::string Frames::Clearing(int from) const {
  // A `from` of -1, as First gives when nothing matched, turns into the largest size_t, so no
  // frame qualifies and the result is "not cleared".
  const auto after = [&](size_t f) { return f >= static_cast<size_t>(from); };
  const int clearFrom = First([&](size_t f) { return after(f) && fade[f] < 1.0f; });
  const int clear = First([&](size_t f) { return after(f) && fade[f] == 0.0f; });
  const int panelFrom = First([&](size_t f) { return after(f) && panel[f] > -128.0f; });
  const int panelIn = First([&](size_t f) { return after(f) && panel[f] == 0.0f; });
  if (clearFrom < 0 || clear < 0 || panelFrom < 0 || panelIn < 0) return "not cleared";
  // The panel must start on a later frame than the one where the fade reaches 0. With the fade
  // first below 1 at frame 6 and 0 at 15, and the panel moving at 16 and home at 23, the text is
  // "fade 10, then panel 8"; a panel moving at 15 already counts as fading.
  if (panelFrom <= clear) return "panel while fading";
  return "fade " + std::to_string(clear - clearFrom + 1) + ", then panel " + std::to_string(panelIn - panelFrom + 1);
}


}  // namespace story_test
