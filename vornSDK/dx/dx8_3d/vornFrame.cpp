/*
 * Keeps a tree of transforms and draws the meshes hung on it. Changes made through the methods
 * mark a frame and its descendants, and the next GetWorldMatrix recomputes the marked frames from
 * the nearest clean ancestor down. The turning and placing methods bring their input into the
 * frame's own space with the inverse world matrix, then multiply the result in front of the local
 * matrix. Vectors are rows, so the left factor of a product acts first. Draw tests bounding
 * spheres in world space before it passes a mesh on.
 */
#include "dx/dx8_3d/vornFrame.h"

#include <cmath>

#include "Common/vornException.h"
#include "dx/dx8_3d/vornCamera.h"
#include "dx/dx8_3d/vornGeometryTolerance.h"
#include "dx/dx8_3d/vornMesh8.h"

using namespace vornSDK::Common;

namespace vornSDK::DX8 {

namespace {

// The vector goes in with w = 1, so the matrix's translation row is added. The resulting w is
// dropped without a divide, which suits matrices whose last column is 0, 0, 0, 1.
D3DXVECTOR3 Transformed(const D3DXVECTOR3& v, const D3DXMATRIX& m) {
  D3DXVECTOR4 out;
  D3DXVec3Transform(&out, &v, &m);
  return D3DXVECTOR3(out.x, out.y, out.z);
}

// Lets Transformed serve for directions: with row 4 cleared, the w of 1 adds nothing. Scale stays
// in.
D3DXMATRIX WithoutTranslation(const D3DXMATRIX& m) {
  D3DXMATRIX out = m;
  out._41 = 0.0f;
  out._42 = 0.0f;
  out._43 = 0.0f;
  return out;
}

// Callers test the result with IsZero, because a degenerate input has no direction to give.
D3DXVECTOR3 Normalized(const D3DXVECTOR3& v) {
  D3DXVECTOR3 out;
  D3DXVec3Normalize(&out, &v);
  return out;
}

D3DXVECTOR3 Cross(const D3DXVECTOR3& a, const D3DXVECTOR3& b) {
  D3DXVECTOR3 out;
  D3DXVec3Cross(&out, &a, &b);
  return out;
}

// Every component within the geometry tolerance of 0.
bool IsZero(const D3DXVECTOR3& v) { return Matches(v, D3DXVECTOR3(0.0f, 0.0f, 0.0f)); }

D3DXVECTOR3 Row(const D3DXMATRIX& m, int row) { return D3DXVECTOR3(m.m[row][0], m.m[row][1], m.m[row][2]); }

// Compares exactly: a matrix that is off by rounding merely misses the shortcut in Draw.
bool IsExactIdentity(const D3DXMATRIX& m) {
  for (int row = 0; row < 4; ++row) {
    for (int column = 0; column < 4; ++column) {
      if (m.m[row][column] != (row == column ? 1.0f : 0.0f)) return false;
    }
  }
  return true;
}

}  // namespace

// Of the local matrix only the translation row is used, and only without a translation channel;
// its rotation and scale do not enter the pose. out must not be the same object as local, since it
// is overwritten before local is read.
D3DXMATRIX& CFrameAnimationTrack::Evaluate(D3DXMATRIX& out, uint32_t frameNumber, const D3DXMATRIX& local) const {
  D3DXMatrixIdentity(&out);
  D3DXMATRIX step;
  if (second) {
    second->GetMatrix(step, frameNumber);
    D3DXMatrixMultiply(&out, &out, &step);
  }
  if (first) {
    first->GetMatrix(step, frameNumber);
    D3DXMatrixMultiply(&out, &out, &step);
  }
  if (translation) {
    translation->GetMatrix(step, frameNumber);
  } else {
    D3DXMatrixTranslation(&step, local._41, local._42, local._43);
  }
  D3DXMatrixMultiply(&out, &out, &step);
  return out;
}

// The identity is only a defined start value: the frame begins marked, so the first GetWorldMatrix
// replaces it. A parent given here does not list this frame, so its SetDirty does not reach it.
CFrame::CFrame(const std::string& name, const D3DXMATRIX& local, CFrame* parent)
    : localMatrix(local), name(name), parent(parent) {
  D3DXMatrixIdentity(&worldMatrix);
}

// A child held elsewhere would otherwise keep a pointer to a dead parent and a world matrix that
// still includes it.
CFrame::~CFrame() {
  for (const VTL::smart_ptr<CFrame>& child : children) {
    child->parent = nullptr;
    child->SetDirty();
  }
}

void CFrame::AddChild(const VTL::smart_ptr<CFrame>& child) {
  // A copy: the caller's holder may be an element of a children array that
  // the removal below changes.
  const VTL::smart_ptr<CFrame> held = child;
  if (!held) VORN_THROW(CNullPointerException, "null");
  // The walk starts at this frame, so it catches the frame itself as well as its ancestors. It
  // runs before anything is changed, so a refused child stays where it was.
  for (const CFrame* above = this; above != nullptr; above = above->parent) {
    if (above == held.get()) VORN_THROW(CRuntimeException, "CFrame::AddChild: a frame cannot hang under itself");
  }
  // A child already listed here moves to the end: B added again to B, C gives C, B. A false answer
  // does no harm, as the constructor can store a parent that does not list the frame.
  if (held->parent != nullptr) held->parent->RemoveChild(held.get());
  held->parent = this;
  held->SetDirty();
  children.push_back(held);
}

void CFrame::RemoveAllChildren() {
  // Released after the list is empty: a child may die with its holder.
  std::vector<VTL::smart_ptr<CFrame>> released;
  released.swap(children);
  for (const VTL::smart_ptr<CFrame>& child : released) {
    child->parent = nullptr;
    child->SetDirty();
  }
}

// A null pointer finds nothing, since AddChild lets no empty holder into the list.
bool CFrame::RemoveChild(CFrame* child) {
  for (auto it = children.begin(); it != children.end(); ++it) {
    if (it->get() != child) continue;
    child->parent = nullptr;
    child->SetDirty();
    // Released after the array is consistent again: the child may die here.
    const VTL::smart_ptr<CFrame> released = std::move(*it);
    children.erase(it);
    return true;
  }
  return false;
}

CMesh8& CFrame::AddMesh(const CMesh8& mesh) {
  meshes.push_back(mesh);
  return meshes.back();
}

bool CFrame::RemoveMesh(CMesh8* mesh) {
  for (auto it = meshes.begin(); it != meshes.end(); ++it) {
    if (&*it != mesh) continue;
    meshes.erase(it);
    return true;
  }
  return false;
}

CMesh8* CFrame::FindMesh(const std::string& meshName, bool recursive) {
  for (CMesh8& mesh : meshes) {
    if (mesh.name == meshName) return &mesh;
  }
  if (!recursive) return nullptr;
  for (const VTL::smart_ptr<CFrame>& child : children) {
    if (CMesh8* found = child->FindMesh(meshName, true)) return found;
  }
  return nullptr;
}

void CFrame::AddAnimationTrack(const VTL::smart_ptr<CFrameAnimationTrack>& track) {
  if (!track) VORN_THROW(CNullPointerException, "null");
  tracks.push_back(track);
}

void CFrame::SelectTrack(uint32_t track) {
  // NoFrameTrack is the largest uint32_t and would fail the range test, so it is let through
  // first.
  if (track != NoFrameTrack && track >= tracks.size()) VORN_THROW(CIndexOutOfBoundsException, "out of Index");
  selectedTrack = track;
  SetDirty();
}

void CFrame::SetAnimationFrame(uint32_t frameNumber) {
  animationFrame = frameNumber;
  SetDirty();
}

// Stopping at a marked frame is enough because the descendants of a marked frame are marked too:
// computing a child's world matrix first computes its parent's, so a clean child has clean
// ancestors.
void CFrame::SetDirty() {
  if (dirty) return;
  dirty = true;
  for (const VTL::smart_ptr<CFrame>& child : children) child->SetDirty();
}

// A selected track's pose takes the place of the local matrix; either one is then multiplied by
// the parent's world matrix, which is brought up to date by recursion. An unturned child at (1, 2,
// 0) under an unturned parent at (10, 0, 0) gets the world position (11, 2, 0). The pointer refers
// to the member, so a later recomputation changes what it shows.
const D3DXMATRIX* CFrame::GetWorldMatrix() const {
  if (!dirty) return &worldMatrix;
  if (selectedTrack != NoFrameTrack && selectedTrack < tracks.size()) {
    tracks[selectedTrack]->Evaluate(worldMatrix, animationFrame, localMatrix);
    if (parent != nullptr) D3DXMatrixMultiply(&worldMatrix, &worldMatrix, parent->GetWorldMatrix());
  } else if (parent != nullptr) {
    D3DXMatrixMultiply(&worldMatrix, &localMatrix, parent->GetWorldMatrix());
  } else {
    worldMatrix = localMatrix;
  }
  dirty = false;
  return &worldMatrix;
}

D3DXVECTOR3 CFrame::GetPosition() const { return Row(localMatrix, 3); }

D3DXVECTOR3 CFrame::GetAxis(uint32_t axis) const {
  if (axis > FrameAxisZ) return D3DXVECTOR3(0.0f, 0.0f, 0.0f);
  return Row(localMatrix, static_cast<int>(axis));
}

// For unturned frames at (5, 0, 0) and, as the other, (2, 0, 0), the result's translation is (3,
// 0, 0).
bool CFrame::GetMatrixRelativeTo(const CFrame* other, D3DXMATRIX& out) const {
  const D3DXMATRIX world = *GetWorldMatrix();
  if (other == nullptr) {
    out = world;
    return true;
  }
  D3DXMATRIX inverse;
  if (D3DXMatrixInverse(&inverse, nullptr, other->GetWorldMatrix()) == nullptr) return false;
  D3DXMatrixMultiply(&out, &world, &inverse);
  return true;
}

bool CFrame::GetPositionRelativeTo(const CFrame* other, D3DXVECTOR3& out) const {
  D3DXMATRIX relative;
  if (!GetMatrixRelativeTo(other, relative)) return false;
  out = Row(relative, 3);
  return true;
}

bool CFrame::GetAxisRelativeTo(const CFrame* other, D3DXVECTOR3& out, uint32_t axis) const {
  D3DXMATRIX relative;
  if (!GetMatrixRelativeTo(other, relative)) return false;
  if (axis <= FrameAxisZ) out = Row(relative, static_cast<int>(axis));
  return true;
}

bool CFrame::GetInverseWorldMatrix(D3DXMATRIX& out, bool withTranslation) const {
  const D3DXMATRIX world = withTranslation ? *GetWorldMatrix() : WithoutTranslation(*GetWorldMatrix());
  if (D3DXMatrixInverse(&out, nullptr, &world) == nullptr) {
    D3DXMatrixIdentity(&out);
    return false;
  }
  return true;
}

bool CFrame::WorldToLocal(D3DXVECTOR3& out, const D3DXVECTOR3& world, bool isPoint) const {
  D3DXMATRIX inverse;
  if (!GetInverseWorldMatrix(inverse, isPoint)) return false;
  out = Transformed(world, inverse);
  return true;
}

D3DXVECTOR3 CFrame::LocalToWorld(const D3DXVECTOR3& local, bool isPoint) const {
  return Transformed(local, isPoint ? *GetWorldMatrix() : WithoutTranslation(*GetWorldMatrix()));
}

// q is the wanted origin seen from this frame's own space. With no track selected, world is local
// x parent, so a move by q put in front of local sends the origin to q x world, the wanted point,
// without a separate inverse of the parent. An unturned root at (2, 0, 0) sent to (5, 0, 0) has q
// = (3, 0, 0).
bool CFrame::SetWorldPosition(const CFrame* reference, const D3DXVECTOR3& position) {
  const D3DXVECTOR3 world = reference != nullptr ? Transformed(position, *reference->GetWorldMatrix()) : position;
  D3DXMATRIX inverse;
  if (!GetInverseWorldMatrix(inverse, true)) return false;
  const D3DXVECTOR3 q = Transformed(world, inverse);
  D3DXMATRIX move;
  D3DXMatrixTranslation(&move, q.x, q.y, q.z);
  D3DXMatrixMultiply(&localMatrix, &move, &localMatrix);
  SetDirty();
  return true;
}

// Both vectors go from the reference's space to world space and on into this frame's space, as
// directions without translation. There, direction (1, 0, 0) with up (0, 1, 0) gives x = (0, 0,
// -1) and y = (0, 1, 0). An up parallel to the direction makes x zero, and the frame is left
// unchanged.
bool CFrame::SetDirection(const CFrame* reference, const D3DXVECTOR3& direction, const D3DXVECTOR3& up) {
  D3DXVECTOR3 d = direction;
  D3DXVECTOR3 u = up;
  if (reference != nullptr) {
    const D3DXMATRIX axes = WithoutTranslation(*reference->GetWorldMatrix());
    d = Transformed(d, axes);
    u = Transformed(u, axes);
  }
  D3DXMATRIX inverse;
  if (!GetInverseWorldMatrix(inverse, false)) return false;
  const D3DXVECTOR3 localUp = Normalized(Transformed(u, inverse));
  const D3DXVECTOR3 localDirection = Normalized(Transformed(d, inverse));
  if (IsZero(localUp) || IsZero(localDirection)) return false;
  const D3DXVECTOR3 x = Normalized(Cross(localUp, localDirection));
  if (IsZero(x)) return false;
  // Up need not be perpendicular to the direction, so y is rebuilt from the two axes that are.
  const D3DXVECTOR3 y = Normalized(Cross(localDirection, x));
  if (IsZero(y)) return false;
  return SetRotation(x, y, localDirection);
}

void CFrame::MultiplyMatrix(const D3DXMATRIX& matrix, bool before) {
  if (before) {
    D3DXMatrixMultiply(&localMatrix, &matrix, &localMatrix);
  } else {
    D3DXMatrixMultiply(&localMatrix, &localMatrix, &matrix);
  }
  SetDirty();
}

// The axes are the rows of a matrix in the frame's own space. Multiplied in front, it leaves the
// local translation row as it was, so the frame turns in place. The constant true lets callers
// return this call directly.
bool CFrame::SetRotation(const D3DXVECTOR3& x, const D3DXVECTOR3& y, const D3DXVECTOR3& z) {
  const D3DXMATRIX rotation(x.x, x.y, x.z, 0.0f, y.x, y.y, y.z, 0.0f, z.x, z.y, z.z, 0.0f, 0.0f, 0.0f, 0.0f, 1.0f);
  D3DXMatrixMultiply(&localMatrix, &rotation, &localMatrix);
  SetDirty();
  return true;
}

bool CFrame::LookAt(const CFrame* reference, const D3DXVECTOR3& target, uint32_t mode) {
  if (mode == LookAtFrontBack) {
    // A target at exactly the frame's world z counts as the -z side.
    const float s = target.z > GetWorldMatrix()->_43 ? 1.0f : -1.0f;
    return SetDirection(reference, D3DXVECTOR3(0.0f, 0.0f, s), D3DXVECTOR3(0.0f, 1.0f, 0.0f));
  }
  // Every step below works in this frame's space: one inverse serves them all.
  D3DXMATRIX inverse;
  if (!GetInverseWorldMatrix(inverse, true)) return false;
  // The frame's origin is zero in its own space, so the transformed target is already the
  // direction to it. A target at that origin gives no direction, and the world point (0, 0, 1)
  // stands in.
  D3DXVECTOR3 t = Normalized(Transformed(target, inverse));
  if (IsZero(t)) t = Transformed(D3DXVECTOR3(0.0f, 0.0f, 1.0f), inverse);
  // The reference's axes in this frame's space; without a reference the
  // world axes stand in.
  D3DXMATRIX axes;
  const bool haveAxes = reference != nullptr;
  if (haveAxes) D3DXMatrixMultiply(&axes, reference->GetWorldMatrix(), &inverse);
  // Row `row` of the reference's axes, normalised; else the world point `fallback`.
  auto referenceAxis = [&](int row, const D3DXVECTOR3& fallback) {
    if (haveAxes) {
      const D3DXVECTOR3 axis = Normalized(Row(axes, row));
      if (!IsZero(axis)) return axis;
    }
    return Transformed(fallback, inverse);
  };

  D3DXVECTOR3 x, y, z;
  // Every odd mode comes here. z becomes the part of the aim perpendicular to x: with x = (1, 0,
  // 0), a target at (1, 0, 1) gives y = (0, 1, 0) and z = (0, 0, 1). A target along x itself gives
  // no y, so the call fails.
  if (mode % 2 == 1) {
    x = referenceAxis(0, D3DXVECTOR3(1.0f, 0.0f, 0.0f));
    y = Normalized(Cross(t, x));
    if (IsZero(y)) return false;
    z = Normalized(Cross(x, y));
    if (IsZero(z)) return false;
    if (mode == LookAtKeepXFacing && haveAxes) {
      const D3DXVECTOR3 referenceZ = Normalized(Row(axes, 2));
      // Negating x and y together is a half turn about z, which keeps the aim and the handedness;
      // negating one alone would mirror the frame.
      if (D3DXVec3Dot(&z, &referenceZ) < 0.0f) {
        x = -x;
        y = -y;
      }
    }
  } else if (mode == LookAtKeepY) {
    y = referenceAxis(1, D3DXVECTOR3(0.0f, 1.0f, 0.0f));
    // The same scheme about y: an aim along (0, 1, 1) gives x = (1, 0, 0) and z = (0, 0, 1), so
    // height is ignored. A target straight above or below fails.
    x = Normalized(Cross(y, t));
    if (IsZero(x)) return false;
    z = Normalized(Cross(x, y));
    if (IsZero(z)) return false;
  } else if (mode == LookAtAimKeepY) {
    y = referenceAxis(1, D3DXVECTOR3(0.0f, 1.0f, 0.0f));
    // Up parallel to the aim: any side axis will do.
    const float d = D3DXVec3Dot(&y, &t);
    if (std::fabs(d - 1.0f) <= GeometryTolerance) {
      y = Transformed(D3DXVECTOR3(1.0f, 0.0f, 0.0f), inverse);
    } else if (std::fabs(d + 1.0f) <= GeometryTolerance) {
      y = Transformed(D3DXVECTOR3(-1.0f, 0.0f, 0.0f), inverse);
    }
    if (IsZero(y)) return false;
    x = Normalized(Cross(y, t));
    if (IsZero(x)) return false;
    // The aim stays exact and y gives way: t = (0, 0.6, 0.8) with y = (0, 1, 0) gives x = (1, 0,
    // 0) and a new y = (0, 0.8, -0.6).
    y = Normalized(Cross(t, x));
    if (IsZero(y)) return false;
    z = t;
  } else {
    x = D3DXVECTOR3(1.0f, 0.0f, 0.0f);
    y = D3DXVECTOR3(0.0f, 1.0f, 0.0f);
    z = t;
  }
  return SetRotation(x, y, z);
}

void CFrame::Draw(CCamera& camera) {
  for (const VTL::smart_ptr<CFrame>& child : children) child->Draw(camera);
  // Tested after the children, so a frame without meshes still draws its subtree.
  if (meshes.empty()) return;
  const D3DXMATRIX& world = *GetWorldMatrix();
  const bool identity = IsExactIdentity(world);
  const CViewFrustum& frustum = camera.GetFrustum();
  for (CMesh8& mesh : meshes) {
    const CMeshData& data = mesh.GetMeshData();
    const D3DXVECTOR3 centre = identity ? data.sphereCentre : Transformed(data.sphereCentre, world);
    if (frustum.Intersects(centre, data.sphereRadius)) mesh.Draw(camera, world);
  }
}

VTL::smart_ptr<CFrame> CreateFrame(const std::string& name, const D3DXMATRIX& local) {
  return VTL::smart_ptr<CFrame>(new CFrame(name, local, nullptr));
}

}  // namespace vornSDK::DX8
