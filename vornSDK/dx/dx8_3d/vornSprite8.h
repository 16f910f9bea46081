// Sprites: textured screen-space quads, the whole 2D drawing of the program.
// Drawing a sprite queues a placed, clipped copy of it into the batch of its
// key; FlushSprites draws every batch once a frame in ascending key order
// through one shared dynamic vertex buffer, one draw call per run of
// consecutive sprites that share a blend preset and a texture. Screens are laid
// out on a virtual screen (640 x 480) scaled to the back buffer.
// Main thread only; the module takes no lock.
#pragma once

#include <windows.h>
#include <d3d8.h>
#include <d3dx8math.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "dx/dx8_3d/vornTexture8.h"

namespace vornSDK::DX8 {

// D3DFVF_XYZRHW | D3DFVF_DIFFUSE | D3DFVF_SPECULAR | D3DFVF_TEX1
inline constexpr DWORD SpriteFVF = 0x1C4;

struct SpriteVertex {
  float x, y, z, rhw;  // screen pixels
  D3DCOLOR diffuse;
  D3DCOLOR specular;
  float u, v;
};
static_assert(sizeof(SpriteVertex) == 32);

// Blend presets (the mode value of a sprite).
inline constexpr uint32_t SpriteModeHidden = 0x01;    // not drawn
inline constexpr uint32_t SpriteModeOpaque = 0x20;    // one, zero, no blending
inline constexpr uint32_t SpriteModeAlpha = 0x30;     // source alpha, inverse source alpha
inline constexpr uint32_t SpriteModeMultiply = 0x40;  // zero, source colour
inline constexpr uint32_t SpriteModeAdd = 0x50;       // one, one
inline constexpr uint32_t SpriteModeDarken = 0x60;    // zero, inverse source colour
inline constexpr uint32_t SpriteModeInvert = 0x70;    // inverse destination colour, zero
// The usual batch key.
inline constexpr int32_t SpriteDefaultKey = 0;

// Corner order of CSprite::corners.
enum SpriteCorner : int { SpriteTopLeft = 0, SpriteTopRight = 1, SpriteBottomLeft = 2, SpriteBottomRight = 3 };

class CSprite {
 public:
  // Takes the texture with CTexture8::Load (name, levels, pool, usage).
  CSprite(const std::string& textureName, uint32_t modeValue, int32_t batchKey, uint32_t levels = 1,
          uint32_t pool = D3DPOOL_MANAGED, uint32_t usage = 0);
  // The empty texture.
  explicit CSprite(uint32_t modeValue = SpriteModeAlpha, int32_t batchKey = SpriteDefaultKey);
  CSprite(const CSprite&) = default;
  CSprite& operator=(const CSprite&) = default;
  virtual ~CSprite() = default;

  // Corners at 0, 0 with z and rhw 1, white diffuse and specular, the whole
  // texture; keeps the mode value and the key.
  void Initialize(uint32_t modeValue, int32_t batchKey);

  // Queues the sprite stretched over the rectangle. The clip rectangle is in
  // the same (virtual or real) coordinates as x and y; with `virtualScreen`
  // the result is scaled to the back buffer.
  void Draw(float x, float y, float width, float height, const RECT* clip = nullptr, bool virtualScreen = true);
  // Queues a part of the texture (source in texels); clipping trims the source
  // in proportion. The sprite keeps its own texture coordinates.
  void DrawRect(float x, float y, float width, float height, float sourceX, float sourceY, float sourceWidth,
                float sourceHeight, const RECT* clip = nullptr, bool flipHorizontally = false,
                bool flipVertically = false, bool virtualScreen = true);
  // Queues the sprite turned and scaled about its centre by `transform`.
  void DrawRotated(float centerX, float centerY, float width, float height, float sourceX, float sourceY,
                   float sourceWidth, float sourceHeight, const D3DXMATRIX* transform, bool virtualScreen = true);

  // Corner positions with the half-pixel shift.
  void SetCorners(float x, float y, float width, float height);
  // Corner texture coordinates of a source rectangle in texels; nothing for
  // the empty texture.
  void SetTextureRect(float sourceX, float sourceY, float sourceWidth, float sourceHeight);
  // Appends a copy in the current state to the batch of its key.
  void Queue() const;

  // The diffuse colour of the four corners: all of it, the low 24 bits, or
  // the top 8 bits.
  static void SetColor(CSprite& sprite, D3DCOLOR color);
  static void SetRGB(CSprite& sprite, D3DCOLOR rgb);
  static void SetAlpha(CSprite& sprite, uint32_t alpha);

  SpriteVertex corners[4];
  CTexture8 texture;
  uint32_t modeValue = SpriteModeAlpha;
  int32_t batchKey = SpriteDefaultKey;
};

// Virtual and real screen sizes; the scale is real / virtual per axis.
void SetSpriteScreenSize(uint32_t virtualWidth, uint32_t virtualHeight, uint32_t realWidth, uint32_t realHeight);
float GetSpriteScaleX();
float GetSpriteScaleY();
uint32_t GetSpriteVirtualWidth();
uint32_t GetSpriteVirtualHeight();

// Draws and empties every batch, then runs the end-of-flush hook.
void FlushSprites();
// Applies a preset's state block, for code that draws its own screen-space
// primitives with the sprite presets.
void ApplySpriteBlend(uint32_t modeValue);

// Inspection of a frame's 2D drawing (tests and tools): the observer sees every
// queued sprite when FlushSprites draws it, in drawing order, and every text
// sprite when it is drawn (before its glyphs are queued). Null: none.
class CText8;
class ISpriteFlushObserver {
 public:
  virtual ~ISpriteFlushObserver() = default;
  virtual void OnSpriteFlushed(const CSprite& sprite) = 0;
  virtual void OnTextDrawn(const CText8& text, int32_t x, int32_t y) { (void)text, (void)x, (void)y; }
  // After every FlushSprites, with or without sprites.
  virtual void OnFlushEnd() {}
};
void SetSpriteFlushObserver(ISpriteFlushObserver* observer);
ISpriteFlushObserver* GetSpriteFlushObserver();

// Called after the last batch of every flush (the glyph cache forgets the
// glyphs it used since the previous flush). Null: none.
using SpriteFlushHook = void (*)();
void SetSpriteFlushHook(SpriteFlushHook hook);

// Device moments: start (presets and vertex buffer), end or loss (everything
// dropped, queued sprites too), after a reset (made again).
void InitializeSprites();
void ReleaseSpriteResources();
void RestoreSpriteResources();
void CreateSpriteVertexBuffer();
void ReleaseSpriteVertexBuffer();

// For inspection: the vertex buffer's capacity in sprites, the sprites queued
// in all batches, and whether a preset of the mode value exists.
uint32_t GetSpriteCapacity();
size_t GetQueuedSpriteCount();
// The queued sprites in the order a flush draws them (ascending key, then
// queue order); valid until the next queue or flush.
std::vector<const CSprite*> GetQueuedSprites();
bool HasSpritePreset(uint32_t modeValue);

}  // namespace vornSDK::DX8
