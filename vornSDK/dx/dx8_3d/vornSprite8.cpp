/*
 * Draws 2D sprites in batches. A draw call clips, scales and places the four corners, then queues
 * a copy of the sprite under its batch key. FlushSprites walks the keys in ascending order, writes
 * each batch into one shared vertex buffer and issues a draw call for each run of sprites with the
 * same mode and texture. Blend modes are state blocks recorded by RestoreSpriteResources, which
 * must have run before a flush can draw. Everything shares the single SpriteState, which takes no
 * lock.
 */
#include "dx/dx8_3d/vornSprite8.h"

#include <map>
#include <utility>
#include <vector>

#include "VTL/smart_ptr.h"
#include "dx/dx8_3d/vornD3D8.h"

namespace vornSDK::DX8 {

namespace {

// Counted in sprites, like SpriteState::capacity; the buffer itself is made for 1024 * 6 = 6144
// vertices.
constexpr uint32_t InitialCapacity = 1024;
constexpr UINT VerticesPerSprite = 6;
constexpr UINT SpriteBytes = VerticesPerSprite * sizeof(SpriteVertex);

// Blending adds source * source factor to destination * destination factor. Multiply therefore
// leaves only destination * source colour: 0.5 over 0.5 gives 0.25.
struct Preset {
  uint32_t modeValue;
  D3DBLEND source;
  D3DBLEND destination;
  DWORD blending;
};

// Recorded in this order.
constexpr Preset Presets[] = {
    {SpriteModeOpaque, D3DBLEND_ONE, D3DBLEND_ZERO, FALSE},
    {SpriteModeAlpha, D3DBLEND_SRCALPHA, D3DBLEND_INVSRCALPHA, TRUE},
    {SpriteModeMultiply, D3DBLEND_ZERO, D3DBLEND_SRCCOLOR, TRUE},
    {SpriteModeAdd, D3DBLEND_ONE, D3DBLEND_ONE, TRUE},
    {SpriteModeDarken, D3DBLEND_ZERO, D3DBLEND_INVSRCCOLOR, TRUE},
    {SpriteModeInvert, D3DBLEND_INVDESTCOLOR, D3DBLEND_ZERO, TRUE},
};

struct SpriteState {
  // The texture cache is touched first so that it outlives the queued
  // sprites' references at exit.
  SpriteState() { CTexture8 touch; }

  uint32_t virtualWidth = 640;
  uint32_t virtualHeight = 480;
  float scaleX = 1.0f;
  float scaleY = 1.0f;
  // The ordered map sets the drawing order: lower keys are drawn first and end up beneath higher
  // ones. A flush empties the vectors but keeps the entries.
  std::map<int32_t, std::vector<CSprite>> batches;
  std::map<uint32_t, DWORD> presets;
  VTL::smart_ptr<IDirect3DVertexBuffer8> vertexBuffer;
  uint32_t capacity = 0;
  SpriteFlushHook flushHook = nullptr;
  ISpriteFlushObserver* observer = nullptr;
  // The batch the last sprite went into: most sprites of a frame share a key.
  int32_t lastKey = 0;
  // Map entries stay where they are when other keys are added, so this pointer holds until the map
  // itself is cleared, and must be reset then.
  std::vector<CSprite>* lastBatch = nullptr;
};

SpriteState& State() {
  static SpriteState state;
  return state;
}

IDirect3DDevice8* Device() { return CD3D8::GetInstance().device.operator->(); }

// Neighbouring sprites drawn by one call. Three sprites sharing mode and texture, then a different
// one, give the runs (vertex 0, 6 triangles) and (vertex 18, 2 triangles). The texture pointer
// refers into the batch, so a run is valid only until the batch changes.
struct Run {
  UINT firstVertex;
  UINT triangles;
  uint32_t modeValue;
  const CTexture8* texture;
};

// One axis of a clip: the span [at, at + size) cut to [low, high). False
// when nothing of it is left.
bool ClipSpan(float& at, float& size, float low, float high) {
  // The span at -10 of size 50 cut to [0, 30) first becomes 0 with size 40, then size 30. The
  // upper cut relies on the lower one having moved the start already.
  if (at < low) {
    size -= low - at;
    at = low;
  }
  if (at + size > high) size -= (at + size) - high;
  return !(size <= 0.0f);
}

// The same for a span drawn from a texture span, which is cut in proportion
// (texels per pixel of the span before the cut).
bool ClipTexturedSpan(float& at, float& size, float& textureAt, float& textureSize, float low, float high) {
  // Taken before either cut, so both use the original ratio; size must not be zero, which the
  // caller checks. A span at -10 of size 40 showing texels 0 to 20 has k = 0.5; cut to [0, 20) it
  // starts at texel 5 and shows 10 texels.
  const float k = textureSize / size;
  if (at < low) {
    const float d = low - at;
    at = low;
    textureAt += d * k;
    size -= d;
    textureSize -= d * k;
  }
  if (at + size > high) {
    const float e = (at + size) - high;
    size -= e;
    textureSize -= e * k;
  }
  return !(size <= 0.0f || textureSize <= 0.0f);
}

// Virtual-screen coordinates to the back buffer's.
void ScaleToBackBuffer(float& x, float& y, float& w, float& h) {
  const SpriteState& state = State();
  x *= state.scaleX;
  w *= state.scaleX;
  y *= state.scaleY;
  h *= state.scaleY;
}

// A draw with its own texture rectangle leaves the sprite's as it was.
struct TextureCoordinates {
  float u[4], v[4];
};

TextureCoordinates KeepTextureCoordinates(const SpriteVertex (&corners)[4]) {
  TextureCoordinates kept;
  for (int i = 0; i < 4; ++i) {
    kept.u[i] = corners[i].u;
    kept.v[i] = corners[i].v;
  }
  return kept;
}

void RestoreTextureCoordinates(SpriteVertex (&corners)[4], const TextureCoordinates& kept) {
  for (int i = 0; i < 4; ++i) {
    corners[i].u = kept.u[i];
    corners[i].v = kept.v[i];
  }
}

void DeletePresets(SpriteState& state) {
  for (const auto& [mode, token] : state.presets) {
    if (token != NoStateBlock) Device()->DeleteStateBlock(token);
  }
  state.presets.clear();
}

void MakeVertexBuffer(SpriteState& state) {
  state.vertexBuffer = VTL::make_released_ptr(
      CD3D8::GetInstance().CreateVertexBuffer(state.capacity * VerticesPerSprite, SpriteFVF, BuilderBufferPool, 0));
}

void FlushSpriteBatch(std::vector<CSprite>& batch, std::vector<Run>& runs) {
  const size_t n = batch.size();
  if (n == 0) return;
  SpriteState& state = State();
  // Grows by doubling, so 3000 sprites take the capacity from 1024 through 2050 to 4102. The added
  // 2 lets growth start from a capacity of 0. The old buffer is let go before the larger one is
  // made.
  if (n > state.capacity) {
    while (n > state.capacity) state.capacity = state.capacity * 2 + 2;
    state.vertexBuffer.reset();
    MakeVertexBuffer(state);
  }
  // An empty holder raises CNullPointerException here.
  IDirect3DVertexBuffer8* buffer = state.vertexBuffer.operator->();
  BYTE* bytes = nullptr;
  // Each batch fills the buffer from its start into fresh storage, so the
  // draws of the batches before keep reading their own vertices. A failed
  // lock keeps the batch for the next flush.
  if (FAILED(buffer->Lock(0, static_cast<UINT>(n) * SpriteBytes, &bytes, D3DLOCK_DISCARD))) return;

  SpriteVertex* out = reinterpret_cast<SpriteVertex*>(bytes);
  runs.clear();
  for (size_t i = 0; i < n; ++i) {
    const CSprite& sprite = batch[i];
    const SpriteVertex* c = sprite.corners;
    // Two triangles that share the edge from top right to bottom left, with the same winding.
    out[0] = c[SpriteTopLeft];
    out[1] = c[SpriteTopRight];
    out[2] = c[SpriteBottomLeft];
    out[3] = c[SpriteTopRight];
    out[4] = c[SpriteBottomRight];
    out[5] = c[SpriteBottomLeft];
    out += VerticesPerSprite;
    // Only the previous run is compared, because merging across a sprite in between would change
    // which one lies on top.
    if (!runs.empty() && runs.back().modeValue == sprite.modeValue &&
        runs.back().texture->GetTexture() == sprite.texture.GetTexture()) {
      runs.back().triangles += 2;
    } else {
      runs.push_back({static_cast<UINT>(i * VerticesPerSprite), 2, sprite.modeValue, &sprite.texture});
    }
  }

  IDirect3DDevice8* device = Device();
  if (SUCCEEDED(buffer->Unlock()) && SUCCEEDED(device->SetStreamSource(0, buffer, sizeof(SpriteVertex)))) {
    for (const Run& run : runs) {
      auto preset = state.presets.find(run.modeValue);
      // Sprites of a mode without a preset are passed over, yet they leave the queue with the rest
      // of the batch.
      if (preset == state.presets.end()) continue;
      if (FAILED(device->ApplyStateBlock(preset->second))) continue;
      run.texture->SetStage(0);
      device->DrawPrimitive(D3DPT_TRIANGLELIST, run.firstVertex, run.triangles);
    }
  }
  // Comes after the draws because the runs point at textures inside the batch. It also runs when
  // the unlock or the stream call failed, so those sprites are not tried again.
  batch.clear();
}

}  // namespace

// ---- sprites ----------------------------------------------------------------------------

CSprite::CSprite(const std::string& textureName, uint32_t mode, int32_t key, uint32_t levels, uint32_t pool,
                 uint32_t usage)
    : texture(CTexture8::Load(textureName, levels, pool, usage)) {
  Initialize(mode, key);
}

CSprite::CSprite(uint32_t mode, int32_t key) { Initialize(mode, key); }

void CSprite::Initialize(uint32_t mode, int32_t key) {
  static constexpr float Us[4] = {0.0f, 1.0f, 0.0f, 1.0f};
  static constexpr float Vs[4] = {0.0f, 0.0f, 1.0f, 1.0f};
  // Starts as opaque white with texture coordinates from 0 to 1, which cover the whole texture
  // whatever its size.
  for (int i = 0; i < 4; ++i) corners[i] = {0.0f, 0.0f, 1.0f, 1.0f, 0xFFFFFFFF, 0xFFFFFFFF, Us[i], Vs[i]};
  modeValue = mode;
  batchKey = key;
}

void CSprite::Draw(float x, float y, float w, float h, const RECT* clip, bool virtualScreen) {
  if (modeValue == SpriteModeHidden) return;
  if (clip != nullptr) {
    if (w <= 0.0f || h <= 0.0f) return;
    const float left = static_cast<float>(clip->left), right = static_cast<float>(clip->right);
    const float top = static_cast<float>(clip->top), bottom = static_cast<float>(clip->bottom);
    // Clipping comes before scaling, so the clip rectangle is in the same coordinates as x and y:
    // virtual ones when virtualScreen is set.
    if (!ClipSpan(x, w, left, right) || !ClipSpan(y, h, top, bottom)) return;
  }
  if (virtualScreen) ScaleToBackBuffer(x, y, w, h);
  SetCorners(x, y, w, h);
  Queue();
}

void CSprite::DrawRect(float x, float y, float w, float h, float su, float sv, float sw, float sh, const RECT* clip,
                       bool flipH, bool flipV, bool virtualScreen) {
  if (modeValue == SpriteModeHidden) return;
  if (clip != nullptr) {
    if (w <= 0.0f || h <= 0.0f) return;
    const float left = static_cast<float>(clip->left), right = static_cast<float>(clip->right);
    const float top = static_cast<float>(clip->top), bottom = static_cast<float>(clip->bottom);
    if (!ClipTexturedSpan(x, w, su, sw, left, right) || !ClipTexturedSpan(y, h, sv, sh, top, bottom)) return;
  }
  if (virtualScreen) ScaleToBackBuffer(x, y, w, h);
  const TextureCoordinates kept = KeepTextureCoordinates(corners);
  SetCorners(x, y, w, h);
  // The flips below swap the coordinates written here, so they have to follow it. Queue then
  // copies the sprite, after which the sprite's own coordinates can be put back.
  SetTextureRect(su, sv, sw, sh);
  if (flipH) {
    std::swap(corners[SpriteTopLeft].u, corners[SpriteTopRight].u);
    std::swap(corners[SpriteBottomLeft].u, corners[SpriteBottomRight].u);
  }
  if (flipV) {
    std::swap(corners[SpriteTopLeft].v, corners[SpriteBottomLeft].v);
    std::swap(corners[SpriteTopRight].v, corners[SpriteBottomRight].v);
  }
  Queue();
  RestoreTextureCoordinates(corners, kept);
}

void CSprite::DrawRotated(float cx, float cy, float w, float h, float su, float sv, float sw, float sh,
                          const D3DXMATRIX* transform, bool virtualScreen) {
  if (virtualScreen) ScaleToBackBuffer(cx, cy, w, h);
  const TextureCoordinates kept = KeepTextureCoordinates(corners);
  // The corners are laid out around the origin so that the transform turns them about the sprite's
  // centre, which is added afterwards. Scaling was done before, so unequal screen scales do not
  // skew a turned sprite.
  const float hw = w / 2.0f, hh = h / 2.0f;
  const D3DXVECTOR3 relative[4] = {{-hw, -hh, 0.0f}, {hw, -hh, 0.0f}, {-hw, hh, 0.0f}, {hw, hh, 0.0f}};
  SetTextureRect(su, sv, sw, sh);
  for (int i = 0; i < 4; ++i) {
    D3DXVECTOR4 turned;
    // Transforms the offset as a point, so a translation in the matrix moves the sprite as well.
    D3DXVec3Transform(&turned, &relative[i], transform);
    corners[i].x = turned.x + cx;
    corners[i].y = turned.y + cy;
  }
  Queue();
  RestoreTextureCoordinates(corners, kept);
}

void CSprite::SetCorners(float x, float y, float w, float h) {
  // The half-pixel shift lines texels up with pixels.
  const float left = x - 0.5f, top = y - 0.5f;
  corners[SpriteTopLeft].x = left;
  corners[SpriteTopLeft].y = top;
  corners[SpriteTopRight].x = left + w;
  corners[SpriteTopRight].y = top;
  corners[SpriteBottomLeft].x = left;
  corners[SpriteBottomLeft].y = top + h;
  corners[SpriteBottomRight].x = left + w;
  corners[SpriteBottomRight].y = top + h;
}

void CSprite::SetTextureRect(float su, float sv, float sw, float sh) {
  const float width = static_cast<float>(texture.GetWidth());
  const float height = static_cast<float>(texture.GetHeight());
  // Avoids dividing by zero when the texture has no width; the coordinates then stay as they were.
  // Otherwise texels 64 to 96 of a 256 wide texture become u 0.25 to 0.375.
  if (texture.GetWidth() == 0) return;
  const float u0 = su / width, u1 = (su + sw) / width;
  const float v0 = sv / height, v1 = (sv + sh) / height;
  corners[SpriteTopLeft].u = u0;
  corners[SpriteTopLeft].v = v0;
  corners[SpriteTopRight].u = u1;
  corners[SpriteTopRight].v = v0;
  corners[SpriteBottomLeft].u = u0;
  corners[SpriteBottomLeft].v = v1;
  corners[SpriteBottomRight].u = u1;
  corners[SpriteBottomRight].v = v1;
}

// Stores a full copy, so the same sprite can be changed and drawn again within a frame. Within a
// key, sprites keep the order in which they were queued.
void CSprite::Queue() const {
  SpriteState& state = State();
  if (state.lastBatch == nullptr || state.lastKey != batchKey) {
    state.lastBatch = &state.batches[batchKey];
    state.lastKey = batchKey;
  }
  state.lastBatch->push_back(*this);
}

void CSprite::SetColor(CSprite& sprite, D3DCOLOR color) {
  for (SpriteVertex& corner : sprite.corners) corner.diffuse = color;
}

void CSprite::SetRGB(CSprite& sprite, D3DCOLOR rgb) {
  // Keeps each corner's own alpha: 0x80FFFFFF with rgb 0xFF112233 becomes 0x80112233.
  for (SpriteVertex& corner : sprite.corners) corner.diffuse = (corner.diffuse & 0xFF000000u) | (rgb & 0x00FFFFFFu);
}

void CSprite::SetAlpha(CSprite& sprite, uint32_t alpha) {
  // Only the low eight bits of alpha survive the shift, so 256 gives 0, not full opacity.
  for (SpriteVertex& corner : sprite.corners) corner.diffuse = (corner.diffuse & 0x00FFFFFFu) | (alpha << 24);
}

// ---- module -------------------------------------------------------------------------------

void SetSpriteScreenSize(uint32_t virtualWidth, uint32_t virtualHeight, uint32_t realWidth, uint32_t realHeight) {
  SpriteState& state = State();
  state.virtualWidth = virtualWidth;
  state.virtualHeight = virtualHeight;
  // A real width of 1280 over a virtual 640 gives 2, so x = 100 lands at 200. The virtual sizes
  // must not be zero.
  state.scaleX = static_cast<float>(realWidth) / static_cast<float>(virtualWidth);
  state.scaleY = static_cast<float>(realHeight) / static_cast<float>(virtualHeight);
}

float GetSpriteScaleX() { return State().scaleX; }
float GetSpriteScaleY() { return State().scaleY; }
uint32_t GetSpriteVirtualWidth() { return State().virtualWidth; }
uint32_t GetSpriteVirtualHeight() { return State().virtualHeight; }

void FlushSprites() {
  SpriteState& state = State();
  static std::vector<Run> runs;
  if (state.observer != nullptr) {
    // Runs before the batches are emptied, so the observer sees the sprites in drawing order. It
    // must not queue sprites from this call, since that could move the vector being walked.
    for (const auto& [key, batch] : state.batches) {
      for (const CSprite& sprite : batch) state.observer->OnSpriteFlushed(sprite);
    }
  }
  for (auto& [key, batch] : state.batches) FlushSpriteBatch(batch, runs);
  // The hook runs after the sprite draws; sprites it queues wait for the next flush. The observer
  // is read again afterwards, so a change made by the hook counts.
  if (state.flushHook != nullptr) state.flushHook();
  if (state.observer != nullptr) state.observer->OnFlushEnd();
}

// Lets other drawing code use a sprite blend mode; a mode without a preset leaves the device as it
// is.
void ApplySpriteBlend(uint32_t modeValue) {
  SpriteState& state = State();
  auto preset = state.presets.find(modeValue);
  if (preset != state.presets.end()) Device()->ApplyStateBlock(preset->second);
}

void SetSpriteFlushHook(SpriteFlushHook hook) { State().flushHook = hook; }

void SetSpriteFlushObserver(ISpriteFlushObserver* observer) { State().observer = observer; }

ISpriteFlushObserver* GetSpriteFlushObserver() { return State().observer; }

void InitializeSprites() {
  // Recording the presets makes the vertex buffer too.
  RestoreSpriteResources();
}

void ReleaseSpriteResources() {
  SpriteState& state = State();
  // Drops sprites still waiting to be flushed, along with their hold on textures. The cached batch
  // pointer would dangle after this, hence the reset on the next line.
  state.batches.clear();
  state.lastBatch = nullptr;
  ReleaseSpriteVertexBuffer();
  DeletePresets(state);
}

void RestoreSpriteResources() {
  SpriteState& state = State();
  CD3D8& d3d = CD3D8::GetInstance();
  IDirect3DDevice8* device = Device();
  // Blocks of an earlier recording that was never released would leak.
  DeletePresets(state);
  for (const Preset& preset : Presets) {
    // From here to EndStateBlock the device records state calls instead of applying them. A mode
    // whose recording cannot begin gets no preset, and its sprites are not drawn.
    if (FAILED(device->BeginStateBlock())) continue;
    d3d.ResetRenderStates(true);
    device->SetRenderState(D3DRS_SRCBLEND, preset.source);
    device->SetRenderState(D3DRS_DESTBLEND, preset.destination);
    device->SetRenderState(D3DRS_ALPHABLENDENABLE, preset.blending);
    // The vertex format is part of the block, so a flush sets only the block, the texture and the
    // stream.
    device->SetVertexShader(SpriteFVF);
    device->SetRenderState(D3DRS_ZENABLE, FALSE);
    device->SetRenderState(D3DRS_ZWRITEENABLE, FALSE);
    device->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
    device->SetRenderState(D3DRS_FOGENABLE, FALSE);
    device->SetTextureStageState(0, D3DTSS_ADDRESSU, D3DTADDRESS_CLAMP);
    device->SetTextureStageState(0, D3DTSS_ADDRESSV, D3DTADDRESS_CLAMP);
    device->SetTextureStageState(0, D3DTSS_MAGFILTER, D3DTEXF_LINEAR);
    device->SetTextureStageState(0, D3DTSS_MINFILTER, D3DTEXF_LINEAR);
    device->SetTextureStageState(0, D3DTSS_MIPFILTER, D3DTEXF_NONE);
    DWORD token = NoStateBlock;
    device->EndStateBlock(&token);
    state.presets[preset.modeValue] = token;
  }
  d3d.ResetRenderStates(false);
  ReleaseSpriteVertexBuffer();
  // Starts again at the initial capacity, even if an earlier batch had made the buffer grow.
  CreateSpriteVertexBuffer();
}

void CreateSpriteVertexBuffer() {
  SpriteState& state = State();
  state.capacity = InitialCapacity;
  MakeVertexBuffer(state);
}

void ReleaseSpriteVertexBuffer() {
  SpriteState& state = State();
  // With a capacity of 0, the next batch that is not empty makes a new buffer by itself.
  state.capacity = 0;
  state.vertexBuffer.reset();
}

uint32_t GetSpriteCapacity() { return State().capacity; }

size_t GetQueuedSpriteCount() {
  size_t count = 0;
  for (const auto& [key, batch] : State().batches) count += batch.size();
  return count;
}

// Lists the sprites in drawing order, by ascending key. The pointers lead into the batches, so
// queueing another sprite, flushing or releasing can invalidate them.
std::vector<const CSprite*> GetQueuedSprites() {
  std::vector<const CSprite*> queued;
  for (const auto& [key, batch] : State().batches) {
    for (const CSprite& sprite : batch) queued.push_back(&sprite);
  }
  return queued;
}

bool HasSpritePreset(uint32_t modeValue) { return State().presets.count(modeValue) != 0; }

}  // namespace vornSDK::DX8
