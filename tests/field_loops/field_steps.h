// Shared steps of the field loop tests: a game on a temporary copy of the
// sample game, started as a new game whose weapon and ring are worn, a scene
// request taken by a fresh loading loop in front of nothing else, and the way
// from the title into the town.
#pragma once

#include <gtest/gtest.h>
#include <platform/d3d8_testing.h>

#include <cmath>
#include <cstdint>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "Camera/CurrentCamera.h"
#include "Char/TCharacter.h"

#include "Event/TEventManager.h"
#include "Event/TEventObject.h"
#include "Event/TEventTrigger.h"
#include "Field/TCamera.h"
#include "Field/TFieldManager.h"
#include "Input/TButtonTracker.h"
#include "GameData/NewGameReset.h"
#include "Item/TItem.h"
#include "Item/TItemManager.h"
#include "Loop/TTownLoop.h"
#include "Screen/TOpeningLoop.h"
#include "Screen/TTitleLoop.h"
#include "Screen/LoadingLoopMaker.h"
#include "TMainClass.h"
#include "support/game/headless_game.h"

namespace field_steps {

// The recording device keeps every call and draw of a game until the next
// one begins: a walk over dozens of maps and tens of thousands of frames that
// reads no draw keeps none, or its log runs to gigabytes.
class DrawsUnrecorded {
 public:
  DrawsUnrecorded() { platform::SetD3DCallLogging(false); }
  ~DrawsUnrecorded() { platform::SetD3DCallLogging(true); }
  DrawsUnrecorded(const DrawsUnrecorded&) = delete;
  DrawsUnrecorded& operator=(const DrawsUnrecorded&) = delete;
};

inline constexpr const char* DungeonMap = "dun01_01_00.bmap";
inline constexpr const char* TownMap = "id_00.bmap";
// The old well's two floors, for a test of each.
inline constexpr const char* WellFloors[] = {"dun01_01_00.bmap", "dun01_02_00.bmap"};

// A map's name without its extension, as the name of a test of that map.
inline std::string MapTestName(const ::testing::TestParamInfo<const char*>& info) {
  const std::string name = info.param;
  return name.substr(0, name.find('.'));
}

// What a turn's failing frames say: how many of the frames looked at, what
// was wrong in them, and the first and the last.
inline std::string FramesSaid(const std::vector<std::string>& frames, int looked, const std::string& what) {
  if (frames.empty()) return "";
  return std::to_string(frames.size()) + " frames of " + std::to_string(looked) + " " + what + ", the first: " +
         frames.front() + (frames.size() > 1 ? "\nthe last: " + frames.back() : "");
}

// The map the field stands on now ("" between maps).
inline std::string MapNow() {
  TFieldManager& field = *GetFieldManager();
  return field.GetCurrentField() != nullptr ? field.GetCurrentField()->mapFile : "";
}

// The event object of the map the field stands on; raises, naming it and the
// map, where the map holds none (the hero was taken off it, or it never held
// one), so that a test fails there instead of following a null.
inline TEventObject& ObjectOnMap(uint32_t number) {
  TEventObject* object = GetEventManager()->GetEventObject(number);
  if (object == nullptr) {
    throw std::runtime_error("no event object " + std::to_string(number) + " on the map \"" + MapNow() + "\"");
  }
  return *object;
}

// Its trigger; raises the same way where it has none.
inline TEventTrigger& TriggerOnMap(uint32_t number) {
  TEventObject& object = ObjectOnMap(number);
  if (!object.HasTrigger()) {
    throw std::runtime_error("event object " + std::to_string(number) + " on \"" + MapNow() + "\" has no trigger");
  }
  return *object.GetTrigger();
}

// The new game's weapon and ring taken from the bag and worn.
inline void WearWeaponAndRing() {
  TItemManager* items = GetItemManager();
  bool weapon = false, ring = false;
  const auto bag = items->GetBag();
  for (const auto& [serial, item] : bag) {
    if (!weapon && item->kind == TItem::KindWeapon) weapon = items->Equip(item);
    if (!ring && item->kind == TItem::KindRing) ring = items->Equip(item);
  }
}

// The loop stack emptied and a loading loop alone on it, with the request
// queued; one frame builds the next loop, a second runs it.
inline void Request(vorn_test::HeadlessGame& game, uint32_t code, const std::string& map, uint32_t entry = 0) {
  GetEventManager()->RequestScene({code, map, entry});
  game.LoopStack().Clear();
  game.LoopStack().AddLoop(MakeLoadingLoop(&game.Game()));
}

// The field still runs: the camera keys turn the view about the hero, who
// stands, and then he walks (the pad's up held for a second and a half).
inline void ExpectTheFieldGoesOn(vorn_test::HeadlessGame& game, TCharacter& hero) {
  constexpr uint32_t Up = 0x1, CameraLeft = 0x200;
  const auto flatDistance = [](const D3DXVECTOR3& a, const D3DXVECTOR3& b) { return std::hypot(a.x - b.x, a.z - b.z); };
  const D3DXVECTOR3 eyeBefore = GetCameraEyeNode()->GetPosition();
  game.HoldButtons(CameraLeft);
  game.Step(30);
  game.HoldButtons(0);
  EXPECT_GT(flatDistance(GetCameraEyeNode()->GetPosition(), eyeBefore), 0.5f) << "the camera keys turn the view";
  const D3DXVECTOR3 heroBefore = hero.GetPosition();
  game.HoldButtons(Up);
  game.Step(60);
  game.HoldButtons(0);
  EXPECT_GT(flatDistance(hero.GetPosition(), heroBefore), 1.0f) << "the hero walks";
}

// The hero set down at the spot, the field let settle for `settle` frames,
// then the view turned round him with the camera key for `frames` frames
// (3 degrees each: 125 go the whole way round). `before` runs before each of
// those steps (a fight's blows kept from ending the turn); `look` sees each
// frame, by its number, in which the field camera and not a scene's has the
// view. Fails, naming the spot, when another loop takes over mid-turn.
template <class Loop>
::testing::AssertionResult TurnTheViewRound(vorn_test::HeadlessGame& game, TCharacter& hero, const Loop* loop,
                                            const D3DXVECTOR3& spot, int settle, int frames,
                                            const std::function<void()>& before,
                                            const std::function<void(int frame)>& look) {
  constexpr uint32_t CameraLeft = 0x200;
  hero.SetPosition(spot);
  game.HoldButtons(0);
  game.Step(settle);
  game.HoldButtons(CameraLeft);
  for (int frame = 0; frame < frames; ++frame) {
    if (before) before();
    game.Step();
    if (game.FrontLoop<Loop>() != loop) {
      return ::testing::AssertionFailure() << "the turn at (" << spot.x << ", " << spot.z << ") left its loop";
    }
    if (GetEventManager()->IsEventCameraActive()) continue;
    look(frame);
  }
  return ::testing::AssertionSuccess();
}

// Steps until `holds` is true, at most `frames` frames; its last answer.
inline bool StepUntil(vorn_test::HeadlessGame& game, const std::function<bool()>& holds, int frames) {
  for (int frame = 0; frame < frames; ++frame) {
    if (holds()) return true;
    game.Step();
  }
  return holds();
}

// A new game with its weapon and ring worn, at the start of the game.
inline bool NewGame(vorn_test::HeadlessGame& game) {
  if (!game.Start()) return false;
  game.Step(1);
  ResetGameData();
  WearWeaponAndRing();
  return true;
}

// A new game worn and its request taken; the front loop when it is of the type.
template <class Loop>
Loop* NewGameIn(vorn_test::HeadlessGame& game, uint32_t code, const std::string& map) {
  if (!NewGame(game)) return nullptr;
  Request(game, code, map);
  game.Step(2);
  return game.FrontLoop<Loop>();
}

// From the title's menu once it has faded in: its new game and the opening
// skipped. The town loop once it runs, else null (the failed checks say which
// step did not come).
inline TTownLoop* NewGameFromTheTitle(vorn_test::HeadlessGame& game) {
  EXPECT_NE(game.FrontLoop<TTitleLoop>(), nullptr) << "the title's menu";
  game.ScriptButtons({0x10});
  game.Step(121);
  EXPECT_NE(game.FrontLoop<TOpeningLoop>(), nullptr) << "the opening";
  game.Step(60);
  game.HoldButtons(0x20);
  for (int i = 0; i < 400 && game.FrontLoop<TTownLoop>() == nullptr; ++i) game.Step(1);
  game.HoldButtons(0);
  return game.FrontLoop<TTownLoop>();
}

// From the program's start: the logo, the prologue skipped, the menu's
// fade-in, then the title's new game into the town.
inline TTownLoop* IntoTheTownFromTheTitle(vorn_test::HeadlessGame& game) {
  game.Step(201);
  game.ScriptButtons({0x40});
  game.Step(181);
  return NewGameFromTheTitle(game);
}

// The pad word that moves the hero most nearly toward the point (x, z): the
// pad is read against the camera's view, up carrying him away from it.
inline uint32_t PadToward(const TCamera& camera, const D3DXVECTOR3& hero, float x, float z) {
  D3DXVECTOR3 view;
  camera.GetViewDirection(&view);
  const D3DXVECTOR3 right(view.z, 0, -view.x);
  const float wantX = x - hero.x, wantZ = z - hero.z;
  const float length = std::sqrt(wantX * wantX + wantZ * wantZ);
  const float ahead = (wantX * view.x + wantZ * view.z) / length;
  const float aside = (wantX * right.x + wantZ * right.z) / length;
  uint32_t word = 0;
  if (ahead > 0.38f) word |= ButtonUp;
  if (ahead < -0.38f) word |= ButtonDown;
  if (aside > 0.38f) word |= ButtonRight;
  if (aside < -0.38f) word |= ButtonLeft;
  return word;
}

}  // namespace field_steps
