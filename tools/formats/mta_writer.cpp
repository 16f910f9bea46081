/*
 * Serialises a document of tables, rows and keys into one byte image addressed by offsets. Each
 * list of offsets is first reserved as zero bytes, then filled in as the tables or rows behind it
 * are appended, because their positions depend on the variable-length data before them. The same
 * offsets are returned beside the bytes. Values are checked as they are written, and a failed
 * check throws out of WriteMta, so no half-written image reaches the caller.
 */
#include "formats/mta_writer.h"

#include <stdexcept>
#include <string>

#include "formats/prefixed_string.h"

namespace vorn_tools {
namespace {

// Counts the closing NUL, so the longest text is 254 bytes.
constexpr size_t kMaxStored = 255;  // readers refuse longer string16 fields

void PutName(Bytes& out, const std::string& text) {
  if (text.size() + 1 > kMaxStored) throw std::length_error("MTA text longer than 254 bytes: " + text);
  PutString16(out, text);
}

// A matching element is written and returns at once; a mismatch breaks out of the switch to the
// throw at the end. Nothing is converted: an int32_t in an MtaInt16 column throws even if its
// value would fit.
void PutElement(Bytes& out, uint8_t type, const MtaElement& element) {
  switch (type) {
    case MtaByte:
      if (!std::holds_alternative<uint8_t>(element)) break;
      PutU8(out, std::get<uint8_t>(element));
      return;
    case MtaInt16:
      if (!std::holds_alternative<uint16_t>(element)) break;
      PutU16(out, std::get<uint16_t>(element));
      return;
    case MtaInt32:
      if (!std::holds_alternative<int32_t>(element)) break;
      PutU32(out, static_cast<uint32_t>(std::get<int32_t>(element)));
      return;
    case MtaFloat: {
      if (!std::holds_alternative<float>(element)) break;
      PutF32(out, std::get<float>(element));
      return;
    }
    case MtaString:
      if (!std::holds_alternative<std::string>(element)) break;
      PutName(out, std::get<std::string>(element));
      return;
    default:
      throw std::invalid_argument("MTA type code " + std::to_string(type) + " has no element form");
  }
  throw std::invalid_argument("MTA element does not match its column type " + std::to_string(type));
}

void PutRow(Bytes& out, const MtaRow& row) {
  // The column count is stored in one byte, which limits it to 255.
  if (row.types.empty() || row.types.size() > 0xFF) throw std::invalid_argument("MTA row needs 1 to 255 columns");
  if (row.keys.size() > 0xFFFF) throw std::invalid_argument("MTA row holds more than 65535 keys");
  PutName(out, row.name);
  PutU8(out, row.arrays ? 1 : 0);
  PutU8(out, static_cast<uint8_t>(row.types.size()));
  PutBytes(out, row.types.data(), row.types.size());
  PutU16(out, static_cast<uint16_t>(row.keys.size()));
  for (const MtaKey& key : row.keys) {
    if (key.values.size() != row.types.size()) {
      throw std::invalid_argument("MTA key of row " + row.name + " has the wrong number of values");
    }
    PutU16(out, key.frame);
    for (size_t c = 0; c < row.types.size(); ++c) {
      const auto& value = key.values[c];
      // Only array rows store an element count, and there an empty value is valid and written as
      // 0. Without arrays no count is stored, so a reader can only assume one element, and any
      // other number would shift all that follows.
      if (row.arrays) {
        if (value.size() > 0xFFFF) throw std::invalid_argument("MTA array longer than 65535 elements");
        PutU16(out, static_cast<uint16_t>(value.size()));
      } else if (value.size() != 1) {
        throw std::invalid_argument("MTA single-element value of row " + row.name + " holds " +
                                    std::to_string(value.size()) + " elements");
      }
      for (const MtaElement& element : value) PutElement(out, row.types[c], element);
    }
  }
}

// Overwrites four bytes already in the buffer, low byte first; at + 3 must lie inside it.
void SetU32(Bytes& out, size_t at, uint32_t v) {
  for (int i = 0; i < 4; ++i) out[at + i] = static_cast<uint8_t>(v >> (8 * i));
}

}  // namespace

MtaImage WriteMta(const MtaDocument& document) {
  MtaImage image;
  Bytes& out = image.bytes;
  PutText(out, std::string_view("mta\0", 4));
  PutU16(out, document.headerWord);
  PutU32(out, static_cast<uint32_t>(document.tables.size()));
  const size_t tableList = out.size();
  // The header takes 4 + 2 + 4 = 10 bytes, so the list starts at 10. With two tables it takes 8
  // bytes and the first table lands at offset 18.
  out.resize(out.size() + 4 * document.tables.size());
  for (size_t t = 0; t < document.tables.size(); ++t) {
    const MtaTable& table = document.tables[t];
    if (table.rows.size() > 0xFFFF) throw std::invalid_argument("MTA table holds more than 65535 rows");
    image.tableOffsets.push_back(static_cast<uint32_t>(out.size()));
    SetU32(out, tableList + 4 * t, image.tableOffsets.back());
    PutU32(out, table.id);
    PutName(out, table.name);
    PutU16(out, table.word);
    PutU16(out, static_cast<uint16_t>(table.rows.size()));
    const size_t rowList = out.size();
    out.resize(out.size() + 4 * table.rows.size());
    auto& rowOffsets = image.rowOffsets.emplace_back();
    for (size_t r = 0; r < table.rows.size(); ++r) {
      rowOffsets.push_back(static_cast<uint32_t>(out.size()));
      // Row offsets, like table offsets, count from the start of the file and not from their
      // table.
      SetU32(out, rowList + 4 * r, rowOffsets.back());
      PutRow(out, table.rows[r]);
    }
  }
  return image;
}

MtaRow MakeStringRow(const std::string& name, const std::vector<std::pair<uint16_t, std::string>>& keys) {
  MtaRow row{name, false, {MtaString}, {}};
  // The outer braces hold the single column, the inner ones its single element, as PutRow requires
  // of a row without arrays.
  for (const auto& [frame, text] : keys) row.keys.push_back(MtaKey{frame, {{MtaElement(text)}}});
  return row;
}

}  // namespace vorn_tools
