// One effect definition read from one table of the effect file: the object
// parameters (model, scale, texture), the keys in row order, the schedule of
// which keys act on which frame, and the model already loaded.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "VTL/smart_ptr.h"
#include "effect/vornEffect.h"
#include "effect/vornEffectKey.h"

namespace vornEffect {

class CEffectDefinition {
 public:
  enum Kind : uint32_t { KindTob = 0, KindMsh = 1, KindMshAni = 2, KindNull = 3 };
  using ParameterMap = std::map<uint16_t, std::string>;

  CEffectDefinition();
  ~CEffectDefinition();
  CEffectDefinition(const CEffectDefinition&) = delete;
  CEffectDefinition& operator=(const CEffectDefinition&) = delete;

  // Builds the schedule, sets the kind from parameter 0 and loads the model.
  // A missing parameter 0 or required parameter, an unknown kind and an
  // "msh_ani" cell count of 0 raise CRuntimeException naming the table.
  void Prepare();

  bool IsReady() const { return m_ready; }
  uint32_t GetTableId() const { return m_tableId; }
  uint16_t GetFrameCount() const { return m_frameCount; }
  uint32_t GetKind() const { return m_kind; }
  float GetScale() const { return m_scale; }
  uint16_t GetCellValue() const { return m_cellValue; }
  uint16_t GetCellCount() const { return m_cellCount; }
  uint32_t GetStartCell() const { return m_startCell; }
  const EffectKeyList& GetKeys() const { return m_keys; }
  EffectKeyList& GetKeys() { return m_keys; }
  const vornSDK::VTL::smart_ptr<EffectSchedule>& GetSchedule() const { return m_schedule; }
  const ParameterMap& GetParameters() const { return *m_parameters; }
  // Null until Prepare has loaded a model (and for the kind "null").
  CEffect::CMesh8* GetModel() const { return m_model.get(); }

  // Filled by the reader.
  void SetTableId(uint32_t id) { m_tableId = id; }
  void SetFrameCount(uint16_t frameCount) { m_frameCount = frameCount; }
  // The first value of a number stays; false when it was already present.
  bool AddParameter(uint16_t number, const std::string& value) {
    return m_parameters->emplace(number, value).second;
  }

 private:
  const std::string* FindParameter(uint16_t number) const;
  const std::string& RequireParameter(uint16_t number, const char* kindName) const;
  void LoadMesh(const std::string& file, const std::string& animation, const std::string* texture, bool withPass);

  vornSDK::VTL::smart_ptr<ParameterMap> m_parameters;
  EffectKeyList m_keys;
  vornSDK::VTL::smart_ptr<EffectSchedule> m_schedule;
  uint32_t m_tableId = 0;
  uint16_t m_frameCount = 0;
  uint32_t m_kind = KindNull;
  std::unique_ptr<CEffect::CMesh8> m_model;
  float m_scale = 1.0f;
  uint16_t m_cellValue = 0;
  uint16_t m_cellCount = 0;
  uint32_t m_startCell = 0;
  bool m_ready = false;
};

// The number a parameter text begins with (leading blanks, sign, digits,
// fraction, exponent); 0 when none does.
float ParseDefinitionFloat(const std::string& text);
// The integer a parameter text begins with (leading blanks, sign, digits); 0
// when none does.
int32_t ParseDefinitionInteger(const std::string& text);

}  // namespace vornEffect
