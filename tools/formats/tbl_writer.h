// Data tables (.tbl). The file is a flag byte (0: header plain, else scrambled;
// always plain itself), the row count and the column count (32-bit), one name
// per column (a text), one type word per column (u32), then the rows. A plain
// header holds little-endian numbers and u32-length texts of at most 255 bytes
// (NUL included); a scrambled header holds the scrambled table values. Rows
// are always scrambled values, whatever the flag.
//
//   TblWriter table({{"ID", kTblU32}, {"Name", kTblText}});
//   table.U32(5001).Text("薬草").EndRow();
//   Bytes file = table.Build();
//
// Texts are written with their NUL, so an empty text is one NUL byte (stored
// length 1). For tests the writer also damages tables on purpose: a text
// stored with length 0, counts that differ from the rows, a file cut inside a
// row.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "formats/byte_buffer.h"

namespace vorn_tools {

// Column type words. Readers keep them without looking at them; these are the
// words the project's tables use.
inline constexpr uint32_t kTblU32 = 1;
inline constexpr uint32_t kTblU16 = 2;
inline constexpr uint32_t kTblText = 3;
inline constexpr uint32_t kTblU8 = 4;
inline constexpr uint32_t kTblF32 = 5;

struct TblColumn {
  std::string name;
  uint32_t type = kTblU32;
};

class TblWriter {
 public:
  explicit TblWriter(std::vector<TblColumn> columns, bool scrambledHeader = true);

  // Values of the current row, in field order.
  TblWriter& U8(uint8_t v);
  TblWriter& U16(uint16_t v);
  TblWriter& U32(uint32_t v);
  TblWriter& I8(int8_t v) { return U8(static_cast<uint8_t>(v)); }
  TblWriter& I16(int16_t v) { return U16(static_cast<uint16_t>(v)); }
  TblWriter& I32(int32_t v) { return U32(static_cast<uint32_t>(v)); }
  // The float's four bytes as a u32 value.
  TblWriter& F32(float v);
  // Code page 932 bytes; stored with a NUL.
  TblWriter& Text(std::string_view text);
  // Damage: a text stored with length 0 (readers refuse it).
  TblWriter& ZeroLengthText();
  // Damage or odd layouts: bytes appended to the row as they are.
  TblWriter& Raw(const Bytes& bytes);
  // Closes the current row; the row count is the number of closed rows.
  TblWriter& EndRow();

  // Damage: the stored counts, instead of the closed rows and the columns.
  TblWriter& SetStoredRowCount(uint32_t count);
  TblWriter& SetStoredColumnCount(uint32_t count);

  std::size_t RowCount() const { return rowStarts_.size(); }
  // The header alone, and the whole file.
  Bytes BuildHeader() const;
  Bytes Build() const;
  // Damage: the file cut `bytesKept` bytes into row `row` (0-based): the
  // header, the rows before it and the first bytes of it.
  Bytes BuildCutInsideRow(std::size_t row, std::size_t bytesKept) const;
  // Writes Build() to a native path; throws std::runtime_error on failure.
  void WriteFile(const std::string& nativePath) const;

 private:
  std::vector<TblColumn> columns_;
  bool scrambledHeader_;
  std::optional<uint32_t> storedRows_;
  std::optional<uint32_t> storedColumns_;
  Bytes rows_;                          // every value written, closed rows and the open one
  std::vector<std::size_t> rowStarts_;  // offset in rows_ of each closed row
  std::size_t openRowStart_ = 0;
};

}  // namespace vorn_tools
