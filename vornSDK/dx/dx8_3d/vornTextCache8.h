// The glyph text cache: one texture cut into equal cells that are filled on
// demand with Shift_JIS glyphs rendered by GDI in 17 grey levels, the least
// recently used cell giving way to a new glyph. Caches live in a process-wide
// registry under handles; text sprites (vornText8.h) draw through a handle.
// Main thread only; nothing here locks.
#pragma once

#include <windows.h>
#include <d3d8.h>

#include <algorithm>
#include <cstdint>
#include <map>
#include <vector>

#include "VTL/smart_ptr.h"
#include "dx/dx8_3d/vornFont8.h"
#include "dx/dx8_3d/vornGlyphLayout.h"
#include "dx/dx8_3d/vornTexture8.h"

namespace vornSDK::DX8 {

class CSprite;

// Where a cache gets its device context, metrics and glyph bitmaps: GDI,
// unless a test installs a source of its own.
class IGlyphSource {
 public:
  virtual ~IGlyphSource() = default;
  virtual HDC CreateContext() = 0;
  virtual HGDIOBJ Select(HDC dc, HGDIOBJ object) = 0;
  virtual BOOL GetMetrics(HDC dc, TEXTMETRICA* metrics) = 0;
  // GGO_GRAY4_BITMAP of the code with the identity transform.
  virtual DWORD GetOutline(HDC dc, UINT code, GLYPHMETRICS* metrics, DWORD bufferSize, void* buffer) = 0;
  virtual void DeleteContext(HDC dc) = 0;
};

IGlyphSource& GdiGlyphSource();
// The source of caches made from now on; null goes back to GDI. The caller
// keeps the source alive while caches made with it exist.
void SetGlyphSource(IGlyphSource* source);

struct GlyphCell {
  uint32_t column = 0;
  uint32_t row = 0;
  uint32_t code = 0;   // 0: none
  uint32_t stamp = 0;  // last use; 0: never used
};

class CTextCache8 {
 public:
  // Fonts 12 and 18 high are rendered 20 high and drawn squeezed back. The
  // texture is the largest of width x height, halved while needed, that gives
  // at least 64 cells and is at least 128 x 128; without one this throws
  // CException. A failed GDI set-up is logged and leaves a cache that renders
  // nothing. `handle` names the texture.
  CTextCache8(const CFont8& font, uint32_t width, uint32_t height, uint32_t handle);
  ~CTextCache8();
  CTextCache8(const CTextCache8&) = delete;
  CTextCache8& operator=(const CTextCache8&) = delete;

  // The cell holding the glyph, rendered into the least recently used cell on
  // a miss (the sprite queue is flushed first when that cell's glyph is still
  // queued). Without GDI the first cell, unrendered.
  GlyphCell* GetGlyphCell(const GlyphCode& code);
  // Lays the codes out from (x, y) and queues one quad of `sprite` per visible
  // glyph; a negative spacing means the drawn line height.
  void DrawText(int32_t x, int32_t y, int32_t lineSpacing, const RECT* clip, const std::vector<GlyphCode>& codes,
                CSprite& sprite, bool virtualScreen);
  // The sprite queue was flushed: no glyph of this cache is queued any more.
  void ClearPending() { pending.clear(); }

  const CTexture8& GetTexture() const { return texture; }
  const CFont8& GetFont() const { return font; }
  D3DFORMAT GetFormat() const { return format; }
  uint32_t GetCellWidth() const { return cellWidth; }
  uint32_t GetCellHeight() const { return cellHeight; }
  uint32_t GetColumns() const { return columns; }
  uint32_t GetRows() const { return rows; }
  uint32_t GetCellCount() const { return columns * rows; }
  const GlyphCell& GetCell(uint32_t index) const { return cells[index]; }
  float GetVerticalScale() const { return verticalScale; }
  float GetHorizontalScale() const { return horizontalScale; }
  // The drawn line height and the advance of a single-byte glyph.
  int32_t GetLineHeight() const;
  int32_t GetUnit() const;
  bool HasGdi() const { return dc != nullptr && displaced != nullptr; }
  bool IsLocked() const { return locked.pBits != nullptr; }
  bool IsPending(uint32_t code) const { return std::binary_search(pending.begin(), pending.end(), code); }
  uint32_t GetUseCounter() const { return useCounter; }
  // Lets tests reach the counter's wrap.
  void SetUseCounter(uint32_t value) { useCounter = value; }

 private:
  void Unlock();

  CFont8 font;
  VTL::smart_ptr<uint8_t> glyphBuffer;
  uint32_t glyphBufferSize = 0;
  IGlyphSource* source = nullptr;
  HDC dc = nullptr;
  HGDIOBJ displaced = nullptr;
  TEXTMETRICA metrics{};
  D3DLOCKED_RECT locked{};
  CTexture8 texture;
  D3DFORMAT format = D3DFMT_UNKNOWN;
  uint32_t useCounter = 0;
  uint32_t cellWidth = 0;
  uint32_t cellHeight = 0;
  uint32_t columns = 0;
  uint32_t rows = 0;
  VTL::smart_ptr<GlyphCell> cells;
  std::map<uint32_t, uint32_t> codeMap;  // code to cell index
  // Codes queued since the last flush, sorted; a vector keeps its room from
  // frame to frame where a set would allocate for every glyph.
  std::vector<uint32_t> pending;
  float horizontalScale = 1.0f;
  float verticalScale = 1.0f;
};

// Builds and registers a cache; 0 (the failure logged) when that fails.
uint32_t CreateTextCache(const CFont8& font, uint32_t width, uint32_t height);
// The registered cache of a handle, or null.
CTextCache8* FindTextCache(uint32_t handle);
// The glyph texture of a registered cache; the empty texture for an unknown
// handle.
CTexture8 GetTextCacheTexture(uint32_t handle);
// Destroys every cache (device end).
void ReleaseTextCaches();
// Empties the pending set of every cache; runs after every sprite flush.
void ClearPendingGlyphs();
// Whether glyph textures hold the coverage as alpha (A8R8G8B8, A4R4G4B4,
// A8R3G3B2). Worked out on the first call after the device started.
bool IsAlphaGlyphFormat();

// Registers the text service with the device: the level tables at start, the
// caches at end. Also hooks the pending sets to the sprite flush.
void InstallTextService();

}  // namespace vornSDK::DX8
