/*
 * Binds the Direct3D singleton to a start step through callbacks, and adds geometry helpers and a
 * mesh maker that draws on the same singleton's device. The random helpers build on each other:
 * scaled draws from the shared generator fill a direction, and directions crossed with each other
 * or with a given axis fill the rows of a matrix. The mesh maker needs the device to have been
 * created first.
 */
#include "dx/dx8_3d/vornD3D8Step.h"

#include <cfloat>
#include <cmath>
#include <cstring>

#include "Common/vornRandom.h"
#include "VTL/function_callback.h"

namespace vornSDK::DX8 {

// Nothing is initialised here: the callbacks hold the singleton's address and the arguments, and
// the work happens when the step calls them.
VTL::smart_ptr<Common::CInitializeStep> CreateD3D8InitializerStep(const VTL::smart_ptr<ID3DDeviceBuilder>& builder,
                                                                  const std::string& reportFileName,
                                                                  uint32_t sdkVersion) {
  CD3D8& d3d = CD3D8::GetInstance();
  Common::StepCallback initialize =
      VTL::make_member_result_callback(&d3d, &CD3D8::Initialize, builder, reportFileName, sdkVersion);
  Common::StepTerminateCallback terminate = VTL::make_member_callback(&d3d, &CD3D8::Terminate);
  Common::StepCallback postInitialize =
      VTL::make_member_result_callback(static_cast<const CD3D8*>(&d3d), &CD3D8::IsInitialized);
  return VTL::smart_ptr<Common::CInitializeStep>(
      new Common::CInitializeStep(false, initialize, terminate, postInitialize));
}

namespace {

float RandomComponent() {
  // Bits 0x4D6B79A3 and 0x4CEB79A3.
  constexpr float span = 246913584.0f;
  constexpr float half = 123456792.0f;
  // The draw is scaled by 2^32 and centred: 0 gives -123456792, and 2147483648 gives 0.
  const auto u = static_cast<float>(Common::GetRandom().Next());
  return u * (1.0f / 4294967296.0f) * span - half;
}

bool NearZero(float v) { return std::fabs(v) <= FLT_EPSILON; }

D3DXVECTOR3 Cross(const D3DXVECTOR3& a, const D3DXVECTOR3& b) {
  D3DXVECTOR3 out;
  D3DXVec3Cross(&out, &a, &b);
  return out;
}

D3DXVECTOR3 Normalized(const D3DXVECTOR3& v) {
  D3DXVECTOR3 out;
  D3DXVec3Normalize(&out, &v);
  return out;
}

D3DXVECTOR3 Minus(const D3DXVECTOR3& a, const D3DXVECTOR3& b) { return D3DXVECTOR3(a.x - b.x, a.y - b.y, a.z - b.z); }

}  // namespace

void RandomDirection(D3DXVECTOR3* out) {
  // Redraws only while all three components are near zero, because such a vector has no direction
  // to normalise.
  do {
    out->x = RandomComponent();
    out->y = RandomComponent();
    out->z = RandomComponent();
  } while (NearZero(out->x) && NearZero(out->y) && NearZero(out->z));
  D3DXVec3Normalize(out, out);
}

// The given axis is copied without scaling, so it must already have unit length for the matrix to
// have unit rows. The other two rows come from cross products, which makes them perpendicular to
// it.
void RandomOrientation(D3DXMATRIX* out, const D3DXVECTOR3* x, const D3DXVECTOR3* y, const D3DXVECTOR3* z) {
  D3DXVECTOR3 r;
  RandomDirection(&r);
  D3DXVECTOR3 rows[3];
  if (x != nullptr) {
    rows[0] = *x;
    rows[1] = Normalized(Cross(r, rows[0]));
    rows[2] = Normalized(Cross(rows[1], rows[0]));
  } else if (y != nullptr) {
    rows[0] = Normalized(Cross(*y, r));
    rows[1] = *y;
    rows[2] = Normalized(Cross(*y, rows[0]));
  } else if (z != nullptr) {
    rows[0] = Normalized(Cross(r, *z));
    rows[1] = Normalized(Cross(*z, rows[0]));
    rows[2] = *z;
  } else {
    D3DXVECTOR3 t;
    // Equal vectors have a zero cross product, so t is redrawn until at least one component
    // differs from r's by more than FLT_EPSILON.
    do {
      RandomDirection(&t);
    } while (!(std::fabs(t.x - r.x) > FLT_EPSILON || std::fabs(t.y - r.y) > FLT_EPSILON ||
               std::fabs(t.z - r.z) > FLT_EPSILON));
    rows[0] = Normalized(Cross(r, t));
    rows[1] = Normalized(Cross(r, rows[0]));
    rows[2] = Normalized(Cross(rows[1], rows[0]));
  }
  for (int i = 0; i < 3; ++i) {
    out->m[i][0] = rows[i].x;
    out->m[i][1] = rows[i].y;
    out->m[i][2] = rows[i].z;
    out->m[i][3] = 0.0f;
  }
  out->m[3][0] = out->m[3][1] = out->m[3][2] = 0.0f;
  out->m[3][3] = 1.0f;
}

// The corners must wind so that (b - a) x (c - b) points along d. For a (0,0,0), b (1,0,0), c
// (0,1,0), p (0.25,0.25,0) and d (0,0,1) the three products are 0.25, 0.5 and 0.25, so p is
// inside; with d (0,0,-1) the first is -0.25 and the test fails.
bool IsInsideTriangleAlong(const D3DXVECTOR3& p, const D3DXVECTOR3& a, const D3DXVECTOR3& b, const D3DXVECTOR3& c,
                           const D3DXVECTOR3& d) {
  const float e = -FLT_EPSILON;
  const D3DXVECTOR3 first = Cross(Minus(b, a), Minus(p, b));
  if (!(D3DXVec3Dot(&first, &d) > e)) return false;
  const D3DXVECTOR3 second = Cross(Minus(c, b), Minus(p, c));
  if (!(D3DXVec3Dot(&second, &d) > e)) return false;
  const D3DXVECTOR3 third = Cross(Minus(a, c), Minus(p, a));
  return D3DXVec3Dot(&third, &d) > e;
}

int32_t ComputeGridCellCount(float start, float& end, float& cellSize) {
  if (cellSize < 1.0f) {
    cellSize = FLT_MAX;
    return 1;
  }
  const float q = (end - start) / cellSize;
  auto n = static_cast<int32_t>(q);
  // A started cell counts as a whole one: 0 to 10 with size 4 gives q 2.5, so n becomes 3 and end
  // moves to 12.
  if (q - static_cast<float>(n) > 0.0f) ++n;
  end = static_cast<float>(n) * cellSize + start;
  return n;
}

// The caller owns the returned reference and must release it.
ID3DXMesh* CreateD3DXMesh(DWORD faceCount, DWORD vertexCount, DWORD options, DWORD fvf) {
  ID3DXMesh* mesh = nullptr;
  if (FAILED(D3DXCreateMeshFVF(faceCount, vertexCount, options, fvf, CD3D8::GetInstance().device.get(), &mesh))) {
    return nullptr;
  }
  return mesh;
}

}  // namespace vornSDK::DX8
