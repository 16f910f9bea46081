// The town loop: the dungeon loop's near twin for a town map. It loads the
// map and its events, builds the hero in its town set-up (armour on, no
// weapon) with the field camera, and runs a town frame 40 times a second:
// input, map screen, pause and skip keys (whatever the game-over flag says),
// the button tracker even while stopped, events, hero, sound, interface,
// effects, bodies and the shoulder camera. A town has no enemies, hits, field
// objects, field clock or shatter. It hands over to a new loading loop on
// the scene request that leaves the field.
//
// The frame update runs guarded: a failure is logged and the town goes on
// from the next frame. The constructor and the draw let failures through.
#pragma once

#include <cstdint>
#include <string>

#include "Loop/TFieldLoop.h"

class TTownLoop : public TFieldLoop {
 public:
  // The field kind of a town.
  static constexpr uint32_t TownFieldKind = 1;

  TTownLoop(vornSDK::AppFrame::CGameWnd* owner, const std::string& mapFileName, uint32_t entry);
  ~TTownLoop() override;

  // The updater: the frame update in the guard.
  uint32_t CallFrameUpdate();
  uint32_t UpdateFrame();
  void Draw();
  // The scene into a scene the caller has begun: the scene tree, the render
  // modes, the message window and the interface in the order of the message
  // window's layer flag (set: the window first), then the queued sprites.
  void DrawScene();

 private:
  void RunFieldCamera();
};
