/*
 * Draws a fading ribbon behind a moving blade. Setup loads the shared mesh on first need, gives
 * the trail its own copy of the geometry and lays it flat on the first sample; then Update, and
 * later Fade, append one sample and call Rebuild, which fits splines through the recent samples
 * and rewrites the vertices. Setup must come first, because the other steps use the mesh and the
 * sample it creates. sampleCount sets how far back the ribbon reaches, while the edge vectors keep
 * the samples since Setup.
 */
#include "HitEffect/TAfterImage.h"

#include <algorithm>
#include <cfloat>

#include "Common/vornException.h"
#include "HitEffect/EffectTables.h"
#include "HitEffect/TCubicSpline.h"
#include "dx/dx8_3d/vornDrawPass.h"
#include "dx/dx8_3d/vornMeshPoseBuffer.h"
#include "dx/dx8_3d/vornRenderMode.h"

using namespace vornSDK;
using namespace vornSDK::DX8;

namespace {

// Shared by every trail; each trail rewrites a copy of its geometry.
VTL::smart_ptr<CMesh8> sharedMesh;

constexpr uint16_t TrailRenderMode = 4000;
constexpr uint32_t VertexBytes = 24;
constexpr uint32_t KnotCount = 8;
// The knots stand at -1 .. 6; the ribbon is read from 0 in steps of this
// (not 1/7: the far end stops just short of 3).
constexpr double RibbonStep = 0.142857;

// The static pointer is filled only after the mesh is loaded and configured, so an exception on
// the way leaves it empty and the next call tries again.
CMesh8& SharedMesh() {
  if (!sharedMesh) {
    VTL::smart_ptr<CMesh8> loaded(new CMesh8(TAfterImage::MeshName, "", true));
    loaded->SetRenderMode(TrailRenderMode, AllSubsets);
    loaded->SetDrawPass(VTL::smart_ptr<CDrawPass>(new CCopyPass));
    sharedMesh = loaded;
  }
  return *sharedMesh;
}

}  // namespace

void ReleaseAfterImageMesh() { sharedMesh.reset(); }

TAfterImage::~TAfterImage() {
  firstEdge.clear();
  secondEdge.clear();
  // The mesh belongs to the frame, so the borrowed pointer is cleared before the frame is let go.
  mesh = nullptr;
  frame.reset();
}

void TAfterImage::Setup(CFrame* parent, const D3DXVECTOR3* origin, const D3DXVECTOR3* direction,
                        float firstDistance, float secondDistance) {
  D3DXMATRIX identity;
  D3DXMatrixIdentity(&identity);
  frame = CreateFrame("AfterImage", identity);
  this->firstDistance = firstDistance;
  this->secondDistance = secondDistance;
  sampleCount = 0;
  firstEdge.clear();
  secondEdge.clear();
  CMesh8& shared = SharedMesh();
  if (shared.GetFVF() == 0 || shared.GetMeshData().poses->GetVertexSize() != VertexBytes ||
      shared.GetVertexCount() < 2 * RibbonPairs) {
    VORN_THROW(Common::CRuntimeException, std::string(MeshName) + ": the trail needs at least 44 vertices of 24 bytes");
  }
  if (CFrame* old = frame->GetParent()) old->RemoveChild(frame.get());
  if (parent != nullptr) parent->AddChild(frame);
  frame->SetDirty();
  mesh = &frame->AddMesh(shared.DetachGeometry(0));
  // Bounds that hold every place the ribbon can reach, computed this once.
  BYTE* bounds = mesh->GetVertices(0);
  *reinterpret_cast<D3DXVECTOR3*>(bounds) = D3DXVECTOR3(FLT_MAX, FLT_MAX, FLT_MAX);
  *reinterpret_cast<D3DXVECTOR3*>(bounds + VertexBytes) = D3DXVECTOR3(-FLT_MAX, -FLT_MAX, -FLT_MAX);
  // Must run while the two extreme corners are still in vertices 0 and 1; the loop below then
  // overwrites them with real points.
  mesh->GetMeshData().UpdateBoundingSphere();
  Sample(*origin, *direction);
  sampleCount = 1;
  BYTE* vertex = mesh->GetVertices(0);
  const uint16_t count = mesh->GetVertexCount();
  for (uint16_t i = 0; i < count; ++i, vertex += VertexBytes) {
    *reinterpret_cast<D3DXVECTOR3*>(vertex) = (i % 2 == 0) ? secondEdge.back() : firstEdge.back();
  }
}

void TAfterImage::Sample(const D3DXVECTOR3& origin, const D3DXVECTOR3& direction) {
  firstEdge.push_back(origin + direction * firstDistance);
  secondEdge.push_back(origin + direction * secondDistance);
}

void TAfterImage::Update(const D3DXVECTOR3& origin, const D3DXVECTOR3& direction) {
  Sample(origin, direction);
  if (sampleCount < MaxSamples) ++sampleCount;
  Rebuild();
}

bool TAfterImage::Fade(const D3DXVECTOR3& origin, const D3DXVECTOR3& direction) {
  Sample(origin, direction);
  // From a full span of 8, six calls rebuild with 7 down to 2 samples and the seventh returns
  // true.
  if (sampleCount > 0) --sampleCount;
  if (sampleCount <= 1) return true;
  Rebuild();
  return false;
}

void TAfterImage::Rebuild() {
  const int32_t spanned = sampleCount;
  const int32_t newest = static_cast<int32_t>(firstEdge.size()) - 1;
  // Knot i holds the sample max(0, i + c - 9) places before the newest; knot
  // 0 the newest.
  double positions[KnotCount];
  double values[6][KnotCount];
  for (uint32_t i = 0; i < KnotCount; ++i) {
    positions[i] = static_cast<double>(i) - 1.0;
    // With c = 8 the knots take the samples 0, 0, 1, 2, 3, 4, 5, 6 back, so the ribbon, which ends
    // near position 3 (knot 4), covers about three sample steps. With c = 5 knots 0 to 4 all hold
    // the newest sample, and the ribbon shrinks to almost a line on the blade.
    const int32_t back = i == 0 ? 0 : std::max(0, static_cast<int32_t>(i) + spanned - 9);
    const int32_t at = std::max(0, newest - back);
    const D3DXVECTOR3& first = firstEdge[static_cast<size_t>(at)];
    const D3DXVECTOR3& second = secondEdge[static_cast<size_t>(at)];
    const float coordinates[6] = {first.x, first.y, first.z, second.x, second.y, second.z};
    for (uint32_t axis = 0; axis < 6; ++axis) values[axis][i] = coordinates[axis];
  }
  TCubicSpline splines[6];
  for (uint32_t axis = 0; axis < 6; ++axis) {
    splines[axis].Init(KnotCount, positions, values[axis]);
    splines[axis].Compute();
  }
  BYTE* vertices = mesh->GetVertices(0);
  for (uint32_t k = 0; k < RibbonPairs; ++k) {
    const double t = static_cast<double>(k) * RibbonStep;
    // Pairs are filled from the far end: k = 0, the newest point, goes to pair 21 (vertices 42 and
    // 43), and k = 21 to pair 0.
    const uint32_t pair = RibbonPairs - 1 - k;
    auto* secondPoint = reinterpret_cast<D3DXVECTOR3*>(vertices + (2 * pair) * VertexBytes);
    auto* firstPoint = reinterpret_cast<D3DXVECTOR3*>(vertices + (2 * pair + 1) * VertexBytes);
    *firstPoint = D3DXVECTOR3(static_cast<float>(splines[0].Evaluate(t)), static_cast<float>(splines[1].Evaluate(t)),
                              static_cast<float>(splines[2].Evaluate(t)));
    *secondPoint = D3DXVECTOR3(static_cast<float>(splines[3].Evaluate(t)), static_cast<float>(splines[4].Evaluate(t)),
                               static_cast<float>(splines[5].Evaluate(t)));
  }
}

void TAfterImage::RemoveFromScene() {
  if (frame && frame->GetParent() != nullptr) frame->GetParent()->RemoveChild(frame.get());
}
