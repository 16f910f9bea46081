// The library's mesh: a vertex and an index buffer on the device and one
// attribute per face in system memory.
#pragma once

#include <d3dx8.h>

#include <array>
#include <atomic>
#include <vector>

#include "d3d8_internal.h"

namespace platform::d3d8 {

// Declares the mesh class, whose work runs on whole-buffer copies: Indices, Vertices and Positions
// read into vectors, and SetIndices writes the indices back. Face n owns entries 3n to 3n+2 of the
// index list and entry n of attributes_, so a change of face order has to move both together. The
// constant here stands for "no neighbour" in adjacency arrays and is larger than a real face
// number can be.
constexpr DWORD kNoFace = 0xFFFFFFFFu;

class Mesh final : public ID3DXMesh {
 public:
  static HRESULT Create(DWORD numFaces, DWORD numVertices, DWORD options, DWORD fvf, IDirect3DDevice8* device,
                        Mesh** mesh);

  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** object) override;
  ULONG STDMETHODCALLTYPE AddRef() override;
  ULONG STDMETHODCALLTYPE Release() override;
  HRESULT STDMETHODCALLTYPE DrawSubset(DWORD attribId) override;
  DWORD STDMETHODCALLTYPE GetNumFaces() override { return numFaces_; }
  DWORD STDMETHODCALLTYPE GetNumVertices() override { return numVertices_; }
  DWORD STDMETHODCALLTYPE GetFVF() override { return fvf_; }
  HRESULT STDMETHODCALLTYPE GetDeclaration(DWORD declaration[MAX_FVF_DECL_SIZE]) override;
  DWORD STDMETHODCALLTYPE GetOptions() override { return options_; }
  HRESULT STDMETHODCALLTYPE GetDevice(IDirect3DDevice8** device) override;
  HRESULT STDMETHODCALLTYPE CloneMeshFVF(DWORD options, DWORD fvf, IDirect3DDevice8* device,
                                         LPD3DXMESH* cloneMesh) override;
  HRESULT STDMETHODCALLTYPE CloneMesh(DWORD options, const DWORD* declaration, IDirect3DDevice8* device,
                                      LPD3DXMESH* cloneMesh) override;
  HRESULT STDMETHODCALLTYPE GetVertexBuffer(IDirect3DVertexBuffer8** vertexBuffer) override;
  HRESULT STDMETHODCALLTYPE GetIndexBuffer(IDirect3DIndexBuffer8** indexBuffer) override;
  HRESULT STDMETHODCALLTYPE LockVertexBuffer(DWORD flags, BYTE** data) override;
  HRESULT STDMETHODCALLTYPE UnlockVertexBuffer() override;
  HRESULT STDMETHODCALLTYPE LockIndexBuffer(DWORD flags, BYTE** data) override;
  HRESULT STDMETHODCALLTYPE UnlockIndexBuffer() override;
  HRESULT STDMETHODCALLTYPE GetAttributeTable(D3DXATTRIBUTERANGE* attribTable, DWORD* attribTableSize) override;
  HRESULT STDMETHODCALLTYPE ConvertPointRepsToAdjacency(const DWORD* pointReps, DWORD* adjacency) override;
  HRESULT STDMETHODCALLTYPE ConvertAdjacencyToPointReps(const DWORD* adjacency, DWORD* pointReps) override;
  HRESULT STDMETHODCALLTYPE GenerateAdjacency(float epsilon, DWORD* adjacency) override;
  HRESULT STDMETHODCALLTYPE LockAttributeBuffer(DWORD flags, DWORD** data) override;
  HRESULT STDMETHODCALLTYPE UnlockAttributeBuffer() override;
  HRESULT STDMETHODCALLTYPE Optimize(DWORD flags, const DWORD* adjacencyIn, DWORD* adjacencyOut, DWORD* faceRemap,
                                     LPD3DXBUFFER* vertexRemap, LPD3DXMESH* optMesh) override;
  HRESULT STDMETHODCALLTYPE OptimizeInplace(DWORD flags, const DWORD* adjacencyIn, DWORD* adjacencyOut,
                                            DWORD* faceRemap, LPD3DXBUFFER* vertexRemap) override;

 private:
  // The private constructor and destructor leave creation to Create and destruction to the class
  // itself; callers hold the mesh through its reference count.
  Mesh() = default;
  ~Mesh() = default;
  bool Recording() const;
  // OptimizeInplace refuses to run while this is true, since it rewrites the contents a caller
  // could still be pointing at.
  bool AnyLocked() const;
  // Copies of the buffers' contents (indices widened to 32 bits) and back.
  std::vector<DWORD> Indices() const;
  // OptimizeInplace passes back as many indices as it read, so the index buffer keeps its size
  // even when vertices are dropped.
  void SetIndices(const std::vector<DWORD>& indices);
  std::vector<BYTE> Vertices() const;
  // The position of every vertex.
  std::vector<std::array<float, 3>> Positions() const;
  // False when an index points past the vertices.
  bool IndicesInRange(const std::vector<DWORD>& indices, const char* method) const;
  // Optimize carries this bit over to the clone even when the caller asks for other buffer
  // options.
  bool Index32() const { return (options_ & D3DXMESH_32BIT) != 0; }

  std::atomic<ULONG> refs_{1};
  ComPtr<IDirect3DDevice8> device_;
  // Optimising keeps numFaces_ as it is, but compaction can lower numVertices_.
  DWORD options_ = 0, fvf_ = 0, numFaces_ = 0, numVertices_ = 0;
  // Bytes per vertex; buffer sizes and copy offsets in OptimizeInplace are multiples of it.
  UINT stride_ = 0;
  // Compaction replaces this buffer with a smaller one, so a pointer to it obtained earlier may no
  // longer be the mesh's buffer.
  ComPtr<IDirect3DVertexBuffer8> vertices_;
  ComPtr<IDirect3DIndexBuffer8> indices_;
  std::vector<DWORD> attributes_;
  bool attributesLocked_ = false;
  // Built by an attribute sort, and rebuilt by later optimisations once it is not empty, because
  // they may renumber vertices.
  std::vector<D3DXATTRIBUTERANGE> table_;
};

}  // namespace platform::d3d8
