// The start step that brings the Direct3D device up and down with the program,
// and small geometry helpers beside it: random directions and orientations, a
// point-in-triangle test along a direction, a grid cell count, a mesh maker.
#pragma once

#include <d3dx8.h>

#include <cstdint>
#include <string>

#include "Common/vornInitializeStep.h"
#include "VTL/smart_ptr.h"
#include "dx/dx8_3d/vornD3D8.h"

namespace vornSDK::DX8 {

// Initialise: CD3D8::Initialize with these arguments (the step holds the
// builder); terminate: CD3D8::Terminate; the step counts as initialised only
// while the device's Direct3D object is held.
VTL::smart_ptr<Common::CInitializeStep> CreateD3D8InitializerStep(const VTL::smart_ptr<ID3DDeviceBuilder>& builder,
                                                                  const std::string& reportFileName,
                                                                  uint32_t sdkVersion);

// A unit vector in a random direction from the shared generator.
void RandomDirection(D3DXVECTOR3* out);
// A random rotation; the first given row (x, else y, else z) is kept as it is.
void RandomOrientation(D3DXMATRIX* out, const D3DXVECTOR3* x, const D3DXVECTOR3* y, const D3DXVECTOR3* z);
// True when p lies inside the triangle a b c, or on an edge, seen along d.
bool IsInsideTriangleAlong(const D3DXVECTOR3& p, const D3DXVECTOR3& a, const D3DXVECTOR3& b, const D3DXVECTOR3& c,
                           const D3DXVECTOR3& d);
// Cells of `cellSize` over start..end; end grows to a whole number of cells.
// A size below 1 becomes the largest float and gives one cell.
int32_t ComputeGridCellCount(float start, float& end, float& cellSize);
// A mesh on the device; null on failure.
ID3DXMesh* CreateD3DXMesh(DWORD faceCount, DWORD vertexCount, DWORD options, DWORD fvf);

}  // namespace vornSDK::DX8
