// D3DX 8 meshes: indexed triangle lists with one attribute (subset id) per
// face, and helpers over vertex arrays of flexible vertex formats.
#pragma once

#include "d3d8.h"
#include "d3dx8core.h"
#include "d3dx8math.h"

#define D3DXMESH_32BIT 0x001
#define D3DXMESH_DONOTCLIP 0x002
#define D3DXMESH_POINTS 0x004
#define D3DXMESH_RTPATCHES 0x008
#define D3DXMESH_NPATCHES 0x4000
#define D3DXMESH_VB_SYSTEMMEM 0x010
#define D3DXMESH_VB_MANAGED 0x020
#define D3DXMESH_VB_WRITEONLY 0x040
#define D3DXMESH_VB_DYNAMIC 0x080
#define D3DXMESH_VB_SOFTWAREPROCESSING 0x8000
#define D3DXMESH_IB_SYSTEMMEM 0x100
#define D3DXMESH_IB_MANAGED 0x200
#define D3DXMESH_IB_WRITEONLY 0x400
#define D3DXMESH_IB_DYNAMIC 0x800
#define D3DXMESH_IB_SOFTWAREPROCESSING 0x10000
#define D3DXMESH_VB_SHARE 0x1000
#define D3DXMESH_USEHWONLY 0x2000
#define D3DXMESH_SYSTEMMEM 0x110
#define D3DXMESH_MANAGED 0x220
#define D3DXMESH_WRITEONLY 0x440
#define D3DXMESH_DYNAMIC 0x880
#define D3DXMESH_SOFTWAREPROCESSING 0x18000

#define D3DXMESHOPT_COMPACT 0x01000000
#define D3DXMESHOPT_ATTRSORT 0x02000000
#define D3DXMESHOPT_VERTEXCACHE 0x04000000
#define D3DXMESHOPT_STRIPREORDER 0x08000000
#define D3DXMESHOPT_IGNOREVERTS 0x10000000
#define D3DXMESHOPT_SHAREVB 0x00001000

#define MAX_FVF_DECL_SIZE 20

// The faces [FaceStart, FaceStart + FaceCount) all carry AttribId and use only
// the vertices [VertexStart, VertexStart + VertexCount).
struct D3DXATTRIBUTERANGE {
  DWORD AttribId;
  DWORD FaceStart;
  DWORD FaceCount;
  DWORD VertexStart;
  DWORD VertexCount;
};
typedef D3DXATTRIBUTERANGE* LPD3DXATTRIBUTERANGE;

struct ID3DXMesh;
typedef ID3DXMesh* LPD3DXMESH;

struct ID3DXBaseMesh : public IUnknown {
  // Draws the faces whose attribute is `attribId` (by the attribute table when
  // the mesh has one, else by runs of the attribute buffer).
  virtual HRESULT STDMETHODCALLTYPE DrawSubset(DWORD attribId) = 0;
  virtual DWORD STDMETHODCALLTYPE GetNumFaces() = 0;
  virtual DWORD STDMETHODCALLTYPE GetNumVertices() = 0;
  virtual DWORD STDMETHODCALLTYPE GetFVF() = 0;
  virtual HRESULT STDMETHODCALLTYPE GetDeclaration(DWORD declaration[MAX_FVF_DECL_SIZE]) = 0;
  virtual DWORD STDMETHODCALLTYPE GetOptions() = 0;
  virtual HRESULT STDMETHODCALLTYPE GetDevice(IDirect3DDevice8** device) = 0;
  virtual HRESULT STDMETHODCALLTYPE CloneMeshFVF(DWORD options, DWORD fvf, IDirect3DDevice8* device,
                                                 LPD3DXMESH* cloneMesh) = 0;
  virtual HRESULT STDMETHODCALLTYPE CloneMesh(DWORD options, const DWORD* declaration, IDirect3DDevice8* device,
                                              LPD3DXMESH* cloneMesh) = 0;
  virtual HRESULT STDMETHODCALLTYPE GetVertexBuffer(IDirect3DVertexBuffer8** vertexBuffer) = 0;
  virtual HRESULT STDMETHODCALLTYPE GetIndexBuffer(IDirect3DIndexBuffer8** indexBuffer) = 0;
  virtual HRESULT STDMETHODCALLTYPE LockVertexBuffer(DWORD flags, BYTE** data) = 0;
  virtual HRESULT STDMETHODCALLTYPE UnlockVertexBuffer() = 0;
  virtual HRESULT STDMETHODCALLTYPE LockIndexBuffer(DWORD flags, BYTE** data) = 0;
  virtual HRESULT STDMETHODCALLTYPE UnlockIndexBuffer() = 0;
  // With a null table only the count is given.
  virtual HRESULT STDMETHODCALLTYPE GetAttributeTable(D3DXATTRIBUTERANGE* attribTable, DWORD* attribTableSize) = 0;
  virtual HRESULT STDMETHODCALLTYPE ConvertPointRepsToAdjacency(const DWORD* pointReps, DWORD* adjacency) = 0;
  virtual HRESULT STDMETHODCALLTYPE ConvertAdjacencyToPointReps(const DWORD* adjacency, DWORD* pointReps) = 0;
  // Three entries per face: the face across edge (v0 v1), (v1 v2), (v2 v0), or
  // 0xFFFFFFFF. Vertices whose positions differ by at most `epsilon` in every
  // coordinate count as one.
  virtual HRESULT STDMETHODCALLTYPE GenerateAdjacency(float epsilon, DWORD* adjacency) = 0;
};

struct ID3DXMesh : public ID3DXBaseMesh {
  virtual HRESULT STDMETHODCALLTYPE LockAttributeBuffer(DWORD flags, DWORD** data) = 0;
  virtual HRESULT STDMETHODCALLTYPE UnlockAttributeBuffer() = 0;
  // D3DXMESHOPT_COMPACT drops vertices no face uses; D3DXMESHOPT_ATTRSORT sorts
  // the faces by attribute and builds the attribute table. Vertices are renumbered
  // in the order the faces first use them unless D3DXMESHOPT_IGNOREVERTS.
  // faceRemap[new face] = old face; the vertex remap holds the old vertex of each
  // new vertex. The low 24 bits of `flags`, when set, are the new mesh's options.
  virtual HRESULT STDMETHODCALLTYPE Optimize(DWORD flags, const DWORD* adjacencyIn, DWORD* adjacencyOut,
                                             DWORD* faceRemap, LPD3DXBUFFER* vertexRemap,
                                             LPD3DXMESH* optMesh) = 0;
  virtual HRESULT STDMETHODCALLTYPE OptimizeInplace(DWORD flags, const DWORD* adjacencyIn, DWORD* adjacencyOut,
                                                    DWORD* faceRemap, LPD3DXBUFFER* vertexRemap) = 0;
};

// A mesh of `numFaces` triangles over `numVertices` vertices of the format;
// 16-bit indices unless D3DXMESH_32BIT. Buffers go to the pool the options say
// (D3DXMESH_SYSTEMMEM, D3DXMESH_MANAGED, else the default pool).
HRESULT WINAPI D3DXCreateMeshFVF(DWORD numFaces, DWORD numVertices, DWORD options, DWORD fvf,
                                 IDirect3DDevice8* device, LPD3DXMESH* mesh);

// Bytes of one vertex of the format (0 for a format with an unknown position kind).
UINT WINAPI D3DXGetFVFVertexSize(DWORD fvf);

// Centre = the mean of the positions, radius = the largest distance from it.
HRESULT WINAPI D3DXComputeBoundingSphere(void* pointsFvf, DWORD numVertices, DWORD fvf, D3DXVECTOR3* center,
                                         float* radius);
HRESULT WINAPI D3DXComputeBoundingBox(void* pointsFvf, DWORD numVertices, DWORD fvf, D3DXVECTOR3* min,
                                      D3DXVECTOR3* max);
