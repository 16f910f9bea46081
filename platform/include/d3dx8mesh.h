// D3DX 8 mesh helpers: vertex sizes of flexible vertex formats and bounds.
#pragma once

#include "d3d8.h"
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

struct ID3DXBaseMesh;
struct ID3DXMesh;
typedef ID3DXMesh* LPD3DXMESH;

// Bytes of one vertex of the format (0 for a format with an unknown position kind).
UINT WINAPI D3DXGetFVFVertexSize(DWORD fvf);

// Centre = the mean of the positions, radius = the largest distance from it.
HRESULT WINAPI D3DXComputeBoundingSphere(void* pointsFvf, DWORD numVertices, DWORD fvf, D3DXVECTOR3* center,
                                         float* radius);
HRESULT WINAPI D3DXComputeBoundingBox(void* pointsFvf, DWORD numVertices, DWORD fvf, D3DXVECTOR3* min,
                                      D3DXVECTOR3* max);
