/*
 * Compares the frame's height with a scaled contact height and, on a contact, starts a key runner
 * before it changes the effect's position and move. The row supplies a definition id and a height.
 * The runner is filed both in the manager's list and among the effect's children.
 */
#include "effect/vornGroundCollisionKey.h"

#include "effect/vornEffectManager.h"
#include "effect/vornKeyRunnerEffect.h"
#include "effect/vornKeySupport.h"

namespace vornEffect {

using vornSDK::DX8::CFrame;
using vornSDK::VTL::smart_ptr;

CGroundCollisionKey::CGroundCollisionKey(vornSDK::Common::IByteStream& stream) {
  CKeyRowReader row(stream);
  row.Skip(4);
  // The row holds one entry; every entry is read so that the next row is read
  // from its start, and the first one counts.
  const uint16_t count = row.ReadKeyCount(8);
  for (uint16_t i = 0; i < count; ++i) {
    row.ReadU16();
    const uint32_t id = row.ReadU32();
    const float height = row.ReadFloat();
    if (i == 0) {
      m_definitionId = id;
      m_height = height;
    }
  }
}

void CGroundCollisionKey::Apply(CEffect& effect) {
  CFrame& frame = FrameOf(effect);
  CFrame* root = CEffect::RootFrameOf(effect);
  D3DXVECTOR3 p;
  if (CEffect::ParentOf(effect) == nullptr) {
    p = LocalPosition(frame);
  } else if (!frame.GetPositionRelativeTo(root, p)) {
    return;
  }
  const float contact = *CEffect::ScaleOf(effect) * m_height;
  // With scale 2 and height 0.5 the contact is 1, so y = 0.8 goes on and y = 1 returns. The
  // negated test also returns for a NaN.
  if (!(p.y - contact < 0.0f)) return;

  CEffectManager* manager = CEffect::ManagerOf(effect);
  if (manager == nullptr) throw vornSDK::Common::CNullPointerException("null", __FILE__, __LINE__);
  smart_ptr<CEffect> runner(new CKeyRunnerEffect(m_definitionId, &effect));
  CEffect::SetManager(*runner, manager);
  // AddEffect runs the runner's Start, which raises for an unknown id before the position or move
  // is touched.
  CEffect::ChildrenOf(effect)->push_back(manager->AddEffect(runner));

  p.y = contact;
  frame.SetWorldPosition(root, p);
  D3DXVECTOR3* move = CEffect::MoveVectorOf(effect);
  move->y = move->y * -1.0f;
}

smart_ptr<CEffectKey> CGroundCollisionKey::Clone() { return MakeKey<CGroundCollisionKey>(*this); }

}  // namespace vornEffect
