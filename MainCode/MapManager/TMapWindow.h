// The full-screen map window: for now without field maps, with the save block
// of the cells the hero has walked through.
#pragma once

#include "Common/vornByteStream.h"

class TMapWindow {
 public:
  TMapWindow();
  virtual ~TMapWindow() = default;

  // The map block: u32 map count, then per map its name (u8 length with the
  // NUL, the bytes) and its visited cells (u32 count, the bytes).
  void Save(vornSDK::Common::IByteStream& stream) const;
  // Reads a map block; maps the window does not hold are read past.
  void Load(vornSDK::Common::IByteStream& stream);
  // New game: the window is replaced by a new one.
  static void Reset();
};

// The singleton, made on first use.
TMapWindow* GetMapWindow();
void ReleaseMapWindow();
