/*
 * Plays the game by looking at its live state (hero, camera, events, message window) and choosing
 * each frame's buttons from it, while recording them. Step is where a frame is run and its button
 * word stored; walking, waiting and answering are all built on it. PadText then turns the stored
 * words, notes, hit point settings and seed into a pad script, which Replay can play without
 * looking at the game. A goal that is not reached ends in Fail, which throws with the frame, the
 * map and the hero's place.
 */
#include "support/replay/route.h"

#include <d3dx8math.h>

#include <cmath>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "Char/TCharacter.h"
#include "Common/vornRandom.h"
#include "Event/TChoiceCommand.h"
#include "Event/TEventManager.h"
#include "Event/TEventObject.h"
#include "Event/TMessageWindow.h"
#include "Field/TFieldManager.h"
#include "Field/TFieldRecord.h"
#include "Loop/TFieldLoop.h"
#include "support/game/headless_game.h"
#include "support/replay/filing_relay.h"
#include "support/replay/pad_script.h"
#include "support/replay/replay.h"

namespace vorn_test {

namespace {

constexpr float RadiansPerDegree = 0.017453292f;
constexpr uint32_t HurryButton = Route::Cancel;
// Frames without an event, in a field loop, after which an event is over
// (a scene change goes through the loading loop and may start the next).
constexpr int QuietFrames = 20;
// A walk that comes no nearer by this much in so many frames is stuck.
constexpr float StuckProgress = 0.05f;
constexpr int StuckFrames = 60;

// The pad's direction codes (up, down, left, right bits) and their angle
// from the camera's view, positive to its left, as the hero's input turns them.
struct Direction {
  // The sum of the direction bits, as in the button word, so it can be given to Step as it is: 5
  // is up (1) and left (4), at 45 degrees.
  uint32_t code;
  float degrees;
};
constexpr Direction Directions[] = {{1, 0.0f},  {2, 180.0f}, {4, 90.0f},   {5, 45.0f},
                                    {6, 135.0f}, {8, -90.0f}, {9, -45.0f}, {10, -135.0f}};

D3DXVECTOR3 Turned(const D3DXVECTOR3& view, float degrees) {
  // The axis points down so that positive angles turn left: a view of (0, 0, 1) turned by 90
  // degrees becomes (-1, 0, 0).
  const D3DXVECTOR3 axis(0.0f, -1.0f, 0.0f);
  D3DXMATRIX turn;
  D3DXMatrixRotationAxis(&turn, &axis, degrees * RadiansPerDegree);
  D3DXVECTOR3 turned;
  D3DXVec3TransformCoord(&turned, &view, &turn);
  return turned;
}

// Null when there is no loop or another kind is in front, such as the loading loop. The pointer is
// borrowed from the stack, so it is fetched anew for each use.
TFieldLoop* FieldInFront(HeadlessGame& game) {
  auto& stack = game.LoopStack();
  return stack.IsEmpty() ? nullptr : dynamic_cast<TFieldLoop*>(stack.Front().get());
}

}  // namespace

// The choices filed, for their cursors.
class Route::ChoiceWatch : public FilingRelay {
 public:
  void Filed(const TEventCommand& command, bool atBack) override {
    // The serial is kept rather than the command's address, so Open can ask the event manager
    // whether the choice still exists.
    if (dynamic_cast<const TChoiceCommand*>(&command) != nullptr) serials.push_back(command.GetSerial());
    FilingRelay::Filed(command, atBack);
  }

  // The choice that waits for its answer: filed, still there and not done.
  const TChoiceCommand* Open() {
    // Choices gone or done are dropped on the way, and the oldest one still open is returned. It
    // stays in the list, so later calls give it again until it is done.
    const TEventManager& events = *GetEventManager();
    for (auto serial = serials.begin(); serial != serials.end();) {
      const auto* choice = dynamic_cast<const TChoiceCommand*>(events.GetCommand(*serial));
      if (choice == nullptr || choice->GetDoneFlag()) {
        serial = serials.erase(serial);
        continue;
      }
      return choice;
    }
    return nullptr;
  }

 private:
  std::vector<uint32_t> serials;
};

Route::Route(HeadlessGame& game, uint32_t seed) : game(game), seed(seed), choices(std::make_unique<ChoiceWatch>()) {
  // PadText writes this same seed, so that a replay starts the generator from the same state.
  vornSDK::Common::GetRandom().Seed(seed);
}

Route::~Route() {
  if (game.IsRunning()) game.HoldButtons(0);
}

// Filed under the next frame to play; PadText writes it as a comment line ahead of that frame.
void Route::Note(const std::string& text) { notes[Frame()].push_back(text); }

void Route::Step(uint32_t buttons) {
  if (!game.IsRunning()) Fail("the game ended");
  game.HoldButtons(buttons);
  words.push_back(buttons);
  if (game.Step(1) != 1) Fail("the game stopped running frames");
  // The word is already stored by now, so the frame just run is one less than Frame().
  if (onFrame) onFrame(Frame() - 1);
}

// Callers count on this not coming back: ObjectAt, for one, uses the object right after its check.
void Route::Fail(const std::string& what) const {
  std::ostringstream text;
  text << "route, frame " << words.size() << ": " << what << " (map " << MapNow();
  float x = 0, z = 0;
  if (HeroAt(x, z)) text << ", hero at " << x << " " << z;
  text << ")";
  throw std::runtime_error(text.str());
}

void Route::Hold(uint32_t buttons, int frames) {
  for (int i = 0; i < frames; ++i) Step(buttons);
}

void Route::Press(uint32_t buttons, int after) {
  Step(buttons);
  Hold(0, after);
}

// The condition is tested before the first step, so nothing is played when it already holds. It is
// tested once more after the last of the `cap` steps, so reaching it on that step still counts.
void Route::Until(const std::string& what, const std::function<bool()>& done, int cap, uint32_t buttons) {
  for (int i = 0; !done(); ++i) {
    if (i == cap) Fail("not reached: " + what);
    Step(buttons);
  }
}

void Route::UntilMap(const std::string& map, int cap) {
  Until("the map " + map, [&] { return MapNow() == map && FieldInFront(game) != nullptr; }, cap);
}

void Route::UntilFieldSettled(int cap) {
  int quiet = 0;
  Until("a settled field", [&] {
    // Counts one look per frame, and a single busy or loading frame starts it again from 0. As
    // Until looks before it steps, a field already quiet is settled after 19 steps.
    quiet = FieldInFront(game) != nullptr && !GetEventManager()->IsBusy() ? quiet + 1 : 0;
    return quiet >= QuietFrames;
  }, cap);
}

std::string Route::MapNow() {
  const TFieldRecord* record = GetFieldManager()->GetCurrentField();
  return record != nullptr ? record->mapFile : "";
}

TCharacter* Route::Hero() const {
  TFieldLoop* field = FieldInFront(game);
  return field != nullptr ? field->GetHeroCharacter() : nullptr;
}

// Leaves x and z untouched when there is no hero.
bool Route::HeroAt(float& x, float& z) const {
  const TCharacter* hero = Hero();
  if (hero == nullptr) return false;
  const D3DXVECTOR3 at = hero->GetPosition();
  x = at.x;
  z = at.z;
  return true;
}

// Gives the direction code that leads best to the point in the camera's present view. Without a
// hero or a camera it returns 0 and does not write the distance, so callers set that beforehand.
uint32_t Route::DirectionToward(float x, float z, float* distance) {
  float hx = 0, hz = 0;
  TFieldLoop* field = FieldInFront(game);
  if (!HeroAt(hx, hz) || !field->GetFieldCamera()) return 0;
  const float dx = x - hx, dz = z - hz;
  *distance = std::sqrt(dx * dx + dz * dz);
  // Also keeps the division by the distance below from dividing by zero.
  if (*distance == 0.0f) return 0;
  D3DXVECTOR3 view;
  field->GetFieldCamera()->GetViewDirection(&view);
  // The direction closest to the way there; the last one kept unless
  // another is clearly better, so that the hero does not zigzag.
  float best = -2.0f, kept = -2.0f;
  uint32_t chosen = 0;
  for (const Direction& direction : Directions) {
    const D3DXVECTOR3 way = Turned(view, direction.degrees);
    const float length = std::sqrt(way.x * way.x + way.z * way.z);
    // The cosine between where the direction leads on the ground and where the hero should go: 1
    // is straight there, about 0.71 is 45 degrees off. Dividing by the length is needed because a
    // tilted view is shorter on the ground. The -2 lies below any cosine, so a direction with no
    // ground length cannot win.
    const float along = length > 0 ? (way.x * dx + way.z * dz) / (length * *distance) : -2.0f;
    if (along > best) {
      best = along;
      chosen = direction.code;
    }
    if (direction.code == lastDirection) kept = along;
  }
  // With a best of 0.95, a last direction at 0.93 is kept and one at 0.90 is given up.
  if (lastDirection != 0 && kept > best - 0.03f) chosen = lastDirection;
  lastDirection = chosen;
  return chosen;
}

// False means the walk was broken off, by a change of map, an event or the lack of a direction;
// being stuck or out of frames throws instead. Arrival is tested before the cap, so coming near on
// the last frame counts.
bool Route::WalkTo(float x, float z, float near, int cap) {
  const std::string map = MapNow();
  // Forgets the direction of an earlier walk, which would otherwise be favoured at the start of
  // this one.
  lastDirection = 0;
  float nearest = 1e9f;
  int sinceNearer = 0;
  for (int i = 0;; ++i) {
    if (MapNow() != map || GetEventManager()->IsBusy()) return false;
    float distance = 0;
    const uint32_t direction = DirectionToward(x, z, &distance);
    if (direction == 0) return false;
    if (distance <= near) return true;
    const std::string there = std::to_string(near) + " of " + std::to_string(x) + " " + std::to_string(z);
    if (i == cap) Fail("the hero did not come within " + there);
    // Something in the way (a wall, a house, a counter) stops him for good.
    if (distance < nearest - StuckProgress) {
      // Progress is measured from the nearest distance recorded, so slow steps add up: from 4.00,
      // the count starts again once the distance is below 3.95, be it after one frame or thirty.
      nearest = distance;
      sinceNearer = 0;
    } else if (++sinceNearer == StuckFrames) {
      Fail("the hero is stopped " + std::to_string(distance) + " short of " + there);
    }
    Step(direction);
  }
}

// Walks like WalkTo, but plays an event that gets in the way and then sets out again, up to 20
// times. False is left for a change of map.
bool Route::GoTo(float x, float z, float near, int cap) {
  const std::string map = MapNow();
  for (int tries = 0; tries < 20; ++tries) {
    if (WalkTo(x, z, near, cap)) return true;
    if (MapNow() != map) return false;
    if (GetEventManager()->IsBusy()) PlayEvent();
    // An event that changed the map ends the walk: the point is this map's.
    if (MapNow() != map) return false;
  }
  Fail("the way to " + std::to_string(x) + " " + std::to_string(z) + " kept starting events");
}

// Stops at the first event, unlike GoThrough, which plays events and stops only when the map
// changes.
bool Route::WalkThrough(const std::vector<std::pair<float, float>>& points, float near, int cap) {
  for (const auto& [x, z] : points) {
    if (!WalkTo(x, z, near, cap)) return false;
  }
  return true;
}

bool Route::GoThrough(const std::vector<std::pair<float, float>>& points, float near) {
  for (const auto& [x, z] : points) {
    if (!GoTo(x, z, near)) return false;
  }
  return true;
}

void Route::TakeTheWay(float x, float z, const std::string& map) {
  // The result is not looked at: a change of map on the way makes GoTo return false, and that is
  // the wanted outcome.
  GoTo(x, z, 0.2f);
  // The name is compared as a prefix, so `map` may be just the start of the map file's name.
  Until("the map " + map, [&] { return MapNow().rfind(map, 0) == 0 && Hero() != nullptr; }, 1000);
  UntilFieldSettled();
}

void Route::TakeTheWay(uint32_t way, const std::string& map) {
  const auto [x, z] = ObjectAt(way);
  TakeTheWay(x, z, map);
}

void Route::Face(float x, float z) {
  // Two short steps toward it turn the hero most of the way; standing, it
  // finishes the turn.
  lastDirection = 0;
  for (int i = 0; i < 2 && !GetEventManager()->IsBusy(); ++i) {
    float distance = 0;
    Step(DirectionToward(x, z, &distance));
  }
  Wait(8);
}

// Plays one frame. The last direction is not reset, so repeated calls keep the steadiness of
// DirectionToward.
bool Route::StepToward(float x, float z) {
  float distance = 0;
  const uint32_t direction = DirectionToward(x, z, &distance);
  if (direction == 0) return false;
  Step(direction);
  return true;
}

std::pair<float, float> Route::ObjectAt(uint32_t number) const {
  const TEventObject* object = GetEventManager()->GetEventObject(number);
  if (object == nullptr || object->GetFrame() == nullptr) Fail("no event object " + std::to_string(number));
  const D3DXVECTOR3 at = object->GetFrame()->GetPosition();
  return {at.x, at.z};
}

// The object's place is read once, before the walk, and the hero is turned to that place even if
// the object has moved since.
void Route::StandBefore(uint32_t number, float dx, float dz, float near) {
  const auto [x, z] = ObjectAt(number);
  if (!GoTo(x + dx, z + dz, near)) Fail("the map changed on the way to event object " + std::to_string(number));
  Face(x, z);
}

// Chooses one frame's buttons, in this order: letting go after a press, the open choice, the page
// mark. With `hurry`, Cancel stays held throughout, on the frames between presses too.
uint32_t Route::EventButtons(const std::vector<uint16_t>& answers, size_t& answered, bool hurry) {
  const uint32_t word = hurry ? HurryButton : 0;
  if (pressedLast) {
    // Let go for a frame, so the next press is a fresh one.
    pressedLast = false;
    return word;
  }
  const TMessageWindow& window = *GetMessageWindow();
  if (window.cursorShown) {
    if (const TChoiceCommand* choice = choices->Open()) {
      // Choices beyond the given answers take option 0.
      const uint16_t wanted = answered < answers.size() ? answers[answered] : 0;
      pressedLast = true;
      // The cursor is read again before each press. If a press moves it by one, going from 0 to 2
      // takes five frames: Down, let go, Down, let go, Confirm. Only Confirm moves on to the next
      // answer.
      if (choice->GetCursorPosition() < wanted) return word | Down;
      if (choice->GetCursorPosition() > wanted) return word | Up;
      ++answered;
      return word | Confirm;
    }
  }
  if (window.pageMarkShown) {
    pressedLast = true;
    return word | Confirm;
  }
  return word;
}

void Route::PlayEvent(std::vector<uint16_t> answers, int cap, bool hurry, int startCap) {
  Until("an event", [] { return GetEventManager()->IsBusy(); }, startCap);
  size_t answered = 0;
  pressedLast = false;
  int quiet = 0;
  for (int i = 0;; ++i) {
    // Time outside a field loop counts as busy, so an event that changes the map is not taken for
    // ended while the next one loads.
    const bool busy = GetEventManager()->IsBusy() || FieldInFront(game) == nullptr;
    quiet = busy ? 0 : quiet + 1;
    if (quiet >= QuietFrames) return;
    if (i == cap) Fail("the event did not end");
    // Nothing is pressed in the quiet frames, so the hero stays where the event left him.
    Step(busy ? EventButtons(answers, answered, hurry) : 0);
  }
}

void Route::Check(std::vector<uint16_t> answers, int cap) {
  // The one empty frame lets the button go before PlayEvent starts to wait for the event.
  Press(CheckButton, 1);
  PlayEvent(std::move(answers), cap);
}

void Route::SetHp(uint32_t point, bool tenth, int32_t value) {
  PadScript::HitPoints setting;
  setting.point = point;
  setting.tenth = tenth;
  setting.value = value;
  setting.where = "route, frame " + std::to_string(Frame());
  // Made before it is recorded, so a refused setting throws and does not reach the script. The
  // frame it is filed under has not run yet, which is also when Replay makes the setting.
  SetWatchedEnemyHp(setting);
  hitPoints[Frame()].push_back(PadScript::HitPointsWord(point, tenth, value));
}

// Writes the recorded frames as lines that PadScript::Parse reads, folding equal neighbours into
// ranges. For the words 0, 0, 2, 2, 2, 0 it gives "2-4" with DOWN and a closing line for frame 5.
std::string Route::PadText() const {
  std::ostringstream text;
  auto names = [](uint32_t word) {
    std::string held;
    for (int bit = 0; bit < 16; ++bit) {
      if ((word & (1u << bit)) == 0) continue;
      static constexpr const char* Names[] = {"UP", "DOWN", "LEFT", "RIGHT", "A", "B", "C", "D",
                                              "E",  "F",    "G",    "H",     "I", "J", "K", "L"};
      if (!held.empty()) held += "+";
      held += Names[bit];
    }
    return held;
  };
  const uint64_t length = words.size();
  text << PadScript::SeedLine(seed) << "\n";
  for (uint64_t frame = 0; frame < length;) {
    if (const auto found = notes.find(frame); found != notes.end()) {
      for (const std::string& note : found->second) text << "# " << note << "\n";
    }
    const std::string first = std::to_string(frame);
    if (const auto found = hitPoints.find(frame); found != hitPoints.end()) {
      for (const std::string& word : found->second) {
        // Pads the frame to 13 columns, so "201" gets ten blanks; a longer one still gets the
        // blank that parts the words.
        text << first << std::string(first.size() < 13 ? 13 - first.size() : 1, ' ') << word << "\n";
      }
    }
    // A note or a setting ends the range as well, so that its own line can stand before the frame
    // it belongs to.
    uint64_t end = frame + 1;
    while (end < length && words[end] == words[frame] && notes.count(end) == 0 && hitPoints.count(end) == 0) ++end;
    // Frames with nothing held are left out, since a frame no line names holds nothing.
    if (words[frame] != 0) {
      const std::string range = end - frame == 1 ? std::to_string(frame)
                                                 : std::to_string(frame) + "-" + std::to_string(end - 1);
      text << range << std::string(range.size() < 13 ? 13 - range.size() : 1, ' ') << names(words[frame]) << "\n";
    }
    frame = end;
  }
  // The last frame is named, so that the script's length is the route's.
  text << length - 1 << std::string(12, ' ') << "-\n";
  return text.str();
}

void Route::Write(const std::filesystem::path& file) const {
  // Binary mode keeps the line ends as PadText wrote them.
  std::ofstream out(file, std::ios::binary);
  if (!out) throw std::runtime_error("cannot write the pad script " + file.string());
  out << PadText();
}

}  // namespace vorn_test
