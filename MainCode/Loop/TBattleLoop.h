// The dungeon loop: it loads a dungeon map with its events, objects and the
// time the map was away, builds the hero with its weapon, the field camera
// and the interface, runs one field frame 40 times a second (input, map
// screen, pause and skip keys, events, hero, sound, field characters, hits,
// triggers, bodies, interface, shoulder camera; the command queues alone
// while the field is stopped) and hands over to a new loading loop on the
// scene request that leaves the field. A shatter running from the previous
// scene goes on over this one; one started in the frame of the hand-over
// goes on over the next.
//
// Only the frame update is guarded: a failure in it is logged and the field
// goes on from the next frame. The constructor and the draw let failures
// through; a map whose field record is not a dungeon's raises
// "不正なマップのロード" once everything is built.
#pragma once

#include <cstdint>
#include <string>

#include "Loop/TFieldLoop.h"

class TBattleLoop : public TFieldLoop {
 public:
  static constexpr const char* LabyrinthName = "キャロドの迷宮";
  static constexpr uint32_t FloorTime = 8400;
  static constexpr uint32_t MostTime = 12000;

  TBattleLoop(vornSDK::AppFrame::CGameWnd* owner, const std::string& mapFileName, uint32_t entry);
  ~TBattleLoop() override;

  // The shatter's step, then the frame update unless the shatter holds the
  // field; a failing frame update is logged and answers 0x08.
  uint32_t GuardedUpdate();
  uint32_t UpdateFrame();
  void Draw();
  // The scene into a scene the caller has begun: the scene tree, the render
  // modes, the interface, the message window over it, then the queued sprites.
  void DrawScene();

  // The object updates the entry ran to catch the map up on its time away.
  uint32_t GetCatchUpFrames() const { return catchUpFrames; }

 private:
  // The area's notice (with the labyrinth's floor) and the floor's time.
  void EnterArea();
  void RunFieldCamera();
  // The scene request taken; on the hand-over, a shatter started in this
  // frame goes on over the next map instead of ending with this loop.
  uint32_t TakeRequest();

  uint32_t catchUpFrames = 0;
};
