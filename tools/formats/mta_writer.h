// MTA keyed-table documents: numbered, named tables of named rows, each row a
// list of keys by frame number whose values follow the row's column types.
//
//   MtaDocument doc;
//   MtaTable& list = doc.tables.emplace_back(MtaTable{0, "AnimationList"});
//   list.rows.push_back(MakeStringRow("AnimationName", {{0, "walk"}}));
//   MtaImage image = WriteMta(doc);   // image.bytes is the file
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "formats/byte_buffer.h"

namespace vorn_tools {

// Column type codes. The SDK's readers know 2, 4, 5 and 6; the effect file's
// key rows also hold 16-bit values (3), which their keys read themselves.
enum MtaType : uint8_t { MtaByte = 2, MtaInt16 = 3, MtaInt32 = 4, MtaFloat = 5, MtaString = 6 };

// One element of a value; its alternative must match the column's type code.
using MtaElement = std::variant<uint8_t, int32_t, float, std::string, uint16_t>;

struct MtaKey {
  uint16_t frame = 0;
  // One value per column. With arrays off every value holds exactly one
  // element; with arrays on a value holds any number (stored with a u16 count).
  std::vector<std::vector<MtaElement>> values;
};

struct MtaRow {
  std::string name;
  bool arrays = false;         // the row's TypeInfo byte: 0 single elements, 1 arrays
  std::vector<uint8_t> types;  // column type codes, in value order
  std::vector<MtaKey> keys;    // written in this order (repeats allowed)
};

struct MtaTable {
  uint32_t id = 0;
  std::string name;
  uint16_t word = 0;
  std::vector<MtaRow> rows;
};

struct MtaDocument {
  uint16_t headerWord = 0;
  std::vector<MtaTable> tables;  // written in this order
};

// The file and where its parts went, so that tests can damage them.
struct MtaImage {
  Bytes bytes;
  std::vector<uint32_t> tableOffsets;
  std::vector<std::vector<uint32_t>> rowOffsets;  // per table, per row
};

// Throws std::invalid_argument for an element that does not match its column,
// an unknown type code, a value count other than the column count, or a single-
// element value that holds more or less than one element; std::length_error
// for a text that does not fit its length prefix (at most 254 bytes here).
MtaImage WriteMta(const MtaDocument& document);

// A row of one string column (arrays off, type [6]).
MtaRow MakeStringRow(const std::string& name,
                     const std::vector<std::pair<uint16_t, std::string>>& keys);

}  // namespace vorn_tools
