// A running effect: one instance of an effect definition placed in the scene.
// It owns a frame of its own (hung under its parent effect's frame or under the
// root frame), a copy of the definition's model, its own clones of the
// definition's keys, and counts frames: each update applies the keys the
// definition's schedule lists for the current frame, and at the frame count
// the effect finishes. Finished effects that allow it go into a process-wide
// pool of at most 100 objects and are set up again for a new placement.
//
//   smart_ptr<CEffect> fx = CEffect().Create(id, &root, nullptr, nullptr, nullptr, &placement, 1.0f);
//   manager.AddEffect(fx);            // sets the manager and starts it
//   manager.Update();                 // once per game frame
//
// Keys reach the effect's state through the static accessors (FrameObjectOf,
// MoveVectorOf, ...), never through the members.
#pragma once

#include <d3dx8.h>

#include <cstdint>
#include <list>
#include <vector>

#include "VTL/smart_ptr.h"
#include "dx/dx8_3d/vornFrame.h"
#include "effect/vornEffectKey.h"

namespace vornEffect {

class CEffectManager;
class CEffectDefinition;

// For each frame the positions in the key list of the keys acting on it.
using EffectSchedule = std::vector<std::vector<uint16_t>>;

// One vertex of the meshes: position, diffuse colour, texture coordinates.
struct EffectVertex {
  float x, y, z;
  uint32_t diffuse;
  float u, v;
};
static_assert(sizeof(EffectVertex) == 24, "24-byte vertices");

class CEffect {
 public:
  using CFrame = vornSDK::DX8::CFrame;
  using CMesh8 = vornSDK::DX8::CMesh8;
  using EffectPtr = vornSDK::VTL::smart_ptr<CEffect>;
  using ChildList = std::list<EffectPtr>;

  static constexpr size_t kPoolLimit = 100;

  // A poolable effect with a new frame named "Effect"; placement's translation
  // becomes the origin. The frame count and manager are set at the start.
  CEffect(uint32_t id, CFrame* rootFrame, CFrame* attachFrame, CFrame* targetFrame, CEffect* parent,
          const D3DXMATRIX* placement, float scale);
  // For derived classes: no frame, scale 1, not poolable.
  CEffect();
  virtual ~CEffect();

  CEffect(const CEffect&) = delete;
  CEffect& operator=(const CEffect&) = delete;

  virtual uint16_t GetFaceCount();
  virtual void Start();
  virtual void Update();
  virtual void Finish();
  virtual bool IsFinished();
  virtual bool IsPoolable();
  // Re-initialises a pooled object for a new placement (the id is not stored).
  virtual void Setup(uint32_t id, CFrame* rootFrame, CFrame* attachFrame, CFrame* targetFrame, CEffect* parent,
                     const D3DXMATRIX* placement, float scale);
  // A pooled object of the id set up anew, else a new CEffect.
  virtual EffectPtr Create(uint32_t id, CFrame* rootFrame, CFrame* attachFrame, CFrame* targetFrame,
                           CEffect* parent, const D3DXMATRIX* placement, float scale);
  // Called by the manager with the effect's own handle when it is finished.
  virtual void ReturnToPool(const EffectPtr& self);

  // Spawn a started effect of another definition; the caller files it with
  // the manager (CEffectManager::AddEffect).
  EffectPtr AddEffect(uint32_t id);
  EffectPtr AddChildEffect(uint32_t id);
  EffectPtr AddBrotherEffect(uint32_t id);

  CFrame* GetFrameObject() const { return m_frame.get(); }
  uint16_t GetFrame() const { return m_currentFrame; }
  void SetFrame(uint16_t frame) { m_currentFrame = frame; }
  bool IsStarted() const { return m_started; }
  void DisablePooling() { m_poolable = false; }
  void DetachAttachFrame() { m_attachFrame = nullptr; }
  uint32_t GetDefinitionId() const { return m_definitionId; }
  uint16_t GetFrameCount() const { return m_frameCount; }

  // Moves the newest pooled object of the id into handle; false when none.
  static bool TakeFromPool(EffectPtr& handle, uint32_t id);
  // The same among the pooled objects that `accepts` takes (a derived class
  // reuses only objects of its own class); the others stay where they are.
  static bool TakeFromPool(EffectPtr& handle, uint32_t id, bool (*accepts)(CEffect& effect));

  // Accessors for keys.
  static vornSDK::VTL::smart_ptr<CFrame>* FrameObjectOf(CEffect& e) { return &e.m_frame; }
  static CEffectManager* ManagerOf(CEffect& e) { return e.m_manager; }
  static CEffect* ParentOf(CEffect& e) { return e.m_parent; }
  static CMesh8* MeshOf(CEffect& e) { return e.m_mesh; }
  static uint16_t* CurrentFrameOf(CEffect& e) { return &e.m_currentFrame; }
  static D3DXVECTOR3* MoveVectorOf(CEffect& e) { return &e.m_moveVector; }
  static D3DXVECTOR3* RotationAxisOf(CEffect& e) { return &e.m_rotationAxis; }
  static float* RotationAngleOf(CEffect& e) { return &e.m_rotationAngle; }
  static D3DXVECTOR3* OriginOf(CEffect& e) { return &e.m_origin; }
  static float* ScaleOf(CEffect& e) { return &e.m_scale; }
  static CFrame* TargetFrameOf(CEffect& e) { return e.m_targetFrame; }
  static CFrame* RootFrameOf(CEffect& e) { return e.m_rootFrame; }
  static ChildList* ChildrenOf(CEffect& e) { return &e.m_children; }
  static EffectVertex* VerticesOf(CEffect& e) { return e.m_vertices.get(); }
  static uint16_t* CellValueOf(CEffect& e) { return &e.m_cellValue; }
  static uint16_t* CellCountOf(CEffect& e) { return &e.m_cellCount; }
  static uint16_t* CellOf(CEffect& e) { return &e.m_cell; }
  // Set by whoever files the effect with a manager.
  static void SetManager(CEffect& e, CEffectManager* manager) { e.m_manager = manager; }

 protected:
  // The frame the effect hangs under: the parent's frame or the root frame.
  CFrame* HangingFrame() const;
  // Applies the keys listed for the current frame, in definition order.
  void ApplyScheduledKeys();
  // Follows the attach frame's displacement since the last look.
  void FollowAttachFrame();
  // The frame's placement relative to the root frame (world when that fails).
  D3DXMATRIX MatrixInRootSpace() const;
  D3DXVECTOR3 PositionInRootSpace(CFrame* frame) const;
  // Finishes the children and drops the finished ones.
  void PruneFinishedChildren();
  // Creates through the class table, files it in `list` (when given), hands
  // over the manager and starts it.
  EffectPtr Spawn(CFrame* attachFrame, CEffect* parent, const D3DXMATRIX& placement, float scale, uint32_t id,
                  ChildList* list);
  // "msh_ani": the definition's start cell, or a random one below the count.
  void PickStartCell(const CEffectDefinition& definition);
  // "msh_ani": pose 0's vertices as the base of texture animation.
  void CopyStartVertices();

  vornSDK::VTL::smart_ptr<CFrame> m_frame;
  CFrame* m_rootFrame = nullptr;
  CFrame* m_attachFrame = nullptr;
  bool m_recycled = false;
  bool m_poolable = false;
  bool m_started = false;
  uint32_t m_definitionId = 0;
  CMesh8* m_mesh = nullptr;
  CEffect* m_parent = nullptr;
  CFrame* m_targetFrame = nullptr;
  float m_scale = 1.0f;
  ChildList m_children;
  CEffectManager* m_manager = nullptr;
  EffectKeyList m_keys;
  vornSDK::VTL::smart_ptr<EffectSchedule> m_schedule;
  uint16_t m_frameCount = 0;
  uint16_t m_currentFrame = 0;
  bool m_finished = false;
  D3DXVECTOR3 m_rotationAxis{0.0f, 1.0f, 0.0f};
  float m_rotationAngle = 0.0f;
  D3DXVECTOR3 m_moveVector{0.0f, 0.0f, 0.0f};
  D3DXVECTOR3 m_origin{0.0f, 0.0f, 0.0f};
  D3DXVECTOR3 m_attachPosition{0.0f, 0.0f, 0.0f};
  D3DXMATRIX m_placement;
  vornSDK::VTL::smart_ptr<EffectVertex> m_vertices;
  uint16_t m_cellValue = 0;
  uint16_t m_cellCount = 0;
  uint16_t m_cell = 0;
};

// Releases every pooled effect.
void ClearEffectPool();
// Number of pooled effects (at most CEffect::kPoolLimit).
size_t GetEffectPoolCount();

}  // namespace vornEffect
