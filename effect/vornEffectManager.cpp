/*
 * Keeps one effect file's definitions by table id together with the list of running effects. Load
 * builds the definitions through the key factory, GetDefinition prepares one that is not ready
 * yet, and AddEffect and Update carry effects from start to pool. Effects that look up a
 * definition when they start need Load to have run first.
 */
#include "effect/vornEffectManager.h"

#include <windows.h>

#include <string>

#include "Common/vornException.h"
#include "Common/vornLog.h"
#include "Utility/vornMtaInfo.h"

namespace vornEffect {

using vornSDK::VTL::smart_ptr;

CEffectManager::CEffectManager() : m_factory(new CEffectKeyFactory) {}

CEffectManager::~CEffectManager() {
  try {
    FinishAll();
  } VORN_CATCH_REPORT(vornSDK::Common::WriteLogLine)
  m_factory.reset();
  m_running.clear();
  m_definitions.clear();
}

void CEffectManager::SetKeyFactory(CEffectKeyFactory* factory) { m_factory = smart_ptr<CEffectKeyFactory>(factory); }

void CEffectManager::Load(vornSDK::Common::IByteStream& stream) {
  FinishAll();
  m_definitions.clear();
  vornSDK::Utility::MtaInfo document(stream);
  stream.Seek(0, FILE_BEGIN);
  if (!document.IsValid()) {
    throw vornSDK::Common::CRuntimeException("effect file is not an MTA document", __FILE__, __LINE__);
  }
  const uint32_t count = document.GetTableCount();
  for (uint32_t i = 0; i < count; ++i) {
    const vornSDK::Utility::MtaTable* table = document.GetTableByIndex(i);
    DefinitionPtr definition = m_factory->ReadEffectObject(*table, stream);
    // emplace keeps an entry that is already there, so the first of two tables with one id wins.
    m_definitions.emplace(table->GetId(), definition);
  }
}

CEffectManager::DefinitionPtr CEffectManager::GetDefinition(uint32_t id) {
  auto it = m_definitions.find(id);
  if (it == m_definitions.end()) {
    throw vornSDK::Common::CNullPointerException("effect definition " + std::to_string(id) + " is not loaded",
                                                 __FILE__, __LINE__);
  }
  if (!it->second->IsReady()) it->second->Prepare();
  return it->second;
}

CEffectManager::EffectPtr CEffectManager::AddEffect(EffectPtr effect) {
  CEffect& e = *effect;  // checked: an empty handle raises "null"
  if (!e.IsStarted()) {
    // Start may look up a definition through the manager, as the key runner does, so the pointer
    // goes in first.
    CEffect::SetManager(e, this);
    e.Start();
  }
  m_running.push_back(effect);
  return effect;
}

void CEffectManager::Update() {
  for (auto it = m_running.begin(); it != m_running.end();) {
    CEffect& effect = **it;
    effect.Update();
    if (effect.IsFinished()) {
      // Pooling uses the list's own handle, so it must come before erase destroys that handle.
      effect.ReturnToPool(*it);
      it = m_running.erase(it);
    } else {
      ++it;
    }
  }
}

void CEffectManager::FinishAll() {
  // Taking the front anew each round also finishes effects that a Finish call adds.
  while (!m_running.empty()) {
    EffectPtr effect = m_running.front();
    if (!effect->IsFinished()) effect->Finish();
    m_running.pop_front();
  }
}

void CEffectManager::Clear() { m_running.clear(); }

}  // namespace vornEffect
