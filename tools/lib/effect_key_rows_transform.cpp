/*
 * Builds effect rows from typed frame records. The template argument of FloatRecords fixes how
 * many floats a record carries, and each function passes the same number to MakeFloatRow as the
 * column count, so the two have to change together. Functions with a keyword parameter serve
 * several rows of one shape; the others fix the keyword themselves.
 */
#include "lib/effect_key_rows_transform.h"

namespace vorn_tools {

namespace {

// Copies each fixed-size value array into the variable-length form MakeFloatRow takes, keeping
// frame and order.
template <size_t N>
std::vector<FloatRecord> Floats(const FloatRecords<N>& records) {
  std::vector<FloatRecord> out;
  for (const auto& [frame, values] : records) out.push_back(FloatRecord{frame, {values.begin(), values.end()}});
  return out;
}

}  // namespace

MtaRow MakeByteRow(const std::string& keyword, const FlagRecords& records) {
  std::vector<EffectRecord> out;
  for (const auto& [frame, value] : records) out.push_back(EffectRecord{frame, {MtaElement(value)}});
  return MakeKeyRow(keyword, {MtaByte}, out);
}

// The row declares one float column but carries no records, so the keyword alone is the content.
MtaRow MakeTurnRow(const std::string& keyword) { return MtaRow{keyword, false, {MtaFloat}, {}}; }

MtaRow MakeSetRotationAngleRow(const FloatRecords<1>& records) {
  return MakeFloatRow("SetRotationAngle", 1, Floats(records));
}

MtaRow MakeRandRotationAngleRow(const FloatRecords<3>& records) {
  return MakeFloatRow("RandRotationAngle", 3, Floats(records));
}

MtaRow MakeVectorRangeRow(const std::string& keyword, const FloatRecords<7>& records) {
  return MakeFloatRow(keyword, 7, Floats(records));
}

MtaRow MakeSpeedRow(const std::string& keyword, const FloatRecords<1>& records) {
  return MakeFloatRow(keyword, 1, Floats(records));
}

MtaRow MakeSpeedRangeRow(const FloatRecords<3>& records) {
  return MakeFloatRow("RandMoveVectorPlane", 3, Floats(records));
}

MtaRow MakeAddRandMoveVectorRow(const FloatRecords<10>& records) {
  return MakeFloatRow("AddRandMoveVector", 10, Floats(records));
}

MtaRow MakeRandGroundCollisionMoveVectorRow(const std::string& keyword, const FloatRecords<2>& records) {
  return MakeFloatRow(keyword, 2, Floats(records));
}

// Writes a single record at frame 0. The id goes into a signed column with its bits kept, so
// 0xFFFFFFFF is stored as -1.
MtaRow MakeGroundCollisionRow(uint32_t definitionId, float height) {
  return MakeKeyRow("GroundCollision", {MtaInt32, MtaFloat},
                    {EffectRecord{0, {MtaElement(static_cast<int32_t>(definitionId)), MtaElement(height)}}});
}

MtaRow MakeSetOrientationRow(const FloatRecords<6>& records) {
  return MakeFloatRow("SetOrientation", 6, Floats(records));
}

}  // namespace vorn_tools
