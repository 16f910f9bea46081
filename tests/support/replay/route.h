// A route through the game, for writing a pad script that would be too long
// to write by hand: each step plays frames on a started game, choosing the
// buttons from what the game shows (where the hero stands, where the camera
// looks, whether a message waits for its button or a choice for its answer),
// and every frame's buttons are kept. The pad script written at the end plays
// the same frames again on a game started alike (the same seed), without the
// route.
//
//   vorn_test::HeadlessGame game;
//   game.Start();
//   vorn_test::Route route(game, seed);
//   route.Note("the title: a new game");
//   route.Hold(C, 1); route.Wait(200); ...
//   route.WalkTo(-12, 12);                 // until there, the map changes or an event starts
//   route.PlayEvent({0});                  // messages confirmed, the first choice answered 0
//   route.Check();                         // the check button, once
//   route.Write("chapter.pad");
//
// A step that does not reach its end within its cap raises
// std::runtime_error naming the step, the frame and where the hero stood.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

class TCharacter;

namespace vorn_test {

class HeadlessGame;

class Route {
 public:
  // The buttons of the game's input.ini assignments.
  enum Button : uint32_t {
    Up = 0x1, Down = 0x2, Left = 0x4, Right = 0x8,
    Confirm = 0x10, Cancel = 0x20, Menu = 0x40, CheckButton = 0x80, Pause = 0x100,
  };

  // Seeds the game's shared random generator as Replay does; the pad script
  // names the seed.
  Route(HeadlessGame& game, uint32_t seed);
  ~Route();
  Route(const Route&) = delete;
  Route& operator=(const Route&) = delete;

  // A comment written into the pad script before the next frame.
  void Note(const std::string& text);
  // Called after every frame the route plays (to trace or show it).
  void OnFrame(std::function<void(uint64_t frame)> each) { onFrame = std::move(each); }

  // The buttons held for that many frames.
  void Hold(uint32_t buttons, int frames);
  void Wait(int frames) { Hold(0, frames); }
  // Pressed for one frame, then let go for `after` frames.
  void Press(uint32_t buttons, int after = 1);
  // The buttons held (nothing, by default) until `done` holds.
  void Until(const std::string& what, const std::function<bool()>& done, int cap, uint32_t buttons = 0);
  void UntilMap(const std::string& map, int cap = 2000);
  void UntilFieldSettled(int cap = 2000);

  // Walks the hero toward (x, z) on the current map until within `near` of
  // it; stops early when the map changes or an event starts (and answers
  // false then). Raises when something in the way stops him.
  bool WalkTo(float x, float z, float near = 0.4f, int cap = 3000);
  // Walks to (x, z), playing (with no answers) each event that starts on the
  // way; true when there, false when the map changed first (an event played
  // on the way may change it: the walk does not go on there).
  bool GoTo(float x, float z, float near = 0.4f, int cap = 3000);
  // Walks through the points in turn.
  bool WalkThrough(const std::vector<std::pair<float, float>>& points, float near = 0.6f, int cap = 3000);
  // Goes through the points in turn, each event on the way played; false
  // when the map changed first.
  bool GoThrough(const std::vector<std::pair<float, float>>& points, float near = 0.6f);
  // Walks toward the way (a map change's record at (x, z), or the event
  // object of the way), each event on the way played, until the map is left
  // for one whose name starts with `map` and the field there has settled.
  void TakeTheWay(float x, float z, const std::string& map);
  void TakeTheWay(uint32_t way, const std::string& map);
  // Turns the hero toward (x, z) with short steps (the check button needs the
  // thing in front).
  void Face(float x, float z);
  // One frame walking toward (x, z) (for a goal that moves); false outside a
  // field.
  bool StepToward(float x, float z);
  // Where the event object of the current map stands; raises when there is
  // none, naming it.
  std::pair<float, float> ObjectAt(uint32_t number) const;
  // Walks to the object's place moved by (dx, dz), each event on the way
  // played, and faces the object: where its check button reaches it.
  void StandBefore(uint32_t number, float dx, float dz, float near = 0.3f);

  // Plays the running event (or the one about to start within `startCap`
  // frames) until it ends: a message waiting for its button gets a fresh
  // confirm, a choice gets the next answer of `answers` (0 when they run out),
  // the hurry button held throughout when `hurry`.
  void PlayEvent(std::vector<uint16_t> answers = {}, int cap = 20000, bool hurry = true, int startCap = 60);
  // The check button and the event it starts played with the answers.
  void Check(std::vector<uint16_t> answers = {}, int cap = 20000);

  // Before the next frame, the hit points of the enemy a scripted fight
  // watches, spawned on the event point: a tenth of its maximum, or the value
  // (the pad script's "hp:" word, which the replay sets alike).
  void SetHp(uint32_t point, bool tenth, int32_t value = 0);

  uint64_t Frame() const { return static_cast<uint64_t>(words.size()); }
  // The map of the field loop in front, "" outside one.
  static std::string MapNow();
  // The hero's position on the field, false outside a field loop.
  bool HeroAt(float& x, float& z) const;
  // The hero's character on the field, null outside a field loop.
  TCharacter* Hero() const;

  // The pad script of every frame played so far.
  std::string PadText() const;
  void Write(const std::filesystem::path& file) const;

 private:
  class ChoiceWatch;

  void Step(uint32_t buttons);
  // The pad direction that walks the hero closest toward (x, z) as the camera
  // looks now, and the distance there; 0 outside a field.
  uint32_t DirectionToward(float x, float z, float* distance);
  [[noreturn]] void Fail(const std::string& what) const;
  uint32_t EventButtons(const std::vector<uint16_t>& answers, size_t& answered, bool hurry);

  HeadlessGame& game;
  uint32_t seed;
  std::vector<uint32_t> words;
  std::map<uint64_t, std::vector<std::string>> notes;
  std::map<uint64_t, std::vector<std::string>> hitPoints;  // the "hp:" words before a frame
  std::function<void(uint64_t)> onFrame;
  std::unique_ptr<ChoiceWatch> choices;
  bool pressedLast = false;
  uint32_t lastDirection = 0;
};

}  // namespace vorn_test
