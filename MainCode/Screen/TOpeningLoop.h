// The opening of every new game: a background fades in and the prologue
// scrolls up in 20-pixel strips of two text images, each fading in as it
// rises and out before it leaves, to the title music. Any action button from
// frame 61 on skips the rest. At the end everything fades, the first map's
// scene change is queued with the event manager and the loading loop takes
// over.
#pragma once

#include <cstdint>
#include <vector>

#include "AppFrame/vornGameLoop.h"
#include "dx/dx8_3d/vornCamera.h"
#include "dx/dx8_3d/vornSprite8.h"

namespace vornSDK::AppFrame {
class CGameWnd;
}

struct TOpeningLine {
  vornSDK::DX8::CSprite* sprite;  // text1 or text2, not owned
  int32_t sourceTop;
  float y;
  float alpha;
};

class TOpeningLoop : public vornSDK::AppFrame::CGameLoop {
 public:
  static constexpr const char* FirstMap = "id_00.bmap";

  explicit TOpeningLoop(vornSDK::AppFrame::CGameWnd* main);
  ~TOpeningLoop() override = default;

  uint32_t UpdateScroll();
  uint32_t UpdateLeave();
  void Draw();

  bool IsLeaving() const { return leaving; }
  uint32_t GetFrame() const { return frame; }
  const std::vector<TOpeningLine>& GetLines() const { return lines; }

 private:
  uint32_t Run() { return leaving ? UpdateLeave() : UpdateScroll(); }
  void MoveLines(float factor);

  // The application object: its loop stack, window and Destroy.
  vornSDK::AppFrame::CGameWnd* main;
  vornSDK::DX8::CCamera camera;
  uint32_t frame = 0;
  vornSDK::DX8::CSprite background;
  vornSDK::DX8::CSprite text1;
  vornSDK::DX8::CSprite text2;
  std::vector<TOpeningLine> lines;
  bool leaving = false;
};
