/*
 * Renders glyphs on demand into the cells of one texture and queues quads that sample them.
 * DrawText walks the layout and GetGlyphCell finds or renders each glyph. A queued quad knows its
 * cell only by texture coordinates, so a cell whose code is in `pending` must not be overwritten
 * before a sprite flush. The texture stays locked over the misses of one DrawText, and is unlocked
 * before a flush and at the end. The caches sit in a registry under handles, which the device
 * service empties when the device ends.
 */
#include "dx/dx8_3d/vornTextCache8.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <optional>

#include "Common/vornException.h"
#include "Common/vornLog.h"
#include "dx/dx8_3d/vornD3D8Services.h"
#include "dx/dx8_3d/vornGlyphConverter.h"
#include "dx/dx8_3d/vornSprite8.h"
#include "dx/dx8_3d/vornTextureDevice.h"

namespace vornSDK::DX8 {

namespace {

// FIXED stores the fraction before the whole part, so {0, 1} is 1.0 and the matrix reads 1, 0, 0,
// 1.
const MAT2 IdentityTransform = {{0, 1}, {0, 0}, {0, 0}, {0, 1}};

class CGdiGlyphSource : public IGlyphSource {
 public:
  HDC CreateContext() override { return CreateCompatibleDC(nullptr); }
  HGDIOBJ Select(HDC dc, HGDIOBJ object) override { return SelectObject(dc, object); }
  BOOL GetMetrics(HDC dc, TEXTMETRICA* metrics) override { return GetTextMetricsA(dc, metrics); }
  DWORD GetOutline(HDC dc, UINT code, GLYPHMETRICS* metrics, DWORD bufferSize, void* buffer) override {
    return GetGlyphOutlineA(dc, code, GGO_GRAY4_BITMAP, metrics, bufferSize, buffer, &IdentityTransform);
  }
  void DeleteContext(HDC dc) override { DeleteDC(dc); }
};

IGlyphSource* installedSource = nullptr;

std::map<uint32_t, VTL::smart_ptr<CTextCache8>>& Registry() {
  static std::map<uint32_t, VTL::smart_ptr<CTextCache8>> caches;
  return caches;
}

// Not reset by ReleaseTextCaches, so a handle kept from before a release does not soon match a
// newer cache.
uint32_t lastHandle = 0;
// Empty until a device has answered; ReleaseTextCaches empties it again.
std::optional<bool> alphaGlyphFormat;

// Ties the caches to the device's life. After Release the old handles find nothing, so a text
// sprite kept past it throws on its next draw and has to be made again with a new handle.
class CTextService : public IDeviceService {
 public:
  void Initialize() override {
    BuildGlyphLevelTables();
    SetSpriteFlushHook(&ClearPendingGlyphs);
  }
  void Release() override { ReleaseTextCaches(); }
};

}  // namespace

// Never destroyed: caches still registered at exit give their device
// contexts back to it from the registry's exit-time destructor.
IGlyphSource& GdiGlyphSource() {
  static auto* source = new CGdiGlyphSource;
  return *source;
}

void SetGlyphSource(IGlyphSource* source) { installedSource = source; }

CTextCache8::CTextCache8(const CFont8& fontIn, uint32_t width, uint32_t height, uint32_t handle) : font(fontIn) {
  LOGFONTA& description = font.GetDescription();
  if (description.lfHeight == 12 || description.lfHeight == 18) {
    // Small faces are rendered 20 high and drawn squeezed to the asked height.
    const LONG asked = description.lfHeight;
    description.lfHeight = 20;
    font.Recreate();
    // 12 gives 0.6 and 18 gives 0.9.
    verticalScale = static_cast<float>(asked) / 20.0f;
  }
  // A cell is as wide as a double-byte glyph, two font widths; a single-byte glyph uses its left
  // half.
  cellWidth = 2 * static_cast<uint32_t>(description.lfWidth);
  cellHeight = static_cast<uint32_t>(description.lfHeight);
  ITextureDevice* device = GetTextureDevice();
  format = device != nullptr ? device->GetTextureFormat(3) : D3DFMT_UNKNOWN;

  IDirect3DTexture8* made = nullptr;
  if (device != nullptr && cellWidth != 0 && cellHeight != 0) {
    // Both sides are halved when creation fails, until the size or the cell estimate is too small.
    // With 20 x 20 cells, 256 x 256 gives 12 * 256 / 20 = 153 and is tried; 128 x 128 gives 6 *
    // 128 / 20 = 38 and ends the loop with no texture. The wide cast keeps the product from
    // overflowing.
    while (width >= 128 && height >= 128 &&
           static_cast<uint64_t>(width / cellWidth) * height / cellHeight >= 64) {
      made = device->CreateTexture(width, height, format, 1, D3DPOOL_MANAGED, 0);
      if (made != nullptr) break;
      width /= 2;
      height /= 2;
    }
  }
  if (made == nullptr) {
    throw Common::CException("pTextTexture\r\nテキスト表示用テクスチャを作成出来ませんでした。", __FILE__, __LINE__);
  }
  texture = CTexture8::Register(Common::MakeString("vOrNtXtChId%lu", static_cast<unsigned long>(handle)), made);

  // GGO_GRAY4_BITMAP uses one byte per pixel, so this is room for twice the cell's area: 800 bytes
  // for a 20 x 20 cell.
  glyphBufferSize = 2 * cellHeight * cellWidth;
  glyphBuffer.reset(new uint8_t[glyphBufferSize](), true, glyphBufferSize, true);

  columns = width / cellWidth;
  rows = height / cellHeight;
  const uint32_t count = columns * rows;
  cells.reset(new GlyphCell[count], true, count, true);
  for (uint32_t i = 0; i < count; ++i) cells[i] = GlyphCell{i % columns, i / columns, 0, 0};

  source = installedSource != nullptr ? installedSource : &GdiGlyphSource();
  dc = source->CreateContext();
  if (dc != nullptr) displaced = source->Select(dc, font.GetHandle());
  if (dc != nullptr && displaced != nullptr && source->GetMetrics(dc, &metrics)) return;
  // Undoes what succeeded and clears both handles, so that HasGdi is false and the destructor
  // leaves the context alone. The object itself stays usable with its texture and cells.
  if (dc != nullptr) {
    if (displaced != nullptr) source->Select(dc, displaced);
    source->DeleteContext(dc);
  }
  dc = nullptr;
  displaced = nullptr;
  Common::WriteLogLine("Failed CTextCache8 setup GDI",
                       Common::MakeString("%s(%lu)", Common::GetFileName(__FILE__).c_str(),
                                          static_cast<unsigned long>(__LINE__)));
}

CTextCache8::~CTextCache8() {
  Unlock();
  if (dc != nullptr) {
    // The font must leave the context before the `font` member is destroyed, which happens after
    // this body.
    if (displaced != nullptr) source->Select(dc, displaced);
    source->DeleteContext(dc);
  }
}

// The products are formed in double precision: 20 x 0.9f stays below 18 there,
// so an 18-pixel font draws 17-pixel lines.
int32_t CTextCache8::GetLineHeight() const {
  return static_cast<int32_t>(static_cast<double>(font.GetDescription().lfHeight) * verticalScale);
}

// The horizontal scale stays 1, so this is the font width, half a cell.
int32_t CTextCache8::GetUnit() const {
  return static_cast<int32_t>(static_cast<double>(font.GetDescription().lfWidth) * horizontalScale);
}

void CTextCache8::Unlock() {
  if (!IsLocked()) return;
  texture.GetTexture()->UnlockRect(0);
  locked = D3DLOCKED_RECT{};
}

// A hit only renews the stamp. A miss takes the cell with the lowest stamp, the first one on a
// tie, so unused cells (stamp 0) fill up before any glyph is displaced. The returned cell may be
// given to another code by a later miss.
GlyphCell* CTextCache8::GetGlyphCell(const GlyphCode& code) {
  const uint32_t count = GetCellCount();
  if (!HasGdi()) return count != 0 ? &cells[0] : nullptr;
  // One more increment would wrap to 0, the mark of an unused cell. Levelling all stamps to 1
  // loses the order of use once, and the next use gets 2.
  if (useCounter == std::numeric_limits<uint32_t>::max()) {
    for (uint32_t i = 0; i < count; ++i) cells[i].stamp = 1;
    useCounter = 1;
  }
  const auto hit = codeMap.find(code.code);
  if (hit != codeMap.end()) {
    GlyphCell& cell = cells[hit->second];
    cell.stamp = ++useCounter;
    return &cell;
  }

  uint32_t victimIndex = 0;
  for (uint32_t i = 1; i < count; ++i) {
    if (cells[i].stamp < cells[victimIndex].stamp) victimIndex = i;
  }
  GlyphCell& victim = cells[victimIndex];
  if (victim.stamp > 0 && IsPending(victim.code)) {
    // The old glyph is still queued: draw the queue before overwriting it.
    Unlock();
    // The texture has to be unlocked while the batches draw from it; the lock is taken again below
    // for the new glyph.
    FlushSprites();
    pending.clear();
  }
  // Keeps the map and the cells in step: without this the old code would still lead to a cell that
  // now shows another glyph.
  if (victim.stamp > 0) codeMap.erase(victim.code);
  codeMap[code.code] = victimIndex;
  victim.stamp = ++useCounter;
  victim.code = code.code;

  const uint32_t bytesPerTexel = GlyphBytesPerTexel(format);
  if (bytesPerTexel == 0) throw Common::CNullPointerException("null", __FILE__, __LINE__);
  // A lock left by an earlier miss of the same string is used again.
  if (!IsLocked()) {
    if (FAILED(texture.GetTexture()->LockRect(0, &locked, nullptr, 0)) || locked.pBits == nullptr) {
      locked = D3DLOCKED_RECT{};
      return &victim;
    }
  }

  GLYPHMETRICS glyph{};
  const DWORD size = source->GetOutline(dc, code.code, &glyph, glyphBufferSize, glyphBuffer.get());

  const uint32_t pitch = static_cast<uint32_t>(locked.Pitch);
  // Row 1, column 2 of 20 x 20 cells at two bytes per texel starts at 20 * pitch + 80 bytes.
  uint8_t* cellStart = static_cast<uint8_t*>(locked.pBits) + static_cast<size_t>(victim.row) * cellHeight * pitch +
                       static_cast<size_t>(victim.column) * cellWidth * bytesPerTexel;
  // Wipes the previous glyph, since the new one may cover less of the cell.
  for (uint32_t row = 0; row < cellHeight; ++row) {
    std::memset(cellStart + static_cast<size_t>(row) * pitch, 0, static_cast<size_t>(cellWidth) * bytesPerTexel);
  }
  // A code without a bitmap keeps its blank cell and stays mapped, so it is not rendered again
  // until evicted.
  if (size == 0 || size == GDI_ERROR) return &victim;
  // Clipped to the cell: a glyph reaching outside it never touches a
  // neighbour or memory beyond the texture.
  WriteGlyphIntoCell(format, glyphBuffer.get(), size < glyphBufferSize ? size : glyphBufferSize, glyph.gmBlackBoxX,
                     glyph.gmBlackBoxY, glyph.gmptGlyphOrigin.x, metrics.tmAscent - glyph.gmptGlyphOrigin.y,
                     cellStart, cellWidth, cellHeight, pitch);
  return &victim;
}

void CTextCache8::DrawText(int32_t x, int32_t y, int32_t lineSpacing, const RECT* clip,
                           const std::vector<GlyphCode>& codes, CSprite& sprite, bool virtualScreen) {
  // Unlocks once at the end, also when a look-up throws.
  struct UnlockAtEnd {
    CTextCache8* cache;
    ~UnlockAtEnd() { cache->Unlock(); }
  } unlockAtEnd{this};
  const int32_t lineHeight = GetLineHeight();
  LayoutGlyphs(codes, x, y, lineSpacing, clip, GetUnit(), lineHeight, [&](const GlyphPlacement& placed) {
    const GlyphCell* cell = GetGlyphCell(placed.code);
    if (cell == nullptr) return;
    // With 20-texel cells a double-byte glyph samples 20 texels and a single-byte one the left 10.
    const uint32_t sourceWidth = placed.code.doubleByte ? cellWidth : cellWidth / 2;
    // The source is the full cell height and the target the drawn line height, which does the
    // squeezing: 20 texel rows onto 12 pixels for a 12-pixel font.
    sprite.DrawRect(static_cast<float>(placed.x), static_cast<float>(placed.y), static_cast<float>(placed.advance),
                    static_cast<float>(lineHeight), static_cast<float>(cell->column * cellWidth),
                    static_cast<float>(cell->row * cellHeight), static_cast<float>(sourceWidth),
                    static_cast<float>(cellHeight), placed.clip, false, false, virtualScreen);
    // Inserting in place keeps the codes sorted and unique, as the binary search in IsPending
    // requires. Marking each glyph at once protects it from later misses in the same string.
    const auto at = std::lower_bound(pending.begin(), pending.end(), placed.code.code);
    if (at == pending.end() || *at != placed.code.code) pending.insert(at, placed.code.code);
  });
}

uint32_t CreateTextCache(const CFont8& font, uint32_t width, uint32_t height) {
  SetSpriteFlushHook(&ClearPendingGlyphs);
  auto& caches = Registry();
  try {
    uint32_t handle = lastHandle;
    // Skips 0, which means failure to the caller, and handles still registered when the counter
    // wraps.
    do {
      ++handle;
    } while (handle == 0 || caches.count(handle) != 0);
    VTL::smart_ptr<CTextCache8> cache(new CTextCache8(font, width, height, handle));
    caches[handle] = cache;
    // Reached only when the constructor did not throw, so a failed attempt uses up no handle.
    lastHandle = handle;
    return handle;
  }
  VORN_CATCH_REPORT(Common::WriteLogLine)
  return 0;
}

// The registry owns the cache; do not keep the pointer past ReleaseTextCaches.
CTextCache8* FindTextCache(uint32_t handle) {
  auto& caches = Registry();
  const auto found = caches.find(handle);
  return found != caches.end() ? found->second.get() : nullptr;
}

CTexture8 GetTextCacheTexture(uint32_t handle) {
  const CTextCache8* cache = FindTextCache(handle);
  return cache != nullptr ? cache->GetTexture() : CTexture8();
}

void ReleaseTextCaches() {
  // Taken out first, so that nothing finds a cache while it is destroyed.
  std::map<uint32_t, VTL::smart_ptr<CTextCache8>> released;
  released.swap(Registry());
  released.clear();
  // The next device may choose another glyph format.
  alphaGlyphFormat.reset();
}

void ClearPendingGlyphs() {
  for (auto& [handle, cache] : Registry()) cache->ClearPending();
}

bool IsAlphaGlyphFormat() {
  if (!alphaGlyphFormat) {
    ITextureDevice* device = GetTextureDevice();
    // This answer is not stored, so the question is asked again once a device exists.
    if (device == nullptr) return false;
    // The same index as in the cache constructor, so the answer fits the textures made there.
    const D3DFORMAT format = device->GetTextureFormat(3);
    alphaGlyphFormat = format == D3DFMT_A8R8G8B8 || format == D3DFMT_A4R4G4B4 || format == D3DFMT_A8R3G3B2;
  }
  return *alphaGlyphFormat;
}

// Also runs during static initialisation, through the constant below, so the functions called here
// must work before main.
void InstallTextService() {
  SetDeviceService(DeviceService::Text, VTL::smart_ptr<IDeviceService>(new CTextService));
  SetSpriteFlushHook(&ClearPendingGlyphs);
}

// A program that draws text has the service from its start.
[[maybe_unused]] const bool textServiceInstalled = (InstallTextService(), true);

}  // namespace vornSDK::DX8
