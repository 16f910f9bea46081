// Surfaces, textures, vertex and index buffers. Every resource keeps its bytes in
// system memory; the backend gets the changed bytes when a lock ends, so a lock
// after a draw never changes that draw.
#include <algorithm>
#include <cstring>

#include "d3d8_internal.h"

namespace platform::d3d8 {

// Surfaces, textures and buffers live here with the private-data and interface queries they share.
// A lock checks its range and hands out a pointer into system memory; the matching unlock passes
// the written area to the backend, unless the lock was read-only. A texture owns one surface per
// mip level, and those surfaces forward their reference counts to it. Standalone surfaces,
// textures and buffers register with the device, which can orphan them: they then drop their
// backend object and device pointer but keep their bytes. Public methods open a Call, which
// records them and may answer with an injected failure first.
bool IsOneOf(REFIID riid, std::initializer_list<const GUID*> ids) {
  for (const GUID* id : ids)
    if (riid == *id) return true;
  return false;
}

HRESULT QueryUnknownOnly(IUnknown* self, REFIID riid, void** object) {
  if (!object) return E_POINTER;
  if (riid == IID_IUnknown) {
    // The new reference belongs to the caller, who has to release it.
    self->AddRef();
    *object = self;
    return S_OK;
  }
  *object = nullptr;
  return E_NOINTERFACE;
}

namespace {
// The key is the GUID's 16 raw bytes. The length is passed explicitly because a GUID may contain
// zero bytes, which would otherwise end the string early.
std::string KeyOf(REFGUID guid) { return std::string(reinterpret_cast<const char*>(&guid), sizeof(GUID)); }
}  // namespace

// Keeps a copy of the caller's bytes, so the caller may free its buffer afterwards. A second call
// with the same GUID replaces the earlier data.
HRESULT PrivateData::Set(REFGUID guid, const void* data, DWORD size, DWORD flags) {
  // Null data is accepted only with size 0, which stores an empty entry that Get still finds.
  if (!data && size) return D3DERR_INVALIDCALL;
  if (flags & D3DSPD_IUNKNOWN) {
    NotSupported("SetPrivateData", "D3DSPD_IUNKNOWN");
    return D3DERR_INVALIDCALL;
  }
  const BYTE* bytes = static_cast<const BYTE*>(data);
  store_[KeyOf(guid)] = std::vector<BYTE>(bytes, bytes + size);
  return D3D_OK;
}

// size is both input and output: the room in data on entry, the stored length on return. With 12
// bytes stored and *size at 8, the call sets *size to 12, leaves data untouched and returns
// D3DERR_MOREDATA.
HRESULT PrivateData::Get(REFGUID guid, void* data, DWORD* size) const {
  if (!size) return D3DERR_INVALIDCALL;
  auto it = store_.find(KeyOf(guid));
  if (it == store_.end()) return D3DERR_NOTFOUND;
  DWORD needed = static_cast<DWORD>(it->second.size());
  if (!data || *size < needed) {
    *size = needed;
    // Null data is a plain question for the length, so it succeeds; a buffer that is too small
    // does not.
    return data ? D3DERR_MOREDATA : D3D_OK;
  }
  std::memcpy(data, it->second.data(), needed);
  *size = needed;
  return D3D_OK;
}

HRESULT PrivateData::Free(REFGUID guid) { return store_.erase(KeyOf(guid)) ? D3D_OK : D3DERR_NOTFOUND; }

HRESULT DeviceOf(Device* device, IDirect3DDevice8** out) {
  if (!out) return D3DERR_INVALIDCALL;
  *out = device;
  // *out has been written already, so a caller whose resource outlived the device gets null along
  // with the error.
  if (!device) return D3DERR_INVALIDCALL;
  device->AddRef();
  return D3D_OK;
}

// ---- surfaces ------------------------------------------------------------------------

Surface::Surface(Device* device, Texture* container, UINT level, const D3DSURFACE_DESC& desc, bool lockable)
    : device_(device), container_(container), level_(level), desc_(desc), lockable_(lockable) {
  // Formats missing from the table are laid out as 4 bytes per pixel, the same fallback DoLock
  // uses for its offsets.
  const FormatInfo* info = FindFormat(desc.Format);
  // Rows are packed without padding, which WriteFill relies on. A 64x32 surface in a 2-byte format
  // has a pitch of 128 and a size of 4096 bytes.
  pitch_ = desc.Width * (info ? info->bytesPerPixel : 4);
  desc_.Type = D3DRTYPE_SURFACE;
  desc_.Size = pitch_ * desc.Height;
  bits_.assign(desc_.Size, 0);
  // A depth buffer starts as one pending value, so that clears of its depth
  // alone, which keep the stencil bits, stay pending too.
  if (IsDepth()) fillSize_ = std::min<UINT>(info ? info->bytesPerPixel : 4, static_cast<UINT>(fill_.size()));
  label_ = MakeLabel("surface");
  // Labels are keyed by address, so the cast to the interface has to match the one in the
  // destructor and the pointer that callers pass to LabelOf.
  RegisterLabel(static_cast<IDirect3DSurface8*>(this), label_);
  // Only standalone surfaces are tracked. A texture's levels are orphaned and destroyed through
  // their texture, so tracking them too would handle them twice.
  if (!container_ && device_)
    device_->Track(this, [](void* s) { static_cast<Surface*>(s)->Orphan(); });
}

// Counts the surface at most once however often it is called; the flag tells the destructor
// whether there is a count to take back.
void Surface::CountAsDefaultPool() {
  if (!countedDefault_ && device_) {
    countedDefault_ = true;
    ++device_->defaultPoolResources;
  }
}

Surface::~Surface() {
  UnregisterLabel(static_cast<IDirect3DSurface8*>(this));
  if (device_) {
    if (countedDefault_) --device_->defaultPoolResources;
    if (gpu) {
      // The backend is made current before its object is released, so this has to come before the
      // reset.
      device_->Backend().MakeCurrent();
      gpu.reset();
    }
    if (!container_) device_->Untrack(this);
  }
}

// Cuts the surface off from its device. Recording() then answers false, and SyncToCpu and
// CommitCpu no longer reach a backend, while locks still work on bits_.
void Surface::Orphan() {
  gpu.reset();
  device_ = nullptr;
}

bool Surface::Recording() const { return device_ && device_->Recording(); }

HRESULT Surface::QueryInterface(REFIID riid, void** object) { return Query(riid, object, {&IID_IDirect3DSurface8, &IID_IUnknown}); }

// A mip level has no count of its own in use: a reference to it is a reference to the texture.
// Holding one level therefore keeps the whole texture alive, and the level is deleted only by the
// texture's destructor.
ULONG Surface::AddRef() {
  if (container_) return container_->AddRef();
  return ++refs_;
}

ULONG Surface::Release() {
  if (container_) return container_->Release();
  ULONG n = --refs_;
  if (n == 0) delete this;
  return n;
}

HRESULT Surface::GetContainer(REFIID riid, void** container) {
  if (!container) return D3DERR_INVALIDCALL;
  *container = nullptr;
  // QueryInterface takes the reference for the caller here; the device branch below has to call
  // AddRef itself.
  if (container_) return container_->QueryInterface(riid, container);
  if (device_ && (riid == IID_IDirect3DDevice8 || riid == IID_IUnknown)) {
    device_->AddRef();
    *container = static_cast<IDirect3DDevice8*>(device_);
    return D3D_OK;
  }
  return E_NOINTERFACE;
}

HRESULT Surface::GetDesc(D3DSURFACE_DESC* desc) {
  Call call(Recording(), "IDirect3DSurface8::GetDesc", label_);
  // An injected failure is answered before the arguments are examined, so it wins even over a call
  // that would have been invalid.
  if (call.Injected()) return call.InjectedResult();
  if (!desc) return call.Return(D3DERR_INVALIDCALL);
  *desc = desc_;
  return call.Return(D3D_OK);
}

HRESULT Surface::LockRect(D3DLOCKED_RECT* locked, const RECT* rect, DWORD flags) {
  return DoLock("IDirect3DSurface8::LockRect", locked, rect, flags);
}

HRESULT Surface::UnlockRect() { return DoUnlock("IDirect3DSurface8::UnlockRect"); }

// Serves both the surface's and the texture's LockRect; method is the name that appears in the log
// and in diagnostics. Nothing in the lock state changes until every check has passed, so a refused
// lock needs no unlock.
HRESULT Surface::DoLock(const char* method, D3DLOCKED_RECT* locked, const RECT* rect, DWORD flags) {
  Call call(Recording(), method, label_, Defer([=] { return RectText(rect); }), flags);
  if (call.Injected()) return call.InjectedResult();
  if (!locked) return call.Return(D3DERR_INVALIDCALL);
  // One lock at a time: lockRect_ and lockReadOnly_ describe a single lock, unlike the counted
  // locks of buffers.
  if (locked_) {
    ReportInvalid(method, label_ + " is locked already");
    return call.Return(D3DERR_INVALIDCALL);
  }
  if (!lockable_) {
    ReportInvalid(method, label_ + " cannot be locked (pool, usage or presentation flags)");
    return call.Return(D3DERR_INVALIDCALL);
  }
  RECT area{0, 0, static_cast<LONG>(desc_.Width), static_cast<LONG>(desc_.Height)};
  if (rect) {
    // Empty and inverted rectangles are refused as well as those reaching outside. Right and
    // bottom are exclusive, so they may equal the width and height.
    if (rect->left < 0 || rect->top < 0 || rect->left >= rect->right || rect->top >= rect->bottom ||
        rect->right > area.right || rect->bottom > area.bottom) {
      ReportInvalid(method, "rectangle " + RectText(rect) + " outside " + label_);
      return call.Return(D3DERR_INVALIDCALL);
    }
    area = *rect;
  }
  // If the backend holds newer pixels they have to be fetched before the pointer is handed out, or
  // the caller would read or partly overwrite old ones.
  SyncToCpu();
  const FormatInfo* info = FindFormat(desc_.Format);
  UINT bpp = info ? info->bytesPerPixel : 4;
  locked->Pitch = static_cast<INT>(pitch_);
  // The pointer addresses the rectangle's top left pixel, while Pitch stays that of the whole
  // surface. With a pitch of 128 and 2 bytes per pixel, left 8 and top 2 give an offset of 2*128 +
  // 8*2 = 272.
  locked->pBits = Bits() + static_cast<size_t>(area.top) * pitch_ + static_cast<size_t>(area.left) * bpp;
  locked_ = true;
  // Unlock receives neither flags nor rectangle, so both are kept here for DoUnlock.
  lockReadOnly_ = (flags & D3DLOCK_READONLY) != 0;
  lockRect_ = area;
  return call.Return(D3D_OK);
}

HRESULT Surface::DoUnlock(const char* method) {
  Call call(Recording(), method, label_);
  if (call.Injected()) return call.InjectedResult();
  if (!locked_) {
    ReportInvalid(method, label_ + " is not locked");
    return call.Return(D3DERR_INVALIDCALL);
  }
  locked_ = false;
  // Uploads the whole locked rectangle, since the caller's writes inside it are not observed. A
  // read-only lock uploads nothing.
  if (!lockReadOnly_) CommitCpu(lockRect_);
  return call.Return(D3D_OK);
}

// Notes the fill in fill_ without touching bits_; a nonzero fillSize_ marks it as pending. A later
// call replaces the earlier value, so repeated whole clears cost only a few bytes.
void Surface::FillLater(const BYTE* pixel, UINT size) {
  // Sizes are the formats' bytes per pixel, 1 to 4.
  fillSize_ = std::min<UINT>(size, static_cast<UINT>(fill_.size()));
  std::memcpy(fill_.data(), pixel, fillSize_);
}

// Carries out the pending fill. One has to be pending: with fillSize_ at 0 the loop below would
// never advance.
void Surface::WriteFill() {
  // Rows have no padding: the pixel is doubled over the whole buffer.
  const size_t total = bits_.size();
  size_t done = std::min<size_t>(fillSize_, total);
  std::memcpy(bits_.data(), fill_.data(), done);
  // Each pass copies what is already filled behind itself. For 12 bytes and a 4-byte pixel, done
  // goes 4, 8, 12. The step never exceeds done, so source and target do not overlap.
  while (done < total) {
    const size_t step = std::min(done, total - done);
    std::memcpy(bits_.data() + done, bits_.data(), step);
    done += step;
  }
  // Marks the fill as done, so that it cannot later overwrite pixels written in the meantime.
  fillSize_ = 0;
}

// Brings bits_ up to date when the backend's copy is newer. Without a device there is nothing to
// fetch from, and the bytes count as current as they stand.
void Surface::SyncToCpu() {
  if (cpuStale && device_) device_->Backend().DownloadSurface(*this);
  cpuStale = false;
}

void Surface::CommitCpu(const RECT& rect) {
  if (device_) device_->Backend().UploadSurface(*this, rect);
}

// ---- textures ------------------------------------------------------------------------

Texture::Texture(Device* device, UINT width, UINT height, UINT levels, DWORD usage, D3DFORMAT format, D3DPOOL pool)
    : device_(device), format_(format), usage_(usage), pool_(pool) {
  UINT maxLevels = 1;
  // Counts the levels down to 1x1, halving each side and holding it at 1. A 256x64 texture has 9:
  // the width takes eight halvings, and the height stays at 1 after six.
  for (UINT w = width, h = height; w > 1 || h > 1; w = w > 1 ? w / 2 : 1, h = h > 1 ? h / 2 : 1) ++maxLevels;
  // Zero asks for the full chain, and a request for too many levels is cut to it, so a texture has
  // at least one level.
  if (levels == 0 || levels > maxLevels) levels = maxLevels;
  // Default-pool textures are not lockable unless dynamic; render targets never.
  bool lockable = !(usage & (D3DUSAGE_RENDERTARGET | D3DUSAGE_DEPTHSTENCIL)) &&
                  (pool != D3DPOOL_DEFAULT || (usage & D3DUSAGE_DYNAMIC));
  for (UINT i = 0; i < levels; ++i) {
    D3DSURFACE_DESC desc{};
    desc.Format = format;
    desc.Usage = usage;
    desc.Pool = pool;
    desc.MultiSampleType = D3DMULTISAMPLE_NONE;
    // Each side stops at 1: level 7 of a 256x64 texture is 2x1.
    desc.Width = std::max(1u, width >> i);
    desc.Height = std::max(1u, height >> i);
    levels_.push_back(new Surface(device, this, i, desc, lockable));
  }
  label_ = MakeLabel("texture");
  RegisterLabel(static_cast<IDirect3DTexture8*>(this), label_);
  if (device_) {
    device_->Track(this, [](void* t) { static_cast<Texture*>(t)->Orphan(); });
    if (pool == D3DPOOL_DEFAULT) ++device_->defaultPoolResources;
  }
}

Texture::~Texture() {
  UnregisterLabel(static_cast<IDirect3DTexture8*>(this));
  if (device_) {
    // Needed before any backend object below is released, those of the levels included.
    device_->Backend().MakeCurrent();
    if (pool_ == D3DPOOL_DEFAULT) --device_->defaultPoolResources;
    device_->Untrack(this);
  }
  gpu.reset();
  for (Surface* s : levels_) {
    s->gpu.reset();
    // Clearing the device first keeps the surface's destructor from calling the backend or the
    // device again.
    s->device_ = nullptr;
    delete s;
  }
}

void Texture::Orphan() {
  gpu.reset();
  // The levels are not tracked by the device themselves, so they are cut off here.
  for (Surface* s : levels_) s->Orphan();
  device_ = nullptr;
}

bool Texture::Recording() const { return device_ && device_->Recording(); }

HRESULT Texture::QueryInterface(REFIID riid, void** object) { return Query(riid, object, {&IID_IDirect3DTexture8, &IID_IDirect3DBaseTexture8, &IID_IDirect3DResource8, &IID_IUnknown}); }

ULONG Texture::AddRef() { return ++refs_; }

ULONG Texture::Release() {
  ULONG n = --refs_;
  if (n == 0) delete this;
  return n;
}

D3DRESOURCETYPE Texture::GetType() { return D3DRTYPE_TEXTURE; }

DWORD Texture::SetLOD(DWORD lod) {
  DWORD old = lod_;
  // The setting applies to managed textures only and is held at the last level: with 9 levels,
  // SetLOD(20) stores 8. The previous value is returned in either case.
  if (pool_ == D3DPOOL_MANAGED) lod_ = lod < Levels() ? lod : Levels() - 1;
  return old;
}
DWORD Texture::GetLOD() { return lod_; }

DWORD Texture::GetLevelCount() {
  Call call(Recording(), "IDirect3DTexture8::GetLevelCount", label_);
  return Levels();
}

HRESULT Texture::GetLevelDesc(UINT level, D3DSURFACE_DESC* desc) {
  Call call(Recording(), "IDirect3DTexture8::GetLevelDesc", label_, level);
  if (call.Injected()) return call.InjectedResult();
  if (!desc || level >= Levels()) return call.Return(D3DERR_INVALIDCALL);
  *desc = levels_[level]->Desc();
  return call.Return(D3D_OK);
}

HRESULT Texture::GetSurfaceLevel(UINT level, IDirect3DSurface8** surface) {
  Call call(Recording(), "IDirect3DTexture8::GetSurfaceLevel", label_, level);
  // Cleared ahead of the injected failure, so every failing path leaves the caller with null.
  if (surface) *surface = nullptr;
  if (call.Injected()) return call.InjectedResult();
  if (!surface || level >= Levels()) return call.Return(D3DERR_INVALIDCALL);
  // The level shares the texture's count, so this is the reference the caller gives back by
  // releasing the surface.
  AddRef();
  *surface = levels_[level];
  // Adds the returned surface's label to the recorded arguments, so the log shows which object
  // came out.
  call.AddArg(levels_[level]->Label());
  return call.Return(D3D_OK);
}

HRESULT Texture::LockRect(UINT level, D3DLOCKED_RECT* locked, const RECT* rect, DWORD flags) {
  // A level out of range has no surface to record the call, so it is recorded here. Otherwise the
  // surface's DoLock does it, which keeps one record per call, under the level's own label.
  if (level >= Levels()) {
    Call call(Recording(), "IDirect3DTexture8::LockRect", label_, level);
    if (call.Injected()) return call.InjectedResult();
    return call.Return(D3DERR_INVALIDCALL);
  }
  return levels_[level]->DoLock("IDirect3DTexture8::LockRect", locked, rect, flags);
}

HRESULT Texture::UnlockRect(UINT level) {
  if (level >= Levels()) {
    Call call(Recording(), "IDirect3DTexture8::UnlockRect", label_, level);
    if (call.Injected()) return call.InjectedResult();
    return call.Return(D3DERR_INVALIDCALL);
  }
  return levels_[level]->DoUnlock("IDirect3DTexture8::UnlockRect");
}

// Only records the call. Uploads follow the locked rectangles instead, so no dirty region is kept.
HRESULT Texture::AddDirtyRect(const RECT* rect) {
  Call call(Recording(), "IDirect3DTexture8::AddDirtyRect", label_, Defer([=] { return RectText(rect); }));
  if (call.Injected()) return call.InjectedResult();
  return call.Return(D3D_OK);
}

// ---- buffers ----------------------------------------------------------------------------

Buffer::Buffer(Device* device, D3DRESOURCETYPE type, UINT length, DWORD usage, DWORD fvf, D3DFORMAT format,
               D3DPOOL pool)
    : device_(device), type_(type), usage_(usage), fvf_(fvf), format_(format), pool_(pool), bytes_(length, 0) {
  label_ = MakeLabel(type == D3DRTYPE_VERTEXBUFFER ? "vb" : "ib");
  // One entry per block of kIndexBlockBytes, rounded up so that a partial last block has one too.
  // NoteIndices keeps each block's largest index there.
  if (type == D3DRTYPE_INDEXBUFFER) blockMaxIndex_.assign((length + kIndexBlockBytes - 1) / kIndexBlockBytes, 0);
  if (device_) {
    device_->Track(this, [](void* b) { static_cast<Buffer*>(b)->Orphan(); });
    if (pool == D3DPOOL_DEFAULT) ++device_->defaultPoolResources;
  }
}

Buffer::~Buffer() {
  if (device_) {
    if (pool_ == D3DPOOL_DEFAULT) --device_->defaultPoolResources;
    if (gpu) {
      device_->Backend().MakeCurrent();
      gpu.reset();
    }
    device_->Untrack(this);
  }
}

void Buffer::Orphan() {
  gpu.reset();
  device_ = nullptr;
}

bool Buffer::RecordingBuffer() const { return device_ && device_->Recording(); }

// Buffer locks may nest. Writing locks merge into one dirty range and one set of flags, which
// DoUnlock uploads when the last lock ends.
HRESULT Buffer::DoLock(const char* method, UINT offset, UINT size, BYTE** data, DWORD flags) {
  Call call(RecordingBuffer(), method, label_, offset, size, flags);
  if (data) *data = nullptr;
  if (call.Injected()) return call.InjectedResult();
  UINT length = Length();
  // offset is compared first, so length - offset cannot wrap. Testing offset + size instead could
  // overflow and accept a bad range.
  if (!data || offset > length || (size && size > length - offset)) {
    ReportInvalid(method, "range " + std::to_string(offset) + "+" + std::to_string(size) + " outside " + label_ +
                              " of " + std::to_string(length) + " bytes");
    return call.Return(D3DERR_INVALIDCALL);
  }
  // Size 0 means everything from offset to the end. At offset == length that is an empty range,
  // which DoUnlock does not upload.
  if (size == 0) size = length - offset;
  *data = bytes_.data() + offset;
  ++lockCount_;
  if (!(flags & D3DLOCK_READONLY)) {
    const DWORD promise = flags & (D3DLOCK_DISCARD | D3DLOCK_NOOVERWRITE);
    // The first writing lock starts the range and the flags; if it asks for both discard and
    // no-overwrite, discard wins.
    if (!lockWrites_) {
      dirtyBegin_ = offset;
      dirtyEnd_ = offset + size;
      lockWrites_ = true;
      writeFlags_ = promise & D3DLOCK_DISCARD ? D3DLOCK_DISCARD : promise;
    } else {
      // The range grows to the span of all writing locks, gaps included: 0+16 and 64+16 give 0 to
      // 80.
      dirtyBegin_ = std::min(dirtyBegin_, offset);
      dirtyEnd_ = std::max(dirtyEnd_, offset + size);
      // A discard anywhere discards; not overwriting holds only when every lock said so.
      if (promise & D3DLOCK_DISCARD)
        writeFlags_ = D3DLOCK_DISCARD;
      else if (writeFlags_ != D3DLOCK_DISCARD && !(promise & D3DLOCK_NOOVERWRITE))
        writeFlags_ = 0;
    }
  }
  return call.Return(D3D_OK);
}

HRESULT Buffer::DoUnlock(const char* method) {
  Call call(RecordingBuffer(), method, label_);
  if (call.Injected()) return call.InjectedResult();
  if (lockCount_ == 0) {
    ReportInvalid(method, label_ + " is not locked");
    return call.Return(D3DERR_INVALIDCALL);
  }
  // Only the last unlock uploads, so pointers from the other nested locks stay usable until then.
  // Read-only locks leave lockWrites_ unset and upload nothing.
  if (--lockCount_ == 0 && lockWrites_) {
    lockWrites_ = false;
    if (dirtyEnd_ > dirtyBegin_) {
      if (type_ == D3DRTYPE_INDEXBUFFER) NoteIndices(dirtyBegin_, dirtyEnd_);
      if (device_) device_->Backend().UploadBuffer(*this, dirtyBegin_, dirtyEnd_ - dirtyBegin_, writeFlags_);
    }
  }
  return call.Return(D3D_OK);
}

// Rescans each block touched by the written range, then takes the largest over all blocks. Whole
// blocks are read because overwriting the old maximum may lower it. end must be greater than
// begin, as end - 1 picks the last block.
void Buffer::NoteIndices(UINT begin, UINT end) {
  const UINT size = format_ == D3DFMT_INDEX32 ? 4 : 2;
  const UINT length = Length();
  for (UINT block = begin / kIndexBlockBytes; block <= (end - 1) / kIndexBlockBytes; ++block) {
    const UINT from = block * kIndexBlockBytes;
    // Rounds down to a whole number of indices, so a buffer of 7 bytes with 2-byte indices is read
    // only up to byte 6.
    const UINT to = std::min(length, from + kIndexBlockBytes) / size * size;
    UINT largest = 0;
    for (UINT at = from; at < to; at += size) {
      const BYTE* p = bytes_.data() + at;
      const UINT index = size == 4 ? (p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<UINT>(p[3]) << 24))
                                   : static_cast<UINT>(p[0] | (p[1] << 8));
      largest = std::max(largest, index);
    }
    blockMaxIndex_[block] = largest;
  }
  maxIndex_ = *std::max_element(blockMaxIndex_.begin(), blockMaxIndex_.end());
}

VertexBuffer::VertexBuffer(Device* device, UINT length, DWORD usage, DWORD fvf, D3DPOOL pool)
    : Buffer(device, D3DRTYPE_VERTEXBUFFER, length, usage, fvf, D3DFMT_VERTEXDATA, pool) {
  // Done here and not in Buffer, because the interface pointer that serves as the key exists only
  // in the derived class.
  RegisterLabel(static_cast<IDirect3DVertexBuffer8*>(this), label_);
}

HRESULT VertexBuffer::QueryInterface(REFIID riid, void** object) { return Query(riid, object, {&IID_IDirect3DVertexBuffer8, &IID_IDirect3DResource8, &IID_IUnknown}); }

ULONG VertexBuffer::AddRef() { return ++refs_; }
ULONG VertexBuffer::Release() {
  ULONG n = --refs_;
  if (n == 0) {
    // The label has to go before the memory does, since a new object may be given the same
    // address.
    UnregisterLabel(static_cast<IDirect3DVertexBuffer8*>(this));
    delete this;
  }
  return n;
}
D3DRESOURCETYPE VertexBuffer::GetType() { return D3DRTYPE_VERTEXBUFFER; }
HRESULT VertexBuffer::Lock(UINT offset, UINT size, BYTE** data, DWORD flags) {
  return DoLock("IDirect3DVertexBuffer8::Lock", offset, size, data, flags);
}
HRESULT VertexBuffer::Unlock() { return DoUnlock("IDirect3DVertexBuffer8::Unlock"); }
HRESULT VertexBuffer::GetDesc(D3DVERTEXBUFFER_DESC* desc) {
  Call call(RecordingBuffer(), "IDirect3DVertexBuffer8::GetDesc", label_);
  if (call.Injected()) return call.InjectedResult();
  if (!desc) return call.Return(D3DERR_INVALIDCALL);
  desc->Format = D3DFMT_VERTEXDATA;
  desc->Type = D3DRTYPE_VERTEXBUFFER;
  desc->Usage = usage_;
  desc->Pool = pool_;
  desc->Size = Length();
  desc->FVF = fvf_;
  return call.Return(D3D_OK);
}

IndexBuffer::IndexBuffer(Device* device, UINT length, DWORD usage, D3DFORMAT format, D3DPOOL pool)
    : Buffer(device, D3DRTYPE_INDEXBUFFER, length, usage, 0, format, pool) {
  RegisterLabel(static_cast<IDirect3DIndexBuffer8*>(this), label_);
}

HRESULT IndexBuffer::QueryInterface(REFIID riid, void** object) { return Query(riid, object, {&IID_IDirect3DIndexBuffer8, &IID_IDirect3DResource8, &IID_IUnknown}); }

ULONG IndexBuffer::AddRef() { return ++refs_; }
ULONG IndexBuffer::Release() {
  ULONG n = --refs_;
  if (n == 0) {
    UnregisterLabel(static_cast<IDirect3DIndexBuffer8*>(this));
    delete this;
  }
  return n;
}
D3DRESOURCETYPE IndexBuffer::GetType() { return D3DRTYPE_INDEXBUFFER; }
HRESULT IndexBuffer::Lock(UINT offset, UINT size, BYTE** data, DWORD flags) {
  return DoLock("IDirect3DIndexBuffer8::Lock", offset, size, data, flags);
}
HRESULT IndexBuffer::Unlock() { return DoUnlock("IDirect3DIndexBuffer8::Unlock"); }
HRESULT IndexBuffer::GetDesc(D3DINDEXBUFFER_DESC* desc) {
  Call call(RecordingBuffer(), "IDirect3DIndexBuffer8::GetDesc", label_);
  if (call.Injected()) return call.InjectedResult();
  if (!desc) return call.Return(D3DERR_INVALIDCALL);
  desc->Format = format_;
  desc->Type = D3DRTYPE_INDEXBUFFER;
  desc->Usage = usage_;
  desc->Pool = pool_;
  desc->Size = Length();
  return call.Return(D3D_OK);
}

// Only the stand-in's own objects ever reach these (the interfaces cannot be
// implemented elsewhere in the program).
VertexBuffer* AsVertexBuffer(IDirect3DVertexBuffer8* vb) { return static_cast<VertexBuffer*>(vb); }
// The cast checks nothing at run time; a null pointer stays null.
IndexBuffer* AsIndexBuffer(IDirect3DIndexBuffer8* ib) { return static_cast<IndexBuffer*>(ib); }
// Goes down in two steps, from the base interface to the texture interface to the class, and
// relies on the object really being a Texture.
Texture* AsTexture(IDirect3DBaseTexture8* texture) {
  return texture ? static_cast<Texture*>(static_cast<IDirect3DTexture8*>(texture)) : nullptr;
}
Surface* AsSurface(IDirect3DSurface8* surface) { return static_cast<Surface*>(surface); }

}  // namespace platform::d3d8
