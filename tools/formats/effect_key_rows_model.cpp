/*
 * Turns typed records into key rows by pairing each value with the column type it is stored under.
 * Most helpers build a list of EffectRecord and leave the assembly to MakeKeyRow, which demands
 * one value per column; the spawn row is put together by hand because its column holds a list.
 */
#include "formats/effect_key_rows_model.h"

namespace vorn_tools {

MtaRow MakeU16Row(const std::string& keyword, const std::vector<std::pair<uint16_t, uint16_t>>& records) {
  std::vector<EffectRecord> out;
  for (const auto& [frame, value] : records) out.push_back(EffectRecord{frame, {MtaElement(value)}});
  return MakeKeyRow(keyword, {MtaInt16}, out);
}

MtaRow MakeU32Row(const std::string& keyword, const std::vector<std::pair<uint16_t, uint32_t>>& records) {
  std::vector<EffectRecord> out;
  for (const auto& [frame, value] : records) {
    // The cast matches the signed MtaInt32 column and keeps the bits: 0xFFFFFFFF goes in as -1.
    out.push_back(EffectRecord{frame, {MtaElement(static_cast<int32_t>(value))}});
  }
  return MakeKeyRow(keyword, {MtaInt32}, out);
}

// Shares its keyword with the scroll form; the columns tell them apart, one 16-bit integer here
// against two floats there.
MtaRow MakeTexturePageRow(uint16_t period) {
  return MakeKeyRow("TextureAnimation", {MtaInt16}, {EffectRecord{0, {MtaElement(period)}}});
}

MtaRow MakeTextureScrollRow(const FloatRecords<2>& records) { return MakeFloatRow("TextureAnimation", records); }

// Each key has a single column value made of all its ids, so {5, {10, 11}} becomes one key at
// frame 5 with two elements. MakeKeyRow cannot express this, as it wraps every element in a list
// of its own.
MtaRow MakeSpawnRow(const std::string& keyword,
                    const std::vector<std::pair<uint16_t, std::vector<uint32_t>>>& records) {
  MtaRow row{keyword, true, {MtaInt32}, {}};
  for (const auto& [frame, ids] : records) {
    std::vector<MtaElement> elements;
    for (uint32_t id : ids) elements.emplace_back(static_cast<int32_t>(id));
    row.keys.push_back(MtaKey{frame, {elements}});
  }
  return row;
}

MtaRow MakeSmashRow(const std::vector<SmashRecord>& records) {
  std::vector<EffectRecord> out;
  for (const SmashRecord& r : records) {
    out.push_back(EffectRecord{
        r.frame, {MtaElement(static_cast<int32_t>(r.pieceDefinitionId)), MtaElement(r.piecesPerFrame)}});
  }
  return MakeKeyRow("Smash", {MtaInt32, MtaInt16}, out);
}

MtaRow MakeGroundCollisionSmashRow(const std::vector<GroundSmashRecord>& records) {
  std::vector<EffectRecord> out;
  for (const GroundSmashRecord& r : records) {
    out.push_back(EffectRecord{r.frame,
                               {MtaElement(static_cast<int32_t>(r.pieceDefinitionId)), MtaElement(r.piecesPerFrame),
                                MtaElement(r.height)}});
  }
  return MakeKeyRow("GroundCollisionSmash", {MtaInt32, MtaInt16, MtaFloat}, out);
}

}  // namespace vorn_tools
