// Matrices as values, for placing frames, meshes and cameras in tests.
#pragma once

#include <d3dx8.h>

namespace vorn_test {

inline D3DXMATRIX Identity() {
  D3DXMATRIX m;
  D3DXMatrixIdentity(&m);
  return m;
}

inline D3DXMATRIX Translation(float x, float y, float z) {
  D3DXMATRIX m;
  D3DXMatrixTranslation(&m, x, y, z);
  return m;
}

}  // namespace vorn_test
