/*
 * Wraps the transform keys as thin calls to the generic row builders. For the float rows the array
 * size in the parameter type sets the column count, so passing FloatRecords<7> yields seven float
 * columns and a wrong count does not compile.
 */
#include "formats/effect_key_rows_transform.h"

namespace vorn_tools {

MtaRow MakeByteRow(const std::string& keyword, const FlagRecords& records) {
  std::vector<EffectRecord> out;
  for (const auto& [frame, value] : records) out.push_back(EffectRecord{frame, {MtaElement(value)}});
  return MakeKeyRow(keyword, {MtaByte}, out);
}

// Built directly, with a float column type declared but no keys, so there are no records to
// convert.
MtaRow MakeTurnRow(const std::string& keyword) { return MtaRow{keyword, false, {MtaFloat}, {}}; }

MtaRow MakeSetRotationAngleRow(const FloatRecords<1>& records) {
  return MakeFloatRow("SetRotationAngle", records);
}

MtaRow MakeRandRotationAngleRow(const FloatRecords<3>& records) {
  return MakeFloatRow("RandRotationAngle", records);
}

MtaRow MakeVectorRangeRow(const std::string& keyword, const FloatRecords<7>& records) {
  return MakeFloatRow(keyword, records);
}

MtaRow MakeSpeedRow(const std::string& keyword, const FloatRecords<1>& records) {
  return MakeFloatRow(keyword, records);
}

// Uses a keyword that MakeSpeedRow can also write; this form has three columns instead of one.
MtaRow MakeSpeedRangeRow(const FloatRecords<3>& records) {
  return MakeFloatRow("RandMoveVectorPlane", records);
}

MtaRow MakeAddRandMoveVectorRow(const FloatRecords<10>& records) {
  return MakeFloatRow("AddRandMoveVector", records);
}

MtaRow MakeRandGroundCollisionMoveVectorRow(const std::string& keyword, const FloatRecords<2>& records) {
  return MakeFloatRow(keyword, records);
}

MtaRow MakeGroundCollisionRow(uint32_t definitionId, float height) {
  // The single key sits at frame 0, and its values follow the column order: id first, then height.
  return MakeKeyRow("GroundCollision", {MtaInt32, MtaFloat},
                    {EffectRecord{0, {MtaElement(static_cast<int32_t>(definitionId)), MtaElement(height)}}});
}

MtaRow MakeSetOrientationRow(const FloatRecords<6>& records) {
  return MakeFloatRow("SetOrientation", records);
}

}  // namespace vorn_tools
