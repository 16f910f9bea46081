// Face adjacency and the optimisation of the library's mesh: compaction of
// unused vertices, a stable sort of the faces by attribute and the attribute
// table.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <numeric>
#include <unordered_map>

#include "d3dx8_mesh_adjacency.h"
#include "d3dx8_mesh_object.h"

namespace platform::d3d8 {

namespace {

// Computes which faces touch and reorders a mesh, in place or in a clone. OptimizeInplace first
// settles the new face and vertex orders as lists of old numbers, then rewrites vertices, indices,
// attributes and the attribute table from them, and last translates the caller's outputs. Optimize
// clones the mesh and runs OptimizeInplace on the clone, which leaves the source unchanged. This
// mask splits its flag word: the low 24 bits are mesh options, the high 8 say how to optimise.
constexpr DWORD kOptionBits = 0x00FFFFFFu;

}  // namespace

HRESULT Mesh::GenerateAdjacency(float epsilon, DWORD* adjacency) {
  const char* method = "ID3DXMesh::GenerateAdjacency";
  // Written as a negated comparison so that a NaN epsilon is refused too; "epsilon < 0" would let
  // it through.
  if (!adjacency || !(epsilon >= 0.0f)) {
    ReportInvalid(method, "needs an output and an epsilon of 0 or more");
    return D3DERR_INVALIDCALL;
  }
  std::vector<DWORD> indices = Indices();
  if (!IndicesInRange(indices, method)) return D3DERR_INVALIDCALL;
  std::vector<DWORD> result = FaceAdjacency(indices, PointReps(Positions(), epsilon));
  // The caller's array must hold three entries per face, as OptimizeInplace allocates it.
  std::copy(result.begin(), result.end(), adjacency);
  return D3D_OK;
}

HRESULT Mesh::OptimizeInplace(DWORD flags, const DWORD* adjacencyIn, DWORD* adjacencyOut, DWORD* faceRemap,
                              LPD3DXBUFFER* vertexRemap) {
  const char* method = "ID3DXMesh::OptimizeInplace";
  if (vertexRemap) *vertexRemap = nullptr;
  if (AnyLocked()) {
    ReportInvalid(method, "the mesh is locked");
    return D3DERR_INVALIDCALL;
  }
  std::vector<DWORD> indices = Indices();
  // The indices are used as subscripts below without further checks, so this test has to come
  // first.
  if (!IndicesInRange(indices, method)) return D3DERR_INVALIDCALL;

  // Faces: a stable sort by attribute.
  std::vector<DWORD> faceOrder(numFaces_);  // new face -> old face
  std::iota(faceOrder.begin(), faceOrder.end(), 0u);
  bool sort = (flags & D3DXMESHOPT_ATTRSORT) != 0;
  // Attributes {1, 0, 1, 0} give the order {1, 3, 0, 2}: faces with equal attributes keep their
  // relative order. Without the flag the order stays 0, 1, 2 and so on.
  if (sort)
    std::stable_sort(faceOrder.begin(), faceOrder.end(),
                     [&](DWORD a, DWORD b) { return attributes_[a] < attributes_[b]; });

  // Vertices: sorted meshes number them in the order their faces first use
  // them, so that each attribute's vertices lie close together; compaction
  // drops those no face uses.
  std::vector<DWORD> vertexOrder;  // new vertex -> old vertex
  vertexOrder.reserve(numVertices_);
  bool ignoreVerts = (flags & D3DXMESHOPT_IGNOREVERTS) != 0;
  // D3DXMESHOPT_IGNOREVERTS wins over compaction: the vertices then keep both their number and
  // their order.
  bool compact = (flags & D3DXMESHOPT_COMPACT) != 0 && !ignoreVerts;
  std::vector<char> used(numVertices_, false);  // bytes: a map part has tens of thousands
  for (DWORD i : indices) used[i] = true;
  if (sort && !ignoreVerts) {
    std::vector<char> placed(numVertices_, false);
    // With six vertices and sorted faces {4, 2, 0} and {2, 4, 5}, vertexOrder becomes 4, 2, 0, 5.
    // Vertices 1 and 3 are left out here and follow at the end only when not compacting.
    for (DWORD f : faceOrder)
      for (int k = 0; k < 3; ++k) {
        DWORD v = indices[size_t(f) * 3 + k];
        if (!placed[v]) placed[v] = true, vertexOrder.push_back(v);
      }
    if (!compact)
      for (DWORD v = 0; v < numVertices_; ++v)
        if (!used[v]) vertexOrder.push_back(v);
  } else {
    // Keeps the old order. When compacting, vertices 0, 2 and 3 in use out of four give {0, 2, 3}.
    for (DWORD v = 0; v < numVertices_; ++v)
      if (!compact || used[v]) vertexOrder.push_back(v);
  }
  // The inverse of vertexOrder. Dropped vertices keep kNoFace, which never reaches the index
  // buffer because each vertex a face uses has a place in vertexOrder.
  std::vector<DWORD> newVertexOf(numVertices_, kNoFace);
  for (size_t n = 0; n < vertexOrder.size(); ++n) newVertexOf[vertexOrder[n]] = static_cast<DWORD>(n);
  // The inverse of faceOrder: {1, 3, 0, 2} gives {2, 0, 3, 1}, so old face 0 is now face 2.
  std::vector<DWORD> newFaceOf(numFaces_);
  for (DWORD n = 0; n < numFaces_; ++n) newFaceOf[faceOrder[n]] = n;

  std::vector<DWORD> adjacency;
  // This must happen before the buffers are rewritten, as GenerateAdjacency reads the old
  // geometry. Working on a copy also lets adjacencyIn and adjacencyOut be the same array.
  if (adjacencyOut) {
    if (adjacencyIn) {
      adjacency.assign(adjacencyIn, adjacencyIn + size_t(numFaces_) * 3);
    } else {
      adjacency.resize(size_t(numFaces_) * 3);
      GenerateAdjacency(0.0f, adjacency.data());
    }
  }

  LPD3DXBUFFER remapBuffer = nullptr;
  // Allocated before the mesh is touched, so a failure here leaves it unchanged.
  if (vertexRemap) {
    HRESULT hr = D3DXCreateBuffer(static_cast<DWORD>(vertexOrder.size() * sizeof(DWORD)), &remapBuffer);
    if (FAILED(hr)) return hr;
  }

  // The new vertex buffer (smaller after compaction) and contents.
  std::vector<BYTE> oldVertices = Vertices();
  // The counts differ only when compaction dropped vertices. The old contents are already in
  // oldVertices, so the buffer can be replaced; usage and pool carry over from the old one.
  if (vertexOrder.size() != numVertices_) {
    D3DVERTEXBUFFER_DESC desc{};
    vertices_->GetDesc(&desc);
    IDirect3DVertexBuffer8* vb = nullptr;
    HRESULT hr = device_->CreateVertexBuffer(static_cast<UINT>(vertexOrder.size() * stride_), desc.Usage, fvf_,
                                             desc.Pool, &vb);
    if (FAILED(hr)) {
      if (remapBuffer) remapBuffer->Release();
      return hr;
    }
    vertices_ = ComPtr<IDirect3DVertexBuffer8>::Adopt(vb);
    numVertices_ = static_cast<DWORD>(vertexOrder.size());
  }
  BYTE* vdata = nullptr;
  // Offset 0 and size 0 lock the whole buffer.
  if (HRESULT hr = vertices_->Lock(0, 0, &vdata, 0); FAILED(hr)) {
    if (remapBuffer) remapBuffer->Release();
    return hr;
  }
  // Runs of vertices that keep their order are copied in one piece.
  for (size_t n = 0, run = 1; n < vertexOrder.size(); n += run) {
    // For the order {5, 6, 7, 2} the run grows to 3, so vertices 5 to 7 go in one copy and vertex
    // 2 in a second.
    for (run = 1; n + run < vertexOrder.size() && vertexOrder[n + run] == vertexOrder[n] + run;) ++run;
    std::memcpy(vdata + n * stride_, oldVertices.data() + size_t(vertexOrder[n]) * stride_, run * stride_);
  }
  vertices_->Unlock();

  std::vector<DWORD> newIndices(indices.size());
  std::vector<DWORD> newAttributes(numFaces_);
  for (DWORD n = 0; n < numFaces_; ++n) {
    DWORD f = faceOrder[n];
    // The corners of a face keep their order, so its winding does not change.
    for (int k = 0; k < 3; ++k) newIndices[size_t(n) * 3 + k] = newVertexOf[indices[size_t(f) * 3 + k]];
    newAttributes[n] = attributes_[f];
  }
  SetIndices(newIndices);
  attributes_ = newAttributes;

  // An existing table is rebuilt even without a sort, since its vertex ranges may refer to old
  // numbers. If the faces are not grouped then, one attribute gets several ranges.
  if (sort || !table_.empty()) {
    table_.clear();
    for (DWORD f = 0; f < numFaces_;) {
      // VertexStart begins at the largest value so that the first index replaces it; FaceCount
      // grows with the loop below.
      D3DXATTRIBUTERANGE r{attributes_[f], f, 0, 0xFFFFFFFFu, 0};
      DWORD last = 0;
      for (; f < numFaces_ && attributes_[f] == r.AttribId; ++f, ++r.FaceCount)
        for (int k = 0; k < 3; ++k) {
          DWORD v = newIndices[size_t(f) * 3 + k];
          r.VertexStart = std::min(r.VertexStart, v);
          last = std::max(last, v);
        }
      // The span from lowest to highest index, including vertices in between that the range does
      // not use: indices from 3 to 9 count as 7.
      r.VertexCount = last - r.VertexStart + 1;
      table_.push_back(r);
    }
  }

  if (adjacencyOut)
    for (DWORD n = 0; n < numFaces_; ++n)
      for (int k = 0; k < 3; ++k) {
        // Both the slot and the neighbour in it are renumbered: new face n takes the entries of
        // its old face, and each neighbour goes through newFaceOf. Values past the last face,
        // kNoFace among them, become kNoFace.
        DWORD old = adjacency[size_t(faceOrder[n]) * 3 + k];
        adjacencyOut[size_t(n) * 3 + k] = old < numFaces_ ? newFaceOf[old] : kNoFace;
      }
  // Entry n is the old number of new face n; the vertex remap below runs in the same direction.
  if (faceRemap) std::copy(faceOrder.begin(), faceOrder.end(), faceRemap);
  // The buffer's reference passes to the caller, who must release it.
  if (remapBuffer) {
    if (!vertexOrder.empty())
      std::memcpy(remapBuffer->GetBufferPointer(), vertexOrder.data(), vertexOrder.size() * sizeof(DWORD));
    *vertexRemap = remapBuffer;
  }
  return D3D_OK;
}

HRESULT Mesh::Optimize(DWORD flags, const DWORD* adjacencyIn, DWORD* adjacencyOut, DWORD* faceRemap,
                       LPD3DXBUFFER* vertexRemap, LPD3DXMESH* optMesh) {
  // Cleared here as well, because the early returns below never reach OptimizeInplace.
  if (vertexRemap) *vertexRemap = nullptr;
  if (!optMesh) return D3DERR_INVALIDCALL;
  *optMesh = nullptr;
  Call call(Recording(), "ID3DXMesh::Optimize", flags);
  if (call.Injected()) return call.InjectedResult();
  // Mesh options in the flags choose the new mesh's buffers; the index size stays.
  DWORD given = flags & kOptionBits & ~static_cast<DWORD>(D3DXMESH_VB_SHARE);
  // With only D3DXMESHOPT_ATTRSORT set, given is 0 and the clone takes this mesh's options.
  // Otherwise the caller's bits replace them, except for the index size.
  DWORD options = given ? (given | (options_ & D3DXMESH_32BIT)) : options_;
  if (flags & D3DXMESH_VB_SHARE) NotSupported("ID3DXMesh::Optimize", "a shared vertex buffer (the result has its own)");
  LPD3DXMESH clone = nullptr;
  HRESULT hr = CloneMeshFVF(options, fvf_, device_.Get(), &clone);
  if (FAILED(hr)) return call.Return(hr);
  hr = clone->OptimizeInplace(flags & ~kOptionBits, adjacencyIn, adjacencyOut, faceRemap, vertexRemap);
  if (FAILED(hr)) {
    clone->Release();
    return call.Return(hr);
  }
  *optMesh = clone;
  return call.Return(D3D_OK);
}

}  // namespace platform::d3d8
