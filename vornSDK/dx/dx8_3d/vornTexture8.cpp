/*
 * Shares textures by name through one process-wide cache of entries, each counting the CTexture8
 * references to it. Load, Find and Register end in a reference to an entry; a count of zero frees
 * nothing by itself but lets ReleaseTextures drop the entry. Around a device reset OnLostDevice
 * comes first, recording default-pool textures and letting them go, and OnResetDevice makes them
 * again inside the same entries, so references stay valid. The lock guards the maps and the
 * release list.
 */
#include "dx/dx8_3d/vornTexture8.h"

#include <list>
#include <map>

#include "Common/vornException.h"
#include "Common/vornLog.h"
#include "Common/vornString.h"
#include "Thread/vornCriticalSection.h"
#include "dx/dx8_3d/vornTextureDevice.h"

using namespace vornSDK::Common;
using vornSDK::Thread::CCriticalSection;
using vornSDK::Thread::CCriticalSectionLock;
using vornSDK::VTL::make_released_ptr;
using vornSDK::VTL::smart_ptr;

namespace vornSDK::DX8 {

namespace {

// A default-pool texture's description, kept over a device reset; `Size`
// holds the level count.
using LostTextureRecord = D3DSURFACE_DESC;

// Members are made in this order and destroyed in the reverse one.
struct TextureCache {
  CCriticalSection lock;
  std::map<std::string, smart_ptr<CTextureEntry>> entries;
  // Entries no longer found by name but possibly still referenced. CTexture8 holds a plain
  // pointer, so something has to keep them alive.
  std::list<smart_ptr<CTextureEntry>> releaseList;
  // Filled by OnLostDevice and used up by OnResetDevice, keyed like `entries`.
  std::map<std::string, LostTextureRecord> lostTextures;
};

// Never destroyed: textures held by the game's singletons, which are
// destroyed at exit after the cache was first used, still let their entries
// go then.
TextureCache& Cache() {
  static auto* cache = new TextureCache;
  return *cache;
}

IDirect3DDevice8* Device() {
  ITextureDevice* device = GetTextureDevice();
  return device ? device->GetDevice() : nullptr;
}

// The device holds a reference to each bound texture, so one left in a stage would outlive its
// release here.
void UnbindStages() {
  if (IDirect3DDevice8* device = Device()) {
    for (DWORD stage = 0; stage < 8; ++stage) device->SetTexture(stage, nullptr);
  }
}

bool ReadLevel0(IDirect3DTexture8* texture, D3DSURFACE_DESC& desc) {
  return texture != nullptr && SUCCEEDED(texture->GetLevelDesc(0, &desc));
}

}  // namespace

// ---- entries -----------------------------------------------------------------------

CTextureEntry::CTextureEntry(const std::string& name, IDirect3DTexture8* texture, uint32_t width, uint32_t height)
    : name(name), holder(make_released_ptr(texture)), texture(texture), width(width), height(height) {}

// The entry object stays the same, so every reference to it sees the new texture, or null, at
// once.
void CTextureEntry::SetTexture(IDirect3DTexture8* newTexture) {
  texture = newTexture;
  holder = make_released_ptr(newTexture);
}

// ---- references ----------------------------------------------------------------------

CTexture8::CTexture8() : CTexture8(nullptr) {}

CTexture8::CTexture8(CTextureEntry* entry) : entry(entry) {
  // Null stands for the shared empty texture. The temporary from Load gives its count back at the
  // end of the statement, but the cache keeps the entry alive until the increment below.
  if (this->entry == nullptr) this->entry = Load(std::string(), 1, 1, 0).entry;
  ++this->entry->refCount;
}

CTexture8::CTexture8(const CTexture8& other) : entry(other.entry) { ++entry->refCount; }

CTexture8& CTexture8::operator=(const CTexture8& other) {
  // Counting up first keeps self-assignment from passing through zero: 1, 2, 1.
  ++other.entry->refCount;
  --entry->refCount;
  entry = other.entry;
  return *this;
}

// Only counts down; the entry stays cached for a later Load until ReleaseTextures finds it
// unreferenced.
CTexture8::~CTexture8() { --entry->refCount; }

void CTexture8::SetStage(uint32_t stage) const {
  IDirect3DDevice8* device = Device();
  if (device == nullptr) return;
  device->SetTexture(stage, entry->texture);
  // Without a texture the stage takes the vertex colour and alpha instead.
  const DWORD argument = entry->texture ? D3DTA_TEXTURE : D3DTA_DIFFUSE;
  device->SetTextureStageState(stage, D3DTSS_COLORARG1, argument);
  device->SetTextureStageState(stage, D3DTSS_ALPHAARG1, argument);
}

bool CTexture8::GetLevelDesc(D3DSURFACE_DESC& desc, uint32_t level) const {
  IDirect3DTexture8* texture = entry->texture;
  if (texture == nullptr || level >= texture->GetLevelCount()) return false;
  return SUCCEEDED(texture->GetLevelDesc(level, &desc));
}

smart_ptr<IDirect3DSurface8> CTexture8::GetSurfaceLevel(uint32_t level) const {
  IDirect3DTexture8* texture = entry->texture;
  if (texture == nullptr || level >= texture->GetLevelCount()) return {};
  IDirect3DSurface8* surface = nullptr;
  if (FAILED(texture->GetSurfaceLevel(level, &surface))) return {};
  return make_released_ptr(surface);
}

// ---- the cache --------------------------------------------------------------------------

void CTexture8::AddToCache(const std::string& name, const smart_ptr<CTextureEntry>& entry) {
  TextureCache& cache = Cache();
  CCriticalSectionLock hold(cache.lock);
  auto found = cache.entries.find(name);
  if (found == cache.entries.end()) {
    cache.entries.emplace(name, entry);
    return;
  }
  // References to the displaced entry stay valid: the release list keeps it
  // until a clean-up finds it unreferenced.
  if (found->second && found->second.get() != entry.get() && found->second->GetRefCount() > 0) {
    cache.releaseList.push_back(found->second);
  }
  // An old entry without references was not put on the release list, so the cache lets go of it
  // here.
  found->second = entry;
}

smart_ptr<CTextureEntry> CTexture8::FindInCache(const std::string& name) {
  TextureCache& cache = Cache();
  CCriticalSectionLock hold(cache.lock);
  auto found = cache.entries.find(name);
  return found == cache.entries.end() ? smart_ptr<CTextureEntry>() : found->second;
}

// The name alone decides a hit: levels, pool and usage count only when the texture is first
// loaded.
CTexture8 CTexture8::Load(const std::string& name, uint32_t levels, uint32_t pool, uint32_t usage) {
  if (smart_ptr<CTextureEntry> cached = FindInCache(name)) return CTexture8(cached.get());
  if (name.empty()) {
    // Cached under the empty name, so empty references share one entry without a texture and with
    // size 0 x 0.
    smart_ptr<CTextureEntry> empty(new CTextureEntry(std::string(), nullptr, 0, 0));
    AddToCache(name, empty);
    return CTexture8(empty.get());
  }
  std::string packName;
  GetPackName(name, packName);
  smart_ptr<IByteStream> stream;
  if (ITextureDevice* device = GetTextureDevice()) stream = device->OpenFile(packName);
  // RaiseNotFound has to throw, as the next statement dereferences the stream.
  if (!stream) RaiseNotFound(packName, "dx/dx8_3d/vornTexture8", __LINE__);
  return LoadFromPack(*stream, name, levels, pool, usage);
}

CTexture8 CTexture8::Register(const std::string& name, IDirect3DTexture8* texture) {
  D3DSURFACE_DESC desc{};
  // The size stays 0 x 0 for a null texture or a failed query.
  uint32_t width = 0, height = 0;
  if (ReadLevel0(texture, desc)) {
    width = desc.Width;
    height = desc.Height;
  }
  smart_ptr<CTextureEntry> entry(new CTextureEntry(name, texture, width, height));
  AddToCache(name, entry);
  return CTexture8(entry.get());
}

// Never loads: an unknown name gives the empty texture.
CTexture8 CTexture8::Find(const std::string& name) {
  if (smart_ptr<CTextureEntry> cached = FindInCache(name)) return CTexture8(cached.get());
  return CTexture8();
}

// Drops unreferenced entries in any mode. Mode 1 empties the whole cache: entries still referenced
// lose their texture and move to the release list, so a later Load of the name builds a new entry
// while old references see no texture.
void CTexture8::ReleaseTextures(uint32_t mode) {
  TextureCache& cache = Cache();
  CCriticalSectionLock hold(cache.lock);
  // Done before the loop, so entries listed below wait for a later call even if their last
  // reference goes soon after.
  cache.releaseList.remove_if([](const smart_ptr<CTextureEntry>& e) { return e->GetRefCount() == 0; });
  UnbindStages();
  for (auto it = cache.entries.begin(); it != cache.entries.end();) {
    CTextureEntry* entry = it->second.get();
    if (entry == nullptr || entry->GetRefCount() == 0) {
      // Without its record a dropped texture is not made again after a reset.
      cache.lostTextures.erase(it->first);
      it = cache.entries.erase(it);
    } else if (mode == 1) {
      entry->SetTexture(nullptr);
      cache.releaseList.push_back(it->second);
      it = cache.entries.erase(it);
    } else {
      ++it;
    }
  }
  if (mode == 1) cache.lostTextures.clear();
}

void CTexture8::OnLostDevice() {
  TextureCache& cache = Cache();
  {
    CCriticalSectionLock hold(cache.lock);
    for (auto& [name, entry] : cache.entries) {
      D3DSURFACE_DESC desc{};
      // Only default-pool textures block a device reset; Direct3D keeps managed ones itself. An
      // entry already emptied is skipped too, so a repeated call leaves the earlier record in
      // place.
      if (!entry || !ReadLevel0(entry->texture, desc) || desc.Pool != D3DPOOL_DEFAULT) continue;
      desc.Size = entry->texture->GetLevelCount();
      cache.lostTextures[name] = desc;
    }
  }
  CCriticalSectionLock hold(cache.lock);
  // Must come before the release below, or the device's own references would keep the textures
  // alive and the reset would fail.
  UnbindStages();
  for (auto& [name, entry] : cache.entries) {
    D3DSURFACE_DESC desc{};
    if (entry && ReadLevel0(entry->texture, desc) && desc.Pool == D3DPOOL_DEFAULT) entry->SetTexture(nullptr);
  }
}

void CTexture8::OnResetDevice() {
  TextureCache& cache = Cache();
  CCriticalSectionLock hold(cache.lock);
  ITextureDevice* textureDevice = GetTextureDevice();
  IDirect3DDevice8* device = Device();
  // The records are kept on this path, so a later call can still make the textures.
  if (device == nullptr || device->TestCooperativeLevel() != D3D_OK) return;
  UnbindStages();
  for (auto& [name, entry] : cache.entries) {
    auto record = cache.lostTextures.find(name);
    if (record == cache.lostTextures.end() || !entry) continue;
    const LostTextureRecord& r = record->second;
    // Size is the level count stored by OnLostDevice. The texture is only created again here; its
    // former contents are not copied back.
    entry->SetTexture(textureDevice->CreateTexture(r.Width, r.Height, r.Format, r.Size, r.Pool, r.Usage));
    cache.lostTextures.erase(record);
  }
  // Drops records whose name has no usable entry any more.
  cache.lostTextures.clear();
}

}  // namespace vornSDK::DX8
