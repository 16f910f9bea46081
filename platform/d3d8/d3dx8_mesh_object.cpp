// The library's mesh: creation, locks, drawing by attribute and cloning.
#include "d3dx8_mesh_object.h"

#include <algorithm>
#include <cstring>
#include <new>

namespace platform::d3d8 {

namespace {

// Builds and serves a mesh made of a vertex buffer, an index buffer and one attribute number per
// face, with an optional table of face ranges. Creation checks the sizes, then makes both buffers
// with the pool and usage its options ask for; cloning goes through the same creation and then
// fills the new mesh from the old one. Drawing follows the table when there is one and otherwise
// scans the attributes, so whatever changes the attributes must also drop the table. Vertex and
// index locks are kept by the buffers, the attribute lock by the mesh.
D3DPOOL PoolOf(DWORD options, DWORD systemMem, DWORD managed) {
  // System memory wins when the options ask for both pools.
  if (options & systemMem) return D3DPOOL_SYSTEMMEM;
  if (options & managed) return D3DPOOL_MANAGED;
  return D3DPOOL_DEFAULT;
}

// The vertex and index buffers have separate option bits for the first three usages, so the caller
// passes in the set that applies; the remaining four bits count for both buffers.
DWORD UsageOf(DWORD options, DWORD writeOnly, DWORD dynamic, DWORD software) {
  DWORD usage = 0;
  if (options & writeOnly) usage |= D3DUSAGE_WRITEONLY;
  if (options & dynamic) usage |= D3DUSAGE_DYNAMIC;
  if (options & software) usage |= D3DUSAGE_SOFTWAREPROCESSING;
  if (options & D3DXMESH_DONOTCLIP) usage |= D3DUSAGE_DONOTCLIP;
  if (options & D3DXMESH_POINTS) usage |= D3DUSAGE_POINTS;
  if (options & D3DXMESH_RTPATCHES) usage |= D3DUSAGE_RTPATCHES;
  if (options & D3DXMESH_NPATCHES) usage |= D3DUSAGE_NPATCHES;
  return usage;
}

// Copies the parts two vertex formats share; the others stay 0 (diffuse white).
void ConvertVertex(const FvfLayout& from, const BYTE* src, const FvfLayout& to, BYTE* dst) {
  std::memset(dst, 0, to.stride);
  std::memcpy(dst + to.positionOffset, src + from.positionOffset, 12);
  // The fourth position float sits right behind x, y and z, hence the 12 bytes. It is copied only
  // when both formats have it; otherwise the target's stays 0.
  if (from.rhw && to.rhw) std::memcpy(dst + to.positionOffset + 12, src + from.positionOffset + 12, 4);
  if (from.normal >= 0 && to.normal >= 0) std::memcpy(dst + to.normal, src + from.normal, 12);
  if (from.psize >= 0 && to.psize >= 0) std::memcpy(dst + to.psize, src + from.psize, 4);
  if (to.diffuse >= 0) {
    DWORD white = 0xFFFFFFFFu;
    std::memcpy(dst + to.diffuse, from.diffuse >= 0 ? src + from.diffuse : reinterpret_cast<BYTE*>(&white), 4);
  }
  if (from.specular >= 0 && to.specular >= 0) std::memcpy(dst + to.specular, src + from.specular, 4);
  // Texture coordinate sizes count floats, not bytes.
  for (UINT t = 0; t < to.texCount && t < from.texCount; ++t)
    std::memcpy(dst + to.texOffset[t], src + from.texOffset[t],
                std::min(from.texSize[t], to.texSize[t]) * sizeof(float));
}

}  // namespace

HRESULT Mesh::Create(DWORD numFaces, DWORD numVertices, DWORD options, DWORD fvf, IDirect3DDevice8* device,
                     Mesh** mesh) {
  *mesh = nullptr;
  FvfLayout layout = LayoutOfFvf(fvf);
  const char* method = "D3DXCreateMeshFVF";
  if (!device || numFaces == 0 || numVertices == 0 || !layout.valid) {
    ReportInvalid(method, "a mesh needs a device, faces, vertices and a known vertex format");
    return D3DERR_INVALIDCALL;
  }
  bool index32 = (options & D3DXMESH_32BIT) != 0;
  // 65535 vertices still fit 16-bit indices and 65536 are refused. SetIndices relies on this limit
  // when it narrows indices to WORD.
  if (!index32 && numVertices > 0xFFFF) {
    ReportInvalid(method, std::to_string(numVertices) + " vertices need D3DXMESH_32BIT");
    return D3DERR_INVALIDCALL;
  }
  // The sizes are worked out in 64 bits because a 32-bit product could wrap and pass the check
  // below: 200,000,000 vertices of 32 bytes are 6,400,000,000 bytes, which would wrap to
  // 2,105,032,704, just under the limit.
  unsigned long long vertexBytes = static_cast<unsigned long long>(numVertices) * layout.stride;
  unsigned long long indexBytes = static_cast<unsigned long long>(numFaces) * 3 * (index32 ? 4 : 2);
  if (vertexBytes > 0x7FFFFFFFull || indexBytes > 0x7FFFFFFFull) {
    ReportInvalid(method, "the mesh is too large");
    return E_OUTOFMEMORY;
  }
  Mesh* made = new (std::nothrow) Mesh();
  if (!made) return E_OUTOFMEMORY;
  made->device_ = device;
  made->options_ = options;
  made->fvf_ = fvf;
  made->numFaces_ = numFaces;
  made->numVertices_ = numVertices;
  made->stride_ = layout.stride;
  // Every face starts with attribute 0, so a new mesh is drawn whole by DrawSubset(0).
  made->attributes_.assign(numFaces, 0);
  IDirect3DVertexBuffer8* vb = nullptr;
  IDirect3DIndexBuffer8* ib = nullptr;
  HRESULT hr = device->CreateVertexBuffer(
      static_cast<UINT>(vertexBytes),
      UsageOf(options, D3DXMESH_VB_WRITEONLY, D3DXMESH_VB_DYNAMIC, D3DXMESH_VB_SOFTWAREPROCESSING), fvf,
      PoolOf(options, D3DXMESH_VB_SYSTEMMEM, D3DXMESH_VB_MANAGED), &vb);
  if (SUCCEEDED(hr)) {
    made->vertices_ = ComPtr<IDirect3DVertexBuffer8>::Adopt(vb);
    hr = device->CreateIndexBuffer(
        static_cast<UINT>(indexBytes),
        UsageOf(options, D3DXMESH_IB_WRITEONLY, D3DXMESH_IB_DYNAMIC, D3DXMESH_IB_SOFTWAREPROCESSING),
        index32 ? D3DFMT_INDEX32 : D3DFMT_INDEX16, PoolOf(options, D3DXMESH_IB_SYSTEMMEM, D3DXMESH_IB_MANAGED), &ib);
    if (SUCCEEDED(hr)) made->indices_ = ComPtr<IDirect3DIndexBuffer8>::Adopt(ib);
  }
  if (FAILED(hr)) {
    made->Release();
    return hr;
  }
  *mesh = made;
  return D3D_OK;
}

HRESULT Mesh::QueryInterface(REFIID riid, void** object) { return QueryUnknownOnly(this, riid, object); }

ULONG Mesh::AddRef() { return ++refs_; }

ULONG Mesh::Release() {
  // The count is kept in a local because the member is gone once the object is deleted.
  ULONG left = --refs_;
  if (left == 0) delete this;
  return left;
}

bool Mesh::Recording() const { return AsDevice(device_.Get())->Recording(); }

// CloneMeshFVF refuses to run while this holds, since a caller with a lock may be halfway through
// writing the data to be copied.
bool Mesh::AnyLocked() const {
  return attributesLocked_ || AsVertexBuffer(vertices_.Get())->IsLocked() || AsIndexBuffer(indices_.Get())->IsLocked();
}

// Gives 32-bit indices whatever the buffer's width, three for each face, so callers need not tell
// the two formats apart.
std::vector<DWORD> Mesh::Indices() const {
  const Buffer* b = AsIndexBuffer(indices_.Get());
  std::vector<DWORD> out(static_cast<size_t>(numFaces_) * 3);
  if (Index32()) {
    std::memcpy(out.data(), b->Bytes(), out.size() * 4);
  } else {
    const WORD* w = reinterpret_cast<const WORD*>(b->Bytes());
    for (size_t i = 0; i < out.size(); ++i) out[i] = w[i];
  }
  return out;
}

// Writes from the start of the buffer in the mesh's own index width. The list must hold no more
// than three entries a face, and with 16-bit indices each value must fit a WORD.
void Mesh::SetIndices(const std::vector<DWORD>& indices) {
  BYTE* data = nullptr;
  if (FAILED(indices_->Lock(0, 0, &data, 0))) return;
  if (Index32()) {
    std::memcpy(data, indices.data(), indices.size() * 4);
  } else {
    WORD* w = reinterpret_cast<WORD*>(data);
    for (size_t i = 0; i < indices.size(); ++i) w[i] = static_cast<WORD>(indices[i]);
  }
  indices_->Unlock();
}

std::vector<BYTE> Mesh::Vertices() const {
  const Buffer* b = AsVertexBuffer(vertices_.Get());
  return std::vector<BYTE>(b->Bytes(), b->Bytes() + static_cast<size_t>(numVertices_) * stride_);
}

// The position offset is added once and each vertex is then a stride further on: with a stride of
// 32, vertex 2 is read 64 bytes after vertex 0.
std::vector<std::array<float, 3>> Mesh::Positions() const {
  const BYTE* bytes = AsVertexBuffer(vertices_.Get())->Bytes() + LayoutOfFvf(fvf_).positionOffset;
  std::vector<std::array<float, 3>> out(numVertices_);
  for (size_t v = 0; v < out.size(); ++v) std::memcpy(out[v].data(), bytes + v * stride_, sizeof out[v]);
  return out;
}

bool Mesh::IndicesInRange(const std::vector<DWORD>& indices, const char* method) const {
  for (DWORD i : indices) {
    // An index equal to the vertex count is already out of range: with 4 vertices, 3 passes and 4
    // fails. Only the first bad index is reported.
    if (i >= numVertices_) {
      ReportInvalid(method, "index " + std::to_string(i) + " past the mesh's " + std::to_string(numVertices_) +
                                " vertices");
      return false;
    }
  }
  return true;
}

HRESULT Mesh::DrawSubset(DWORD attribId) {
  IDirect3DDevice8* d = device_.Get();
  // Direct3D 8 takes a vertex format code in place of a shader handle, which selects
  // fixed-function vertex processing. The three calls replace the device's current shader, stream
  // 0 and indices, and nothing here puts them back.
  HRESULT hr = d->SetVertexShader(fvf_);
  if (SUCCEEDED(hr)) hr = d->SetStreamSource(0, vertices_.Get(), stride_);
  if (SUCCEEDED(hr)) hr = d->SetIndices(indices_.Get(), 0);
  if (FAILED(hr)) return hr;
  // A table names the faces and the vertex span of each range, so the draw call can be given just
  // that span. Several ranges may carry the same attribute, so the loop goes on after a match. The
  // start is counted in indices: face 10 begins at index 30.
  if (!table_.empty()) {
    for (const D3DXATTRIBUTERANGE& r : table_) {
      if (r.AttribId != attribId || r.FaceCount == 0) continue;
      hr = d->DrawIndexedPrimitive(D3DPT_TRIANGLELIST, r.VertexStart, r.VertexCount, r.FaceStart * 3, r.FaceCount);
      if (FAILED(hr)) return hr;
    }
    return D3D_OK;
  }
  // Without a table each unbroken run of matching faces becomes one draw call. Attributes 0 0 1 1
  // 0 drawn for 0 give two calls: 2 faces from index 0 and 1 face from index 12. The vertices a
  // run uses are not known, so the whole range is passed. An attribute no face has draws nothing
  // and still succeeds.
  for (DWORD f = 0; f < numFaces_;) {
    if (attributes_[f] != attribId) {
      ++f;
      continue;
    }
    DWORD start = f;
    while (f < numFaces_ && attributes_[f] == attribId) ++f;
    hr = d->DrawIndexedPrimitive(D3DPT_TRIANGLELIST, 0, numVertices_, start * 3, f - start);
    if (FAILED(hr)) return hr;
  }
  return D3D_OK;
}

HRESULT Mesh::GetDeclaration(DWORD declaration[MAX_FVF_DECL_SIZE]) {
  (void)declaration;
  NotSupported("ID3DXMesh::GetDeclaration", "vertex declarations");
  return E_NOTIMPL;
}

HRESULT Mesh::GetDevice(IDirect3DDevice8** device) {
  if (!device) return D3DERR_INVALIDCALL;
  // The caller gets a reference of its own and must release it.
  device_->AddRef();
  *device = device_.Get();
  return D3D_OK;
}

HRESULT Mesh::CloneMeshFVF(DWORD options, DWORD fvf, IDirect3DDevice8* device, LPD3DXMESH* cloneMesh) {
  if (!cloneMesh) return D3DERR_INVALIDCALL;
  *cloneMesh = nullptr;
  if (AnyLocked()) {
    ReportInvalid("ID3DXMesh::CloneMeshFVF", "the mesh is locked");
    return D3DERR_INVALIDCALL;
  }
  if (options & D3DXMESH_VB_SHARE)
    NotSupported("ID3DXMesh::CloneMeshFVF", "a shared vertex buffer (the clone has its own)");
  // The bit is cleared before Create stores the options, so the clone does not claim a shared
  // buffer.
  options &= ~static_cast<DWORD>(D3DXMESH_VB_SHARE);
  Mesh* clone = nullptr;
  // A null device means the clone is made on this mesh's device. Create also checks the new
  // options against the vertex count, so a mesh too big for 16-bit indices cannot be cloned
  // without D3DXMESH_32BIT.
  HRESULT hr = Create(numFaces_, numVertices_, options, fvf, device ? device : device_.Get(), &clone);
  if (FAILED(hr)) return hr;
  // Going through the 32-bit list lets the clone have another index width than the source.
  std::vector<DWORD> indices = Indices();
  clone->SetIndices(indices);
  clone->attributes_ = attributes_;
  // The ranges stay true in the clone because its faces, vertices and attributes keep their order.
  clone->table_ = table_;
  const BYTE* from = AsVertexBuffer(vertices_.Get())->Bytes();
  BYTE* to = nullptr;
  hr = clone->vertices_->Lock(0, 0, &to, 0);
  if (FAILED(hr)) {
    // The output pointer was set to null above and is filled only at the end, so the caller never
    // sees a clone without its vertices.
    clone->Release();
    return hr;
  }
  FvfLayout a = LayoutOfFvf(fvf_), b = LayoutOfFvf(fvf);
  // The same format (every byte a field the conversion copies) is copied whole.
  if (fvf == fvf_ && a.blendWeights == 0)
    std::memcpy(to, from, static_cast<size_t>(numVertices_) * a.stride);
  else
    for (DWORD v = 0; v < numVertices_; ++v)
      ConvertVertex(a, from + static_cast<size_t>(v) * a.stride, b, to + static_cast<size_t>(v) * b.stride);
  clone->vertices_->Unlock();
  *cloneMesh = clone;
  return D3D_OK;
}

HRESULT Mesh::CloneMesh(DWORD options, const DWORD* declaration, IDirect3DDevice8* device, LPD3DXMESH* cloneMesh) {
  (void)options, (void)declaration, (void)device;
  if (cloneMesh) *cloneMesh = nullptr;
  NotSupported("ID3DXMesh::CloneMesh", "vertex declarations (CloneMeshFVF clones)");
  return E_NOTIMPL;
}

HRESULT Mesh::GetVertexBuffer(IDirect3DVertexBuffer8** vertexBuffer) {
  if (!vertexBuffer) return D3DERR_INVALIDCALL;
  // The reference added here belongs to the caller. The buffer is the mesh's own and not a copy,
  // so writes through it change the mesh.
  vertices_->AddRef();
  *vertexBuffer = vertices_.Get();
  return D3D_OK;
}

HRESULT Mesh::GetIndexBuffer(IDirect3DIndexBuffer8** indexBuffer) {
  if (!indexBuffer) return D3DERR_INVALIDCALL;
  indices_->AddRef();
  *indexBuffer = indices_.Get();
  return D3D_OK;
}

// Offset 0 and size 0 lock the whole buffer. The mesh keeps no flag of its own here: AnyLocked
// asks the buffer, so a lock taken through the interface from GetVertexBuffer counts too.
HRESULT Mesh::LockVertexBuffer(DWORD flags, BYTE** data) { return vertices_->Lock(0, 0, data, flags); }
HRESULT Mesh::UnlockVertexBuffer() { return vertices_->Unlock(); }
HRESULT Mesh::LockIndexBuffer(DWORD flags, BYTE** data) { return indices_->Lock(0, 0, data, flags); }
HRESULT Mesh::UnlockIndexBuffer() { return indices_->Unlock(); }

HRESULT Mesh::LockAttributeBuffer(DWORD flags, DWORD** data) {
  if (!data) return D3DERR_INVALIDCALL;
  // One lock at a time, read-only ones included. The pointer handed out leads straight into the
  // mesh's array, so writes count at once and unlocking has nothing to copy back.
  if (attributesLocked_) {
    ReportInvalid("ID3DXMesh::LockAttributeBuffer", "the attribute buffer is locked already");
    *data = nullptr;
    return D3DERR_INVALIDCALL;
  }
  attributesLocked_ = true;
  // New attributes may break the ranges of the table.
  if (!(flags & D3DLOCK_READONLY)) table_.clear();
  *data = attributes_.data();
  return D3D_OK;
}

HRESULT Mesh::UnlockAttributeBuffer() {
  if (!attributesLocked_) {
    ReportInvalid("ID3DXMesh::UnlockAttributeBuffer", "the attribute buffer is not locked");
    return D3DERR_INVALIDCALL;
  }
  attributesLocked_ = false;
  return D3D_OK;
}

HRESULT Mesh::GetAttributeTable(D3DXATTRIBUTERANGE* attribTable, DWORD* attribTableSize) {
  if (!attribTableSize) return D3DERR_INVALIDCALL;
  *attribTableSize = static_cast<DWORD>(table_.size());
  // The size is only written, never read as a capacity, so the array must have room for every
  // range. A call with a null array first gives the count to allocate.
  if (attribTable) std::copy(table_.begin(), table_.end(), attribTable);
  return D3D_OK;
}

HRESULT Mesh::ConvertPointRepsToAdjacency(const DWORD* pointReps, DWORD* adjacency) {
  (void)pointReps, (void)adjacency;
  NotSupported("ID3DXMesh::ConvertPointRepsToAdjacency", "point representatives");
  return E_NOTIMPL;
}

HRESULT Mesh::ConvertAdjacencyToPointReps(const DWORD* adjacency, DWORD* pointReps) {
  (void)adjacency, (void)pointReps;
  NotSupported("ID3DXMesh::ConvertAdjacencyToPointReps", "point representatives");
  return E_NOTIMPL;
}

}  // namespace platform::d3d8

HRESULT WINAPI D3DXCreateMeshFVF(DWORD numFaces, DWORD numVertices, DWORD options, DWORD fvf,
                                 IDirect3DDevice8* device, LPD3DXMESH* mesh) {
  using namespace platform::d3d8;
  // Cleared before anything can return, so an injected or failed result leaves the caller with
  // null.
  if (mesh) *mesh = nullptr;
  Device* d = device ? AsDevice(device) : nullptr;
  Call call(d && d->Recording(), "D3DXCreateMeshFVF", numFaces, numVertices, options, fvf);
  if (call.Injected()) return call.InjectedResult();
  // Tested only after the call object exists, so that this refusal is returned through it like the
  // other results.
  if (!mesh) return call.Return(D3DERR_INVALIDCALL);
  Mesh* made = nullptr;
  HRESULT hr = Mesh::Create(numFaces, numVertices, options, fvf, device, &made);
  *mesh = made;
  return call.Return(hr);
}
