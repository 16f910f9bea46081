// The node of the scene tree: a named transform relative to its parent, a
// lazily computed world matrix (local x parent's world), the meshes drawn at
// it and its child frames. Callers may write the local matrix directly and
// then call SetDirty; the relative-space operations do that themselves.
//
//   smart_ptr<CFrame> root = CreateFrame("root", identity);
//   smart_ptr<CFrame> body = CreateFrame("body", placed);
//   root->AddChild(body);
//   body->LookAt(root.get(), target, LookAtAimKeepY);
//   root->Draw(camera);          // queues the meshes inside the view
#pragma once

#include <d3dx8.h>

#include <cstdint>
#include <list>
#include <string>
#include <utility>
#include <vector>

#include "VTL/smart_ptr.h"

namespace vornSDK::DX8 {

class CCamera;
class CMesh8;

// Axis numbers of GetAxis and GetAxisRelativeTo.
inline constexpr uint32_t FrameAxisX = 0;
inline constexpr uint32_t FrameAxisY = 1;
inline constexpr uint32_t FrameAxisZ = 2;

// Modes of CFrame::LookAt.
// Turns only about the reference's x axis.
inline constexpr uint32_t LookAtKeepX = 1;
// As LookAtKeepX, and keeps facing the reference's z half space.
inline constexpr uint32_t LookAtKeepXFacing = 3;
// Turns only about the reference's y axis.
inline constexpr uint32_t LookAtKeepY = 4;
// Faces +z or -z of the reference, whichever side the target lies on.
inline constexpr uint32_t LookAtFrontBack = 8;
// z aims exactly at the target, y as close to the reference's y as it can.
inline constexpr uint32_t LookAtAimKeepY = 12;

// "No track selected".
inline constexpr uint32_t NoFrameTrack = 0xFFFFFFFF;

// One channel of a frame animation track: its matrix at a frame number.
class IFrameTrackChannel {
 public:
  virtual ~IFrameTrackChannel() = default;
  virtual void GetMatrix(D3DXMATRIX& out, uint32_t frameNumber) const = 0;
};

// Poses a frame: the second channel's matrix first, then the first
// channel's, then the translation channel's, or without one the frame's own
// position, so that an unmoved frame keeps its place.
class CFrameAnimationTrack {
 public:
  CFrameAnimationTrack() = default;
  CFrameAnimationTrack(VTL::smart_ptr<IFrameTrackChannel> first, VTL::smart_ptr<IFrameTrackChannel> second,
                       VTL::smart_ptr<IFrameTrackChannel> translation)
      : first(std::move(first)), second(std::move(second)), translation(std::move(translation)) {}

  D3DXMATRIX& Evaluate(D3DXMATRIX& out, uint32_t frameNumber, const D3DXMATRIX& local) const;

  VTL::smart_ptr<IFrameTrackChannel> first;
  VTL::smart_ptr<IFrameTrackChannel> second;
  VTL::smart_ptr<IFrameTrackChannel> translation;
};

class CFrame {
 public:
  // The parent pointer is only stored: the frame is not attached to it.
  CFrame(const std::string& name, const D3DXMATRIX& local, CFrame* parent);
  // Children become roots (dirty); those held elsewhere survive.
  ~CFrame();
  CFrame(const CFrame&) = delete;
  CFrame& operator=(const CFrame&) = delete;

  const std::string& GetName() const { return name; }
  CFrame* GetParent() const { return parent; }

  // Takes the child off its old parent first. A child that is this frame or
  // one of its ancestors raises CRuntimeException (it would make a cycle); an
  // empty holder raises CNullPointerException.
  void AddChild(const VTL::smart_ptr<CFrame>& child);
  // False when the frame is not a child of this one. The others keep their order.
  bool RemoveChild(CFrame* child);
  // Every child loses its parent and is marked dirty, then the list empties.
  void RemoveAllChildren();
  const std::vector<VTL::smart_ptr<CFrame>>& GetChildren() const { return children; }

  // Appends a copy; the element keeps its place until removed, so draw
  // records may point at it.
  CMesh8& AddMesh(const CMesh8& mesh);
  // False when the pointer is not one of this frame's meshes.
  bool RemoveMesh(CMesh8* mesh);
  // The first mesh of that exact name here, then (recursive) depth first in
  // the children; null when none.
  CMesh8* FindMesh(const std::string& meshName, bool recursive);
  std::list<CMesh8>& GetMeshes() { return meshes; }

  // Animation tracks. SelectTrack takes NoFrameTrack or a number below the
  // track count (else CIndexOutOfBoundsException). Both setters mark the frame.
  void AddAnimationTrack(const VTL::smart_ptr<CFrameAnimationTrack>& track);
  uint32_t GetTrackCount() const { return static_cast<uint32_t>(tracks.size()); }
  void SelectTrack(uint32_t track);
  uint32_t GetSelectedTrack() const { return selectedTrack; }
  void SetAnimationFrame(uint32_t frameNumber);
  uint32_t GetAnimationFrame() const { return animationFrame; }

  // Marks this frame and its descendants; stops at a frame already marked.
  void SetDirty();
  bool IsDirty() const { return dirty; }
  // Recomputed (up to the root) only when marked.
  const D3DXMATRIX* GetWorldMatrix() const;

  // The local matrix's translation row, and its rows 1 to 3 (zero for any
  // other axis number).
  D3DXVECTOR3 GetPosition() const;
  D3DXVECTOR3 GetAxis(uint32_t axis) const;

  // World x inverse(other's world); with no other frame the world matrix.
  // False, out unchanged, when the other's world matrix is singular.
  bool GetMatrixRelativeTo(const CFrame* other, D3DXMATRIX& out) const;
  bool GetPositionRelativeTo(const CFrame* other, D3DXVECTOR3& out) const;
  // Another axis number leaves out as it was and still answers true.
  bool GetAxisRelativeTo(const CFrame* other, D3DXVECTOR3& out, uint32_t axis) const;
  // Of the world matrix, or of its rotation part only (translation false).
  // Singular: out becomes the identity and the answer is false.
  bool GetInverseWorldMatrix(D3DXMATRIX& out, bool withTranslation) const;
  // False, out unchanged, when the world matrix is singular.
  bool WorldToLocal(D3DXVECTOR3& out, const D3DXVECTOR3& world, bool isPoint) const;
  D3DXVECTOR3 LocalToWorld(const D3DXVECTOR3& local, bool isPoint) const;

  // The relative-space operations answer false and change nothing when an
  // inverse is missing or a direction degenerates.
  // Moves the origin to p (in the reference's space; world without one).
  bool SetWorldPosition(const CFrame* reference, const D3DXVECTOR3& position);
  // Turns z along the direction and y toward up (in the reference's space).
  bool SetDirection(const CFrame* reference, const D3DXVECTOR3& direction, const D3DXVECTOR3& up);
  // before: local = matrix x local (acts in the frame's own axes); else
  // local = local x matrix (acts in the parent's space).
  void MultiplyMatrix(const D3DXMATRIX& matrix, bool before);
  // Turns toward a world point; the reference supplies the axes to keep.
  bool LookAt(const CFrame* reference, const D3DXVECTOR3& target, uint32_t mode);

  // Children first, then this frame's meshes that lie in the camera's view.
  void Draw(CCamera& camera);

  // Relative to the parent (the world for a root).
  D3DXMATRIX localMatrix;

 private:
  bool SetRotation(const D3DXVECTOR3& x, const D3DXVECTOR3& y, const D3DXVECTOR3& z);

  std::string name;
  mutable D3DXMATRIX worldMatrix;
  mutable bool dirty = true;
  uint32_t selectedTrack = NoFrameTrack;
  uint32_t animationFrame = 0;
  std::vector<VTL::smart_ptr<CFrameAnimationTrack>> tracks;
  std::list<CMesh8> meshes;
  std::vector<VTL::smart_ptr<CFrame>> children;
  CFrame* parent = nullptr;
};

// A new root frame, marked dirty, owned by the holder.
VTL::smart_ptr<CFrame> CreateFrame(const std::string& name, const D3DXMATRIX& local);

// The local matrix of a frame that stands at its parent's origin, unturned.
inline D3DXMATRIX IdentityMatrix() {
  D3DXMATRIX m;
  D3DXMatrixIdentity(&m);
  return m;
}

}  // namespace vornSDK::DX8
