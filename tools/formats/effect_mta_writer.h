// Effect definition files ("effect.mta"): one MTA table per definition, its id
// the definition id, its word the frame count; rows are the "ObjectName"
// parameter row and key rows named by keyword.
//
//   EffectTable fx{7, "spark", 30};
//   fx.rows.push_back(MakeObjectNameRow({{0, "null"}, {1, "2.0"}}));
//   fx.rows.push_back(MakeMoveRow());
//   fx.rows.push_back(MakeVectorRow("MoveVector", {{0, {1, 0, 0}}}));
//   MtaImage image = WriteEffectMta({fx});
//
// Rows of the other key families are made with MakeKeyRow / MakeFloatRow, or
// with the family's own helpers in effect_key_rows_<family>.cpp (declared in
// effect_key_rows_<family>.h).
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "formats/mta_writer.h"

namespace vorn_tools {

struct EffectTable {
  uint32_t id = 0;
  std::string name;
  uint16_t frameCount = 0;
  std::vector<MtaRow> rows;
};

// One key of a row: its frame and one element per column.
struct EffectRecord {
  uint16_t frame = 0;
  std::vector<MtaElement> values;
};

// One key of a float row.
struct FloatRecord {
  uint16_t frame = 0;
  std::vector<float> values;
};

template <size_t N>
using FloatRecords = std::vector<std::pair<uint16_t, std::array<float, N>>>;

MtaImage WriteEffectMta(const std::vector<EffectTable>& tables);

// The object parameters: number -> text (0 the kind "tob", "msh", "msh_ani"
// or "null", then the kind's model, motion, texture, scale and cell values).
MtaRow MakeObjectNameRow(const std::vector<std::pair<uint16_t, std::string>>& parameters);

// Any single-element key row: the column types and one element per column.
MtaRow MakeKeyRow(const std::string& keyword, const std::vector<uint8_t>& types,
                  const std::vector<EffectRecord>& records);
// A row of `columns` float columns; every record holds that many values.
MtaRow MakeFloatRow(const std::string& keyword, size_t columns, const std::vector<FloatRecord>& records);
// The same with N columns from fixed-size records.
template <size_t N>
MtaRow MakeFloatRow(const std::string& keyword, const FloatRecords<N>& records) {
  std::vector<FloatRecord> converted;
  converted.reserve(records.size());
  for (const auto& [frame, values] : records) converted.push_back(FloatRecord{frame, {values.begin(), values.end()}});
  return MakeFloatRow(keyword, N, converted);
}

// Move keys.
// "Move": one value type and no keys (5 bytes behind the name).
MtaRow MakeMoveRow();
// Three floats x, y, z: "MoveVector", "SetLocalMoveVector", and the timeline
// rows "AddMoveVector", "AddLocalMoveVector", "Translation".
MtaRow MakeVectorRow(const std::string& keyword, const FloatRecords<3>& records);
// Four floats x, y, z, w: "MovePoint", "AddMovePoint".
MtaRow MakeVector4Row(const std::string& keyword, const FloatRecords<4>& records);
// "MoveSpeed" with one fixed speed per record.
MtaRow MakeMoveSpeedRow(const FloatRecords<1>& records);
// "MoveSpeed" drawn from (first end, second end, step) per record.
MtaRow MakeRandomMoveSpeedRow(const FloatRecords<3>& records);
// One float: "SetMoveSpeedScale".
MtaRow MakeScalarRow(const std::string& keyword, const FloatRecords<1>& records);

}  // namespace vorn_tools
