/*
 * Collects scrambled row values in one byte buffer and puts a header in front when the file is
 * built. Value calls append to the open row, and EndRow closes it by recording where it began. The
 * build methods are const and read only that state, so a table can be built repeatedly or extended
 * between builds. Nothing compares the values of a row with the declared columns.
 */
#include "formats/tbl_writer.h"

#include <fstream>
#include <stdexcept>

#include "formats/prefixed_string.h"
#include "formats/scrambled_values.h"

namespace vorn_tools {

TblWriter::TblWriter(std::vector<TblColumn> columns, bool scrambledHeader)
    : columns_(std::move(columns)), scrambledHeader_(scrambledHeader) {}

TblWriter& TblWriter::U8(uint8_t v) {
  PutScrambledU8(rows_, v);
  return *this;
}

TblWriter& TblWriter::U16(uint16_t v) {
  PutScrambledU16(rows_, v);
  return *this;
}

TblWriter& TblWriter::U32(uint32_t v) {
  PutScrambledU32(rows_, v);
  return *this;
}

TblWriter& TblWriter::F32(float v) {
  uint32_t bits = 0;
  std::memcpy(&bits, &v, sizeof bits);
  return U32(bits);
}

TblWriter& TblWriter::Text(std::string_view text) {
  PutScrambledString(rows_, text, true);
  return *this;
}

// A lone length word of 0 with no text bytes after it; PutScrambledString would throw for this.
TblWriter& TblWriter::ZeroLengthText() { return U32(0); }

TblWriter& TblWriter::Raw(const Bytes& bytes) {
  PutBytes(rows_, bytes);
  return *this;
}

TblWriter& TblWriter::EndRow() {
  // Two rows of 5 bytes give the starts 0 and 5, with openRowStart_ then at 10. Calling this with
  // no values written adds an empty row that still counts.
  rowStarts_.push_back(openRowStart_);
  openRowStart_ = rows_.size();
  return *this;
}

TblWriter& TblWriter::SetStoredRowCount(uint32_t count) {
  storedRows_ = count;
  return *this;
}

TblWriter& TblWriter::SetStoredColumnCount(uint32_t count) {
  storedColumns_ = count;
  return *this;
}

Bytes TblWriter::BuildHeader() const {
  Bytes out;
  PutU8(out, scrambledHeader_ ? 1 : 0);
  auto putWord = [&](uint32_t v) { scrambledHeader_ ? PutScrambledU32(out, v) : PutU32(out, v); };
  // A count set by the caller wins over the real one, even when it is 0.
  putWord(storedRows_.value_or(static_cast<uint32_t>(rowStarts_.size())));
  putWord(storedColumns_.value_or(static_cast<uint32_t>(columns_.size())));
  for (const TblColumn& column : columns_) {
    scrambledHeader_ ? PutScrambledString(out, column.name, true) : PutString32(out, column.name, true);
  }
  // The type words follow only after all the names, so this needs a second pass over the columns.
  for (const TblColumn& column : columns_) putWord(column.type);
  return out;
}

Bytes TblWriter::Build() const {
  Bytes out = BuildHeader();
  // Only closed rows: an open row is not part of the table.
  out.insert(out.end(), rows_.begin(), rows_.begin() + static_cast<std::ptrdiff_t>(openRowStart_));
  return out;
}

Bytes TblWriter::BuildCutInsideRow(std::size_t row, std::size_t bytesKept) const {
  if (row >= rowStarts_.size()) throw std::out_of_range("TblWriter::BuildCutInsideRow: no such row");
  // A row ends where the next closed row starts; the last one ends where the open row begins.
  const std::size_t end = row + 1 < rowStarts_.size() ? rowStarts_[row + 1] : openRowStart_;
  // At least one byte of the row must be missing: a 5-byte row accepts 0 to 4 kept bytes.
  if (rowStarts_[row] + bytesKept >= end) {
    throw std::out_of_range("TblWriter::BuildCutInsideRow: the cut must fall inside the row");
  }
  // The header still counts all closed rows, so it promises more than the cut file holds.
  Bytes out = BuildHeader();
  out.insert(out.end(), rows_.begin(), rows_.begin() + static_cast<std::ptrdiff_t>(rowStarts_[row] + bytesKept));
  return out;
}

void TblWriter::WriteFile(const std::string& nativePath) const {
  const Bytes bytes = Build();
  std::ofstream out(nativePath, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  // A failed open leaves the stream failed through the write, so it is reported here too.
  if (!out) throw std::runtime_error("TblWriter: cannot write " + nativePath);
}

}  // namespace vorn_tools
