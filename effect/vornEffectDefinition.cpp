/*
 * Turns the texts and keys gathered for one effect table into data that can be run frame by frame.
 * The table id, frame count, parameters and keys must be set first, because Prepare works from all
 * of them. It builds the frame schedule, picks the object kind, then takes the scale and loads the
 * model from the parameters of that kind. A text without a number counts as 0, while a missing
 * required text throws.
 */
#include "effect/vornEffectDefinition.h"

#include <cerrno>
#include <cstdlib>
#include <string>

#include "Common/vornException.h"
#include "Common/vornLog.h"
#include "dx/dx8_3d/vornDrawPass.h"
#include "dx/dx8_3d/vornMesh8.h"
#include "dx/dx8_3d/vornTexture8.h"

namespace vornEffect {

using vornSDK::Common::CRuntimeException;
using vornSDK::DX8::CDrawPass;
using vornSDK::DX8::CMesh8;
using vornSDK::DX8::CTexture8;
using vornSDK::VTL::smart_ptr;

namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; }

}  // namespace

float ParseDefinitionFloat(const std::string& text) {
  // Only the decimal form: no hexadecimal, "inf" or "nan" texts.
  size_t i = 0;
  while (i < text.size() && IsBlank(text[i])) ++i;
  // The text from i up to j is what has been accepted as a number so far.
  size_t j = i;
  if (j < text.size() && (text[j] == '+' || text[j] == '-')) ++j;
  bool digits = false;
  while (j < text.size() && text[j] >= '0' && text[j] <= '9') { ++j; digits = true; }
  if (j < text.size() && text[j] == '.') {
    ++j;
    while (j < text.size() && text[j] >= '0' && text[j] <= '9') { ++j; digits = true; }
  }
  // A sign or point alone is no number, so "-." gives 0.
  if (!digits) return 0.0f;
  if (j < text.size() && (text[j] == 'e' || text[j] == 'E')) {
    // The exponent counts only if a digit follows: "2e+" leaves j behind the 2 and gives 2.
    size_t k = j + 1;
    if (k < text.size() && (text[k] == '+' || text[k] == '-')) ++k;
    if (k < text.size() && text[k] >= '0' && text[k] <= '9') {
      while (k < text.size() && text[k] >= '0' && text[k] <= '9') ++k;
      j = k;
    }
  }
  // Only the checked slice reaches strtod, which would also take hexadecimal: "0x10" is cut to
  // "0", "1.5abc" to "1.5".
  return static_cast<float>(std::strtod(text.substr(i, j - i).c_str(), nullptr));
}

int32_t ParseDefinitionInteger(const std::string& text) {
  size_t i = 0;
  while (i < text.size() && IsBlank(text[i])) ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  // Unsigned, because signed overflow would be undefined; "4294967297" wraps to 1.
  uint32_t value = 0;
  for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
    value = value * 10u + static_cast<uint32_t>(text[i] - '0');  // wraps like a 32-bit register
  }
  // Negating before the cast lets "-2147483648" come out exactly.
  return static_cast<int32_t>(negative ? 0u - value : value);
}

CEffectDefinition::CEffectDefinition() : m_parameters(new ParameterMap) {}

// Defined where the full mesh class is included, which deleting m_model needs.
CEffectDefinition::~CEffectDefinition() = default;

// The pointer leads into the map; adding other parameters does not invalidate it. An empty text
// still counts as present.
const std::string* CEffectDefinition::FindParameter(uint16_t number) const {
  auto it = m_parameters->find(number);
  return it == m_parameters->end() ? nullptr : &it->second;
}

const std::string& CEffectDefinition::RequireParameter(uint16_t number, const char* kindName) const {
  const std::string* value = FindParameter(number);
  if (value == nullptr) {
    throw CRuntimeException("effect definition " + std::to_string(m_tableId) + " (" + kindName +
                                "): ObjectName parameter " + std::to_string(number) + " missing",
                            __FILE__, __LINE__);
  }
  return *value;
}

// A null texture leaves the model's textures as loaded. The kind "tob" is the one that loads
// without a pass set here.
void CEffectDefinition::LoadMesh(const std::string& file, const std::string& animation, const std::string* texture,
                                 bool withPass) {
  m_model = std::make_unique<CMesh8>(file, animation, false);
  if (withPass) {
    const vornSDK::DX8::CMeshData& data = m_model->GetMeshData();
    // No pose data or exactly one pose takes the plain pass; two poses, for example, take the
    // morph pass.
    const bool onePose = !data.poses || data.poses->GetPoseCount() == 1;
    CDrawPass* pass = onePose ? static_cast<CDrawPass*>(new vornSDK::DX8::CEmissivePass)
                              : new vornSDK::DX8::CEmissiveMorphPass(vornSDK::DX8::CMeshPartPass::PositionsOnly);
    m_model->SetDrawPass(smart_ptr<CDrawPass>(pass));
  }
  if (texture != nullptr) {
    // A model without subsets is only logged, so the definition still loads, without the texture.
    if (m_model->subsets.empty()) {
      vornSDK::Common::WriteLogLine("effect definition " + std::to_string(m_tableId) + ": model " + file +
                                    " has no subset for texture " + *texture);
    } else {
      m_model->subsets[0].texture = CTexture8::Load(*texture, 1, 1, 0);
    }
  }
}

void CEffectDefinition::Prepare() {
  // Schedule: frames outer, keys inner, in key-list order.
  smart_ptr<EffectSchedule> schedule(new EffectSchedule(m_frameCount));
  for (uint32_t f = 0; f < m_frameCount; ++f) {
    std::vector<uint16_t>& entry = (*schedule)[f];
    for (size_t k = 0; k < m_keys.size(); ++k) {
      // Entries hold positions in m_keys, so the list must keep its order afterwards. With key 0
      // active on frames 0 and 2 and key 1 on every frame, three frames give {0,1}, {1}, {0,1}.
      if (m_keys[k]->IsActiveAt(static_cast<uint16_t>(f))) entry.push_back(static_cast<uint16_t>(k));
    }
  }
  m_schedule = schedule;

  // The kind decides what the other numbers mean: the scale is parameter 3 for "tob" and "msh", 6
  // for "msh_ani" and 1 for "null".
  const std::string& kind = RequireParameter(0, "kind");
  if (kind == "tob") {
    m_kind = KindTob;
    // Without the parameter the scale stays 1.
    if (const std::string* scale = FindParameter(3)) m_scale = ParseDefinitionFloat(*scale);
    LoadMesh(RequireParameter(1, "tob"), RequireParameter(2, "tob"), FindParameter(4), false);
    const smart_ptr<vornSDK::DX8::CMeshAnimation>& animation = m_model->GetMeshData().animation;
    if (animation && animation->GetMotionCount() > 0) {
      m_model->SetMotion(0);
      m_model->SetFrame(0);
    }
  } else if (kind == "msh") {
    m_kind = KindMsh;
    if (const std::string* scale = FindParameter(3)) m_scale = ParseDefinitionFloat(*scale);
    LoadMesh(RequireParameter(1, "msh"), std::string(), FindParameter(2), true);
  } else if (kind == "msh_ani") {
    m_kind = KindMshAni;
    if (const std::string* scale = FindParameter(6)) m_scale = ParseDefinitionFloat(*scale);
    const std::string& file = RequireParameter(1, "msh_ani");
    // All three numbers are required and read before the model loads, so a missing one fails
    // early.
    const int32_t cellValue = ParseDefinitionInteger(RequireParameter(2, "msh_ani"));
    const int32_t cellCount = ParseDefinitionInteger(RequireParameter(3, "msh_ani"));
    const int32_t startCell = ParseDefinitionInteger(RequireParameter(4, "msh_ani"));
    // Texture animation wraps the cell at the count: 0 cells has nothing to show.
    if (static_cast<uint16_t>(cellCount) == 0) {
      // The test uses the 16 bits that are stored, so a text of "65536" is refused like "0".
      throw CRuntimeException("effect definition " + std::to_string(m_tableId) + " (msh_ani): cell count 0",
                              __FILE__, __LINE__);
    }
    LoadMesh(file, std::string(), FindParameter(5), true);
    m_cellValue = static_cast<uint16_t>(cellValue);
    m_cellCount = static_cast<uint16_t>(cellCount);
    m_startCell = static_cast<uint32_t>(startCell);
  } else if (kind == "null") {
    m_kind = KindNull;
    if (const std::string* scale = FindParameter(1)) m_scale = ParseDefinitionFloat(*scale);
  } else {
    throw CRuntimeException("effect definition " + std::to_string(m_tableId) + ": unknown object kind \"" + kind +
                                "\"",
                            __FILE__, __LINE__);
  }
  // Reached only when nothing above threw.
  m_ready = true;
}

}  // namespace vornEffect
