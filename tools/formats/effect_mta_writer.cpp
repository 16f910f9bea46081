/*
 * Holds the generic row builders that the effect key helpers rest on, and the step that turns
 * finished tables into an MTA image. Float records are converted to element records and passed to
 * MakeKeyRow, where the column count is checked.
 */
#include "formats/effect_mta_writer.h"

#include <stdexcept>

namespace vorn_tools {

MtaImage WriteEffectMta(const std::vector<EffectTable>& tables) {
  MtaDocument document;
  for (const EffectTable& table : tables) {
    document.tables.push_back(MtaTable{table.id, table.name, table.frameCount, table.rows});
  }
  return WriteMta(document);
}

MtaRow MakeObjectNameRow(const std::vector<std::pair<uint16_t, std::string>>& parameters) {
  return MakeStringRow("ObjectName", parameters);
}

MtaRow MakeKeyRow(const std::string& keyword, const std::vector<uint8_t>& types,
                  const std::vector<EffectRecord>& records) {
  MtaRow row{keyword, false, types, {}};
  for (const EffectRecord& record : records) {
    // A key with too few or too many values would not fit the declared column types, so the row is
    // refused.
    if (record.values.size() != types.size()) {
      throw std::invalid_argument("effect key row " + keyword + ": a record needs one value per column");
    }
    MtaKey key{record.frame, {}};
    // Every column value is a list in the row model; here each list has exactly one element.
    for (const MtaElement& element : record.values) key.values.push_back({element});
    row.keys.push_back(std::move(key));
  }
  return row;
}

MtaRow MakeFloatRow(const std::string& keyword, size_t columns, const std::vector<FloatRecord>& records) {
  std::vector<EffectRecord> converted;
  for (const FloatRecord& record : records) {
    EffectRecord r{record.frame, {}};
    for (float v : record.values) r.values.emplace_back(v);
    converted.push_back(std::move(r));
  }
  // The types come from the columns argument, not from the records, so an empty row still declares
  // its columns.
  return MakeKeyRow(keyword, std::vector<uint8_t>(columns, MtaFloat), converted);
}

MtaRow MakeMoveRow() { return MtaRow{"Move", false, {MtaFloat}, {}}; }

MtaRow MakeVectorRow(const std::string& keyword, const FloatRecords<3>& records) {
  return MakeFloatRow(keyword, records);
}

MtaRow MakeVector4Row(const std::string& keyword, const FloatRecords<4>& records) {
  return MakeFloatRow(keyword, records);
}

MtaRow MakeMoveSpeedRow(const FloatRecords<1>& records) {
  return MakeFloatRow("MoveSpeed", records);
}

// Same keyword as the fixed speed form, told apart by having three columns instead of one.
MtaRow MakeRandomMoveSpeedRow(const FloatRecords<3>& records) {
  return MakeFloatRow("MoveSpeed", records);
}

MtaRow MakeScalarRow(const std::string& keyword, const FloatRecords<1>& records) {
  return MakeFloatRow(keyword, records);
}

}  // namespace vorn_tools
