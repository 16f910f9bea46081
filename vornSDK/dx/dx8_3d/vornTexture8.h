// Textures: counted references into one process-wide cache keyed by name. A
// name "pack.ptx/entry" is read from its texture pack once; code that makes a
// Direct3D texture itself registers it under a name of its own. Unreferenced
// entries stay cached until the next clean-up; default-pool textures are
// carried over a device reset as empty textures of the same description.
#pragma once

#include <windows.h>
#include <d3d8.h>

#include <atomic>
#include <cstdint>
#include <string>

#include "Common/vornByteStream.h"
#include "VTL/smart_ptr.h"

namespace vornSDK::DX8 {

class CTextureEntry {
 public:
  CTextureEntry(const std::string& name, IDirect3DTexture8* texture, uint32_t width, uint32_t height);
  CTextureEntry(const CTextureEntry&) = delete;
  CTextureEntry& operator=(const CTextureEntry&) = delete;

  // Takes over one reference of `texture` (may be null); the previous texture
  // is released.
  void SetTexture(IDirect3DTexture8* texture);

  IDirect3DTexture8* GetTexture() const { return texture; }
  const std::string& GetName() const { return name; }
  uint32_t GetWidth() const { return width; }
  uint32_t GetHeight() const { return height; }
  uint32_t GetRefCount() const { return refCount.load(std::memory_order_relaxed); }

 private:
  friend class CTexture8;

  std::atomic<uint32_t> refCount{0};
  // Declared before the holder so that destruction releases the texture first.
  std::string name;
  VTL::smart_ptr<IDirect3DTexture8> holder;
  IDirect3DTexture8* texture = nullptr;
  uint32_t width = 0;
  uint32_t height = 0;
};

class CTexture8 {
 public:
  // The empty texture.
  CTexture8();
  // A reference to `entry`, or to the empty texture for null.
  explicit CTexture8(CTextureEntry* entry);
  CTexture8(const CTexture8& other);
  CTexture8& operator=(const CTexture8& other);
  ~CTexture8();

  IDirect3DTexture8* GetTexture() const { return entry->texture; }
  uint32_t GetWidth() const { return entry->width; }
  uint32_t GetHeight() const { return entry->height; }
  const std::string& GetName() const { return entry->name; }
  CTextureEntry* GetEntry() const { return entry; }

  // Binds the texture to a stage; an entry without one draws the diffuse colour.
  void SetStage(uint32_t stage) const;
  bool GetLevelDesc(D3DSURFACE_DESC& desc, uint32_t level) const;
  VTL::smart_ptr<IDirect3DSurface8> GetSurfaceLevel(uint32_t level) const;

  // The cached entry, or the entry read from its pack. Throws CException
  // "NotFound <pack>" (also logged) when the pack cannot be opened.
  static CTexture8 Load(const std::string& name, uint32_t levels = 1, uint32_t pool = D3DPOOL_MANAGED,
                        uint32_t usage = 0);
  // Enters `texture` under `name`, taking over the caller's reference. An entry
  // already cached under the name stays alive for its references.
  static CTexture8 Register(const std::string& name, IDirect3DTexture8* texture);
  // The cached entry of the name, else the empty texture; never reads a pack.
  static CTexture8 Find(const std::string& name);

  // Clean-up: mode 1 strips every texture (device end), any other mode drops
  // only the unreferenced entries.
  static void ReleaseTextures(uint32_t mode);
  static void OnLostDevice();
  static void OnResetDevice();

  static void AddToCache(const std::string& name, const VTL::smart_ptr<CTextureEntry>& entry);
  static VTL::smart_ptr<CTextureEntry> FindInCache(const std::string& name);

  // Reads one entry of an open texture pack, positioned at its start. Failures
  // are logged, never thrown: the answer is the entry when it was cached, else
  // the empty texture. An entry whose palette and planes run past the pack is
  // damaged before anything is made or cached: the empty texture.
  static CTexture8 LoadFromPack(Common::IByteStream& pack, const std::string& fullName, uint32_t levels,
                                uint32_t pool, uint32_t usage);

  // Fills the alpha tables of the pixel writer; the device calls it at start.
  static void InitializeAlphaTables();
  // Writes a palettised image (with an optional alpha plane, one byte a pixel
  // like the indices) into level 0 of `texture` and rebuilds its other levels.
  // `width` and `height` are the texture's size; a texture smaller than the
  // image takes every n-th pixel.
  static void WritePixels(const BITMAPINFO* image, const uint8_t* indices, const uint8_t* alpha, D3DFORMAT format,
                          UINT width, UINT height, IDirect3DTexture8* texture);

 private:
  CTextureEntry* entry;
};

}  // namespace vornSDK::DX8
