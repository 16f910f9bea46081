/*
 * Reads subset records from a mesh stream and derives from each subset's name how and when it is
 * drawn. Read fills the name and the material first and then calls ResolveNames, which depends on
 * the name being in place.
 */
#include "dx/dx8_3d/vornMeshSubset.h"

#include "Common/vornException.h"
#include "Common/vornString.h"
#include "dx/dx8_3d/vornRenderMode.h"

namespace vornSDK::DX8 {

namespace {

constexpr char OrderWord[] = "ORDER";
// The terminating zero is taken off, leaving 5.
constexpr size_t OrderWordLength = sizeof(OrderWord) - 1;

}  // namespace

void CMeshSubset::Read(Common::IByteStream& stream) {
  if (!stream.ReadString32(name, MaxNameLength)) VORN_THROW(Common::CRuntimeException, "CMeshSubset::Read name");
  std::string textureName;
  if (!stream.ReadString32(textureName, MaxNameLength)) {
    VORN_THROW(Common::CRuntimeException, "CMeshSubset::Read texture name");
  }
  static_assert(sizeof(D3DMATERIAL8) == 68, "the stored material is 17 floats");
  // The bytes go straight into the structure, so its layout has to match the stored one.
  if (!stream.Read(&material, sizeof(material))) VORN_THROW(Common::CRuntimeException, "CMeshSubset::Read material");
  ResolveNames(textureName);
}

void CMeshSubset::ResolveNames(const std::string& textureName) {
  texture = CTexture8::Load(textureName, 1, 1, 0);
  renderMode = FindRenderModeInName(*this);
  drawOrder = ReadDrawOrder(*this);
}

uint16_t FindRenderModeInName(const std::string& subsetName, const RenderModeNames& names, uint16_t defaultId) {
  const std::string* best = nullptr;
  uint16_t id = defaultId;
  for (const auto& [modeName, modeId] : names) {
    // Names may contain one another: "wall_OPAQUENOTCULL" holds both "OPAQUE" and "OPAQUENOTCULL",
    // and the longer must win. Skipping equal lengths keeps the earlier name in map order.
    if (best != nullptr && modeName.size() <= best->size()) continue;
    if (subsetName.find(modeName) == std::string::npos) continue;
    best = &modeName;
    id = modeId;
  }
  return id;
}

uint16_t FindRenderModeInName(const CMeshSubset& subset) {
  return FindRenderModeInName(subset.name, GetRenderModeNames(), GetDefaultRenderMode());
}

uint16_t ReadDrawOrder(const std::string& subsetName) {
  const size_t at = subsetName.find(OrderWord);
  if (at == std::string::npos) return 0;
  int32_t value = 0;
  if (!Common::ParseSigned(subsetName.c_str() + at + OrderWordLength, value)) return 0;
  // Values past 16 bits wrap, so 70000 becomes 4464.
  return static_cast<uint16_t>(value);
}

uint16_t ReadDrawOrder(const CMeshSubset& subset) { return ReadDrawOrder(subset.name); }

}  // namespace vornSDK::DX8
