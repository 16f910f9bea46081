// One light streak along a cut of the screen shatter: it shoots from the end
// of its segment to the start, its tail following more slowly, and counts as
// running until its head, its tail and its life have all reached their ends.
#pragma once

#include <d3d8.h>
#include <d3dx8math.h>

#include <cstdint>

#include "Interface/TIntRamp.h"
#include "Interface/TSmashCutter.h"
#include "Interface/TTween.h"
#include "VTL/smart_ptr.h"

class TSmashCrack {
 public:
  // Three numbers of the shared generator give the head's frames (2 to 8),
  // the tail's (5 to 10) and the life (6 to 12). The streak reaches 0.1
  // beyond both ends of the segment. A vertex buffer that cannot be made
  // raises CException.
  void Build(const TSmashSegment& segment, uint32_t width, uint32_t height);
  // Places the quad from the head and tail as they stand, then steps them and
  // the life; false once all three are at their ends.
  bool Update();
  // A fan of two triangles from its own buffer.
  void Draw(IDirect3DDevice8* device) const;

  // The quad's corners as the last update placed them.
  D3DXVECTOR3 corners[4];

  vornSDK::VTL::smart_ptr<IDirect3DVertexBuffer8> vertexBuffer;
  TTween head;
  TTween tail;
  TIntRamp life;
  D3DXVECTOR3 start{0.0f, 0.0f, 0.0f};
  D3DXVECTOR3 end{0.0f, 0.0f, 0.0f};
  D3DXVECTOR3 halfWidth{0.0f, 0.0f, 0.0f};
};
