// Holds the effect definitions read from one effect file and runs the effects
// made from them: started when added, updated once per game frame, returned to
// the pool and dropped when finished.
//
//   CEffectManager manager;
//   manager.SetKeyFactory(new CGameKeyFactory);   // before Load
//   manager.Load(stream);                          // "effect.mta"
//   manager.AddEffect(CEffect().Create(id, &root, nullptr, nullptr, nullptr, &placement, 1.0f));
//   manager.Update();                              // once per frame
#pragma once

#include <cstdint>
#include <list>
#include <map>

#include "Common/vornByteStream.h"
#include "VTL/smart_ptr.h"
#include "effect/vornEffect.h"
#include "effect/vornEffectDefinition.h"
#include "effect/vornEffectKeyFactory.h"

namespace vornEffect {

class CEffectManager {
 public:
  using EffectPtr = vornSDK::VTL::smart_ptr<CEffect>;
  using DefinitionPtr = vornSDK::VTL::smart_ptr<CEffectDefinition>;

  CEffectManager();
  virtual ~CEffectManager();
  CEffectManager(const CEffectManager&) = delete;
  CEffectManager& operator=(const CEffectManager&) = delete;

  // Takes ownership (null leaves no factory: Load then raises "null").
  void SetKeyFactory(CEffectKeyFactory* factory);
  // Finishes the running effects and replaces every definition with the
  // file's. Reader errors go to the caller; definitions read before stay. A
  // stream that is no MTA document raises CRuntimeException (no definitions).
  void Load(vornSDK::Common::IByteStream& stream);
  // The prepared definition of a table id; an id the file lacks raises
  // CNullPointerException naming it.
  DefinitionPtr GetDefinition(uint32_t id);
  bool HasDefinition(uint32_t id) const { return m_definitions.count(id) != 0; }
  size_t GetDefinitionCount() const { return m_definitions.size(); }

  // Starts the effect unless it is started and files it.
  EffectPtr AddEffect(EffectPtr effect);
  // One frame of every running effect, effects added meanwhile included.
  void Update();
  // Finishes and drops every running effect (nothing goes to the pool).
  void FinishAll();
  // Drops every running effect without finishing it.
  void Clear();

  const std::list<EffectPtr>& GetRunningEffects() const { return m_running; }

 private:
  std::map<uint32_t, DefinitionPtr> m_definitions;
  std::list<EffectPtr> m_running;
  vornSDK::VTL::smart_ptr<CEffectKeyFactory> m_factory;
};

}  // namespace vornEffect
