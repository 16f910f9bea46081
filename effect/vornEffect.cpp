/*
 * Plays instances of effect definitions: it places each one's frame in the scene, applies its
 * scheduled keys frame by frame and takes it out again at the end. Create only records the
 * placement; the manager must be set before Start, which reads the definition through it, and
 * Update then runs once per frame until Finish. Effects born from a running one pass through
 * Spawn, which keeps that order. Finished objects wait in one process-wide list under their
 * definition id, and Create looks there before it builds a new object.
 */
#include "effect/vornEffect.h"

#include <cstring>
#include <string>
#include <utility>

#include "Common/vornException.h"
#include "Common/vornLog.h"
#include "Common/vornRandom.h"
#include "dx/dx8_3d/vornMesh8.h"
#include "dx/dx8_3d/vornMeshPoseBuffer.h"
#include "dx/dx8_3d/vornRenderMode.h"
#include "effect/vornEffectDefinition.h"
#include "effect/vornEffectManager.h"

namespace vornEffect {

using vornSDK::Common::CIndexOutOfBoundsException;
using vornSDK::Common::CNullPointerException;
using vornSDK::DX8::CFrame;
using vornSDK::DX8::CMesh8;
using vornSDK::VTL::smart_ptr;

namespace {

using PoolEntry = std::pair<uint32_t, CEffect::EffectPtr>;
using Pool = std::list<PoolEntry>;

// Made on first use, so that it goes before the caches its effects hold
// references into (textures, meshes) at program exit.
Pool& EffectPool() {
  static Pool pool;
  return pool;
}

D3DXMATRIX Identity() {
  D3DXMATRIX m;
  D3DXMatrixIdentity(&m);
  return m;
}

}  // namespace

CEffect::CEffect(uint32_t id, CFrame* rootFrame, CFrame* attachFrame, CFrame* targetFrame, CEffect* parent,
                 const D3DXMATRIX* placement, float scale)
    : m_frame(vornSDK::DX8::CreateFrame("Effect", Identity())),
      m_rootFrame(rootFrame),
      m_attachFrame(attachFrame),
      m_poolable(true),
      m_definitionId(id),
      m_parent(parent),
      m_targetFrame(targetFrame),
      m_scale(scale),
      m_placement(placement != nullptr ? *placement : Identity()) {
  m_origin = D3DXVECTOR3(m_placement._41, m_placement._42, m_placement._43);
}

CEffect::CEffect() : m_placement(Identity()) {}

CEffect::~CEffect() = default;

uint16_t CEffect::GetFaceCount() { return m_mesh != nullptr ? m_mesh->GetFaceCount() : 0; }

bool CEffect::IsFinished() { return m_finished; }

bool CEffect::IsPoolable() { return m_poolable; }

// The parent wins over the root frame. The result is null when neither is given, which Start turns
// into an exception.
CFrame* CEffect::HangingFrame() const {
  if (m_parent != nullptr) return m_parent->m_frame.get();
  return m_rootFrame;
}

D3DXMATRIX CEffect::MatrixInRootSpace() const {
  D3DXMATRIX out;
  if (!m_frame->GetMatrixRelativeTo(m_rootFrame, out)) out = *m_frame->GetWorldMatrix();
  return out;
}

D3DXVECTOR3 CEffect::PositionInRootSpace(CFrame* frame) const {
  D3DXVECTOR3 out(0.0f, 0.0f, 0.0f);
  if (!frame->GetPositionRelativeTo(m_rootFrame, out)) frame->GetPositionRelativeTo(nullptr, out);
  return out;
}

// Resets only what belongs to one run. The key clones, schedule, frame count and mesh stay, which
// is valid because the pool hands out objects by definition id; `m_recycled` tells Start to reuse
// them.
void CEffect::Setup(uint32_t, CFrame* rootFrame, CFrame* attachFrame, CFrame* targetFrame, CEffect* parent,
                    const D3DXMATRIX* placement, float scale) {
  m_rootFrame = rootFrame;
  m_attachFrame = attachFrame;
  m_targetFrame = targetFrame;
  m_parent = parent;
  m_placement = placement != nullptr ? *placement : Identity();
  m_origin = D3DXVECTOR3(m_placement._41, m_placement._42, m_placement._43);
  m_scale = scale;
  m_recycled = true;
  m_started = false;
  m_finished = false;
  m_currentFrame = 0;
  m_rotationAxis = D3DXVECTOR3(0.0f, 1.0f, 0.0f);
  m_rotationAngle = 0.0f;
  m_moveVector = D3DXVECTOR3(0.0f, 0.0f, 0.0f);
  m_attachPosition = D3DXVECTOR3(0.0f, 0.0f, 0.0f);
}

void CEffect::Start() {
  CFrame& frame = *m_frame;
  CFrame* hanging = HangingFrame();
  if (hanging == nullptr) {
    throw CNullPointerException("effect " + std::to_string(m_definitionId) + " has no frame to hang under",
                                __FILE__, __LINE__);
  }
  // The frame leaves its old parent before it joins the new one; `m_frame` keeps it alive in
  // between.
  if (CFrame* old = frame.GetParent()) old->RemoveChild(&frame);
  hanging->AddChild(m_frame);
  frame.SetDirty();

  // With an attach frame the placement is an offset from it: placement (1, 0, 0) and attach
  // position (5, 2, 0) give the origin (6, 2, 0). The position is kept as the base for
  // FollowAttachFrame.
  if (m_attachFrame != nullptr) {
    m_attachPosition = PositionInRootSpace(m_attachFrame);
    m_origin += m_attachPosition;
  }

  // The placement's axes without their scale; the origin as translation.
  D3DXMATRIX local;
  for (int row = 0; row < 3; ++row) {
    D3DXVECTOR3 axis(m_placement.m[row][0], m_placement.m[row][1], m_placement.m[row][2]);
    D3DXVec3Normalize(&axis, &axis);
    local.m[row][0] = axis.x;
    local.m[row][1] = axis.y;
    local.m[row][2] = axis.z;
    local.m[row][3] = 0.0f;
  }
  local._41 = m_origin.x;
  local._42 = m_origin.y;
  local._43 = m_origin.z;
  local._44 = 1.0f;
  frame.localMatrix = local;
  frame.SetDirty();

  if (m_manager == nullptr) {
    throw CNullPointerException("effect " + std::to_string(m_definitionId) + " started without a manager",
                                __FILE__, __LINE__);
  }
  smart_ptr<CEffectDefinition> definition = m_manager->GetDefinition(m_definitionId);
  const uint32_t kind = definition->GetKind();
  CMesh8* model = definition->GetModel();
  // First start of this object: the keys are cloned in the definition's order, because the
  // schedule names them by position in that list.
  if (!m_recycled) {
    m_frameCount = definition->GetFrameCount();
    for (const smart_ptr<CEffectKey>& key : definition->GetKeys()) m_keys.push_back(key->Clone());
    m_schedule = definition->GetSchedule();
    // Multiplies the scale given at creation by the definition's own. Setup assigns `m_scale`
    // afresh, so reuse does not accumulate it.
    m_scale *= definition->GetScale();
    if (model != nullptr && (kind == CEffectDefinition::KindTob || kind == CEffectDefinition::KindMsh ||
                             kind == CEffectDefinition::KindMshAni)) {
      m_mesh = &frame.AddMesh(*model);
    }
    if (kind == CEffectDefinition::KindMshAni && m_mesh != nullptr) {
      // The cell count must be set before PickStartCell, which uses it as the divisor for a random
      // start.
      m_cellValue = definition->GetCellValue();
      m_cellCount = definition->GetCellCount();
      PickStartCell(*definition);
      CopyStartVertices();
    }
  } else {
    m_scale *= definition->GetScale();
    // A recycled KindTob effect keeps its mesh and is rewound to frame 0, with motion 0 chosen
    // only if the mesh has motions. The other two mesh kinds swap theirs for a new copy of the
    // model, dropping whatever the last run changed in it.
    if (kind == CEffectDefinition::KindTob && m_mesh != nullptr) {
      const smart_ptr<vornSDK::DX8::CMeshAnimation>& animation = m_mesh->GetMeshData().animation;
      if (animation && animation->GetMotionCount() > 0) m_mesh->SetMotion(0);
      m_mesh->SetFrame(0);
    } else if ((kind == CEffectDefinition::KindMsh || kind == CEffectDefinition::KindMshAni) && model != nullptr) {
      if (m_mesh != nullptr) frame.RemoveMesh(m_mesh);
      m_mesh = &frame.AddMesh(*model);
      if (kind == CEffectDefinition::KindMshAni) PickStartCell(*definition);
    }
  }

  if (m_mesh != nullptr) {
    m_mesh->SetRenderMode(vornSDK::DX8::RenderModeAlphaNotCull, vornSDK::DX8::AllSubsets);
    m_mesh->name = "Effect";
  }

  // Scales the three axis rows and leaves the translation alone, so size does not shift the
  // effect. As the axes were normalised above, a placement axis of (2, 0, 0) with `m_scale` 1.5
  // ends as (1.5, 0, 0): the placement's own scale has no say.
  D3DXMATRIX scaled = frame.localMatrix;
  for (int row = 0; row < 3; ++row) {
    for (int col = 0; col < 4; ++col) scaled.m[row][col] *= m_scale;
  }
  scaled._44 = 1.0f;
  frame.localMatrix = scaled;
  frame.SetDirty();

  m_started = true;
}

// A start cell of 0xFFFFFFFF asks for a random one from 0 to the count minus 1; other values are
// used as they are.
void CEffect::PickStartCell(const CEffectDefinition& definition) {
  const uint32_t start = definition.GetStartCell();
  if (start == 0xFFFFFFFFu) {
    // The definition refuses a cell count of 0, so the modulo has a divisor.
    m_cell = static_cast<uint16_t>(vornSDK::Common::GetRandom().Next() % m_cellCount);
  } else {
    m_cell = static_cast<uint16_t>(start);
  }
}

// Leaves `m_vertices` unset when the model has no poses, no vertices or another vertex format. The
// format check matters because the copy assumes the size of EffectVertex for each vertex.
void CEffect::CopyStartVertices() {
  const vornSDK::DX8::CMeshData& data = m_mesh->GetMeshData();
  if (!data.poses) return;
  const uint16_t count = data.poses->GetVertexCount();
  if (count == 0) return;
  if (m_mesh->GetFVF() != vornSDK::DX8::MeshVertexFormat) {
    vornSDK::Common::WriteLogLine("effect " + std::to_string(m_definitionId) +
                                  ": texture animation needs 24-byte mesh vertices; none copied");
    return;
  }
  EffectVertex* vertices = new EffectVertex[count];
  std::memcpy(vertices, m_mesh->GetVertices(0), sizeof(EffectVertex) * count);
  m_vertices.reset(vertices, true, count, true);
}

// Only drops children that have already finished; those still playing are neither updated nor
// finished here.
void CEffect::PruneFinishedChildren() {
  for (auto it = m_children.begin(); it != m_children.end();) {
    if ((*it)->IsFinished()) {
      it = m_children.erase(it);
    } else {
      ++it;
    }
  }
}

// Adds the displacement rather than setting the position, so movement the keys wrote into the
// local matrix survives. If the attach frame goes from (5, 2, 0) to (6, 2, 0), frame and origin
// both move by (1, 0, 0). Its rotation is not followed.
void CEffect::FollowAttachFrame() {
  if (m_attachFrame == nullptr) return;
  const D3DXVECTOR3 position = PositionInRootSpace(m_attachFrame);
  const D3DXVECTOR3 d = position - m_attachPosition;
  CFrame& frame = *m_frame;
  frame.localMatrix._41 += d.x;
  frame.localMatrix._42 += d.y;
  frame.localMatrix._43 += d.z;
  frame.SetDirty();
  m_origin += d;
  m_attachPosition = position;
}

void CEffect::ApplyScheduledKeys() {
  if (!m_schedule) throw CNullPointerException("null", __FILE__, __LINE__);
  const EffectSchedule& schedule = *m_schedule;
  if (m_currentFrame >= schedule.size()) throw CIndexOutOfBoundsException("out of Index", __FILE__, __LINE__);
  // Taken before the keys run: a key that moves the frame counter changes
  // which frame comes next, not which keys run now.
  const std::vector<uint16_t>& entry = schedule[m_currentFrame];
  for (const uint16_t position : entry) {
    if (position >= m_keys.size()) throw CIndexOutOfBoundsException("out of Index", __FILE__, __LINE__);
    m_keys[position]->Apply(*this);
  }
}

// The attach frame is followed before the keys run, so they see the current origin. The counter
// advances after them: a count of 3 plays frames 0, 1 and 2 and finishes within the third update,
// and a key that sets the counter to 5 makes frame 6 come next.
void CEffect::Update() {
  if (m_finished) return;
  PruneFinishedChildren();
  FollowAttachFrame();
  if (m_frameCount == 0) {
    // Nothing to play: finished on its first frame rather than failing on an
    // empty schedule.
    Finish();
    return;
  }
  ApplyScheduledKeys();
  ++m_currentFrame;
  if (m_currentFrame >= m_frameCount) Finish();
}

// Children finish first, while this frame is still in place; the local handle keeps each alive
// until it is off the list. The frame is only unhung, not released, so a pooled object can hang it
// again. A second call does nothing.
void CEffect::Finish() {
  if (m_finished) return;
  while (!m_children.empty()) {
    EffectPtr child = m_children.front();
    child->Finish();
    m_children.pop_front();
  }
  DetachAttachFrame();
  if (m_frame) {
    if (CFrame* parent = m_frame->GetParent()) parent->RemoveChild(m_frame.get());
  }
  m_finished = true;
}

CEffect::EffectPtr CEffect::Create(uint32_t id, CFrame* rootFrame, CFrame* attachFrame, CFrame* targetFrame,
                                   CEffect* parent, const D3DXMATRIX* placement, float scale) {
  EffectPtr handle;
  if (TakeFromPool(handle, id)) {
    handle->Setup(id, rootFrame, attachFrame, targetFrame, parent, placement, scale);
    return handle;
  }
  return EffectPtr(new CEffect(id, rootFrame, attachFrame, targetFrame, parent, placement, scale));
}

// The new effect inherits the root frame, target frame and manager. The manager is handed over
// before Start, which throws without one.
CEffect::EffectPtr CEffect::Spawn(CFrame* attachFrame, CEffect* parent, const D3DXMATRIX& placement, float scale,
                                  uint32_t id, ChildList* list) {
  EffectPtr effect = Create(id, m_rootFrame, attachFrame, m_targetFrame, parent, &placement, scale);
  if (!effect) throw CNullPointerException("null", __FILE__, __LINE__);
  if (list != nullptr) list->push_back(effect);
  effect->m_manager = m_manager;
  effect->Start();
  return effect;
}

// The new effect has no parent, so the scales of the whole parent chain are multiplied in: 2 under
// a parent of 1.5 gives 3. Start strips scale from the matrix, so it has to travel separately.
CEffect::EffectPtr CEffect::AddEffect(uint32_t id) {
  float scale = m_scale;
  for (CEffect* up = m_parent; up != nullptr; up = up->m_parent) scale *= up->m_scale;
  return Spawn(nullptr, nullptr, MatrixInRootSpace(), scale, id, nullptr);
}

// Identity and scale 1 suffice because the child hangs under this effect's frame and takes
// position and size from it. It joins the list only once Start has succeeded.
CEffect::EffectPtr CEffect::AddChildEffect(uint32_t id) {
  EffectPtr child = Spawn(nullptr, this, Identity(), 1.0f, id, nullptr);
  m_children.push_back(child);
  return child;
}

// A brother shares this effect's parent and is filed among that parent's children. Without parent
// or attach frame this is the same as AddEffect.
CEffect::EffectPtr CEffect::AddBrotherEffect(uint32_t id) {
  if (m_parent != nullptr) {
    return Spawn(nullptr, m_parent, m_frame->localMatrix, m_scale, id, &m_parent->m_children);
  }
  if (m_attachFrame == nullptr) return AddEffect(id);
  D3DXMATRIX placement = MatrixInRootSpace();
  const D3DXVECTOR3 attach = PositionInRootSpace(m_attachFrame);
  // Start adds the attach position again, so it is taken off here: (6, 2, 0) with the attach frame
  // at (5, 2, 0) passes (1, 0, 0) and ends at (6, 2, 0).
  placement._41 -= attach.x;
  placement._42 -= attach.y;
  placement._43 -= attach.z;
  return Spawn(m_attachFrame, nullptr, placement, m_scale, id, nullptr);
}

bool CEffect::TakeFromPool(EffectPtr& handle, uint32_t id) {
  return TakeFromPool(handle, id, [](CEffect&) { return true; });
}

// Searches from the front, where the newest entries are. The handle takes its reference before the
// erase, so the object outlives its pool entry.
bool CEffect::TakeFromPool(EffectPtr& handle, uint32_t id, bool (*accepts)(CEffect& effect)) {
  Pool& pool = EffectPool();
  for (auto it = pool.begin(); it != pool.end(); ++it) {
    if (it->first != id || !accepts(*it->second)) continue;
    handle = it->second;
    pool.erase(it);
    return true;
  }
  return false;
}

// New entries go to the front and trimming takes from the back, so a 101st entry pushes out the
// oldest. An effect that is not poolable is not filed and lives only as long as its other handles.
void CEffect::ReturnToPool(const EffectPtr& self) {
  Pool& pool = EffectPool();
  if (IsPoolable()) pool.emplace_front(m_definitionId, self);
  while (pool.size() > kPoolLimit) pool.pop_back();
}

// Drops only the pool's own references; an effect still held elsewhere lives on.
void ClearEffectPool() {
  Pool& pool = EffectPool();
  while (!pool.empty()) pool.pop_front();
}

size_t GetEffectPoolCount() { return EffectPool().size(); }

}  // namespace vornEffect
