/*
 * Steps a private set of cloned keys on the parent effect, which needs the manager set before
 * Start and Start run before Update.
 */
#include "effect/vornKeyRunnerEffect.h"

#include "effect/vornEffectDefinition.h"
#include "effect/vornEffectManager.h"

namespace vornEffect {

CKeyRunnerEffect::CKeyRunnerEffect(uint32_t definitionId, CEffect* target) {
  m_definitionId = definitionId;
  m_parent = target;
}

void CKeyRunnerEffect::Start() {
  CEffectManager* manager = m_manager;
  if (manager == nullptr) throw vornSDK::Common::CNullPointerException("null", __FILE__, __LINE__);
  vornSDK::VTL::smart_ptr<CEffectDefinition> definition = manager->GetDefinition(m_definitionId);
  m_frameCount = definition->GetFrameCount();
  for (const auto& key : definition->GetKeys()) m_keys.push_back(key->Clone());
}

void CKeyRunnerEffect::Update() {
  if (m_finished) return;
  CEffect& target = *m_parent;
  const uint16_t saved = target.GetFrame();
  target.SetFrame(m_currentFrame);
  for (size_t i = 0; i < m_keys.size(); ++i) m_keys[i]->Apply(target);
  // The target gets its own number back so that its own keys are not thrown off their frames.
  target.SetFrame(saved);
  // With a frame count of 3 the keys run at 0, 1 and 2, and the third Update finishes the runner.
  if (m_currentFrame < m_frameCount) ++m_currentFrame;
  if (m_currentFrame >= m_frameCount) Finish();
}

}  // namespace vornEffect
