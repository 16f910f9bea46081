// The one reader of the game's data tables (.tbl), instantiated once per record
// type. A table file is:
//
//   flag          u8, always plain: 0 = header plain, otherwise header scrambled
//   row count     32-bit: 4 plain bytes, or ReadScrambledU32
//   column count  32-bit: as the row count
//   column names  column count texts: ReadString32 (at most 255), or ReadScrambledString
//   column types  column count u32: 4 plain bytes, or ReadScrambledU32
//   rows          row count rows, always through the scrambled readers
//
// The counts are compared as signed numbers, so 0 or a count with its top bit
// set reads nothing. The names and types are kept as read and never consulted:
// the record type alone fixes a row's layout.
//
// What a record type must offer (TRecord):
// - a default constructor that leaves every field zero or empty, and copying;
// - either a row reader `bool ReadRow(vornSDK::Common::IByteStream&)` that reads
//   one row through ReadScrambledU8/U16/U32 and ReadScrambledString in field
//   order and answers true when the whole row was read (records with texts, and
//   any record with a virtual destructor);
// - or nothing more, when it is a plain structure of u32 fields only: each row
//   is then read inline as sizeof(TRecord) / 4 ReadScrambledU32 in field order.
//
//   struct TSoundRecord { uint32_t id = 0; std::string file;
//                         bool ReadRow(IByteStream& s) { return ReadScrambledU32(s, id) &&
//                                                               ReadScrambledString(s, file); } };
//   TTableReader<TSoundRecord> reader;
//   reader.Parse(*stream);                    // false: damaged, the rows before it kept
//   for (const TSoundRecord& row : reader.GetRows()) ...
//
// Damage never escapes as an exception: a text stored with length 0 (which the
// SDK's text readers raise as a null pointer) ends the parse at that row with
// false, the earlier rows kept. No count reserves memory ahead of the rows, so
// a count beyond the data just ends at the end of the stream. Parse appends to
// what the reader holds; Clear empties it (the flag stays).
#pragma once

#include <windows.h>

#include <concepts>
#include <cstdint>
#include <cstring>
#include <string>
#include <type_traits>
#include <vector>

#include "Common/vornBasicFile.h"
#include "Common/vornByteStream.h"
#include "Common/vornException.h"
#include "Common/vornLog.h"
#include "Common/vornString.h"
#include "Common/vornTableReader.h"

// A record that reads its own row.
template <class TRecord>
concept TRowReadingRecord = requires(TRecord record, vornSDK::Common::IByteStream& stream) {
  { record.ReadRow(stream) } -> std::convertible_to<bool>;
};

// A plain record of u32 fields, read inline.
template <class TRecord>
concept TPlainU32Record =
    std::is_trivially_copyable_v<TRecord> && sizeof(TRecord) % sizeof(uint32_t) == 0 && sizeof(TRecord) > 0;

template <class TRecord>
  requires(std::default_initializable<TRecord> && std::copy_constructible<TRecord> &&
           (TRowReadingRecord<TRecord> || TPlainU32Record<TRecord>))
class TTableReader {
 public:
  // The longest plain column name (its stored length, NUL included).
  static constexpr uint32_t MaxPlainNameLength = 255;

  TTableReader() = default;
  // Not virtual: readers live as plain local objects of their owners.
  ~TTableReader() = default;
  TTableReader(const TTableReader&) = default;
  TTableReader& operator=(const TTableReader&) = default;

  // Reads the header and the rows from the stream's current position. False at
  // the first read that fails; what was read before it stays.
  virtual bool Parse(vornSDK::Common::IByteStream& stream) {
    using namespace vornSDK::Common;
    if (!stream.Read(&scrambledFlag, 1)) return false;
    if (!ReadHeaderU32(stream, rowCount) || !ReadHeaderU32(stream, columnCount)) return false;
    try {
      for (int32_t i = 0; i < columnCount; ++i) {
        std::string name;
        const bool read = scrambledFlag ? ReadScrambledString(stream, name)
                                        : stream.ReadString32(name, MaxPlainNameLength);
        if (!read) return false;
        columnNames.push_back(std::move(name));
      }
    } catch (const CNullPointerException&) {
      LogBrokenText("column name", static_cast<uint32_t>(columnNames.size()));
      return false;
    }
    for (int32_t i = 0; i < columnCount; ++i) {
      int32_t type = 0;
      if (!ReadHeaderU32(stream, type)) return false;
      columnTypes.push_back(static_cast<uint32_t>(type));
    }
    for (int32_t i = 0; i < rowCount; ++i) {
      TRecord record{};
      try {
        if (!ReadRecord(stream, record)) return false;
      } catch (const CNullPointerException&) {
        LogBrokenText("row", static_cast<uint32_t>(i));
        return false;
      }
      rows.push_back(record);
    }
    return true;
  }

  // Opens an existing plain file for reading (read and write sharing allowed)
  // and parses it; false, reader unchanged, when it cannot be opened. The file
  // is closed before the answer.
  virtual bool Open(const std::string& fileName) {
    using namespace vornSDK::Common;
    CBasicFile file(fileName);
    if (!file.Open(true, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE)) {
      WriteLogLine(MakeString("TTableReader::Open: cannot open \"%s\" (relative names from the current folder)",
                              fileName.c_str()),
                   "table not found");
      return false;
    }
    return Parse(file);
  }

  // Counts 0, rows, names and types emptied (their storage kept); the flag stays.
  virtual void Clear() {
    rowCount = 0;
    columnCount = 0;
    rows.clear();
    columnNames.clear();
    columnTypes.clear();
  }

  // The record at the index, or null (logged) for an index outside the rows.
  virtual TRecord* GetRow(uint32_t index) {
    if (index >= rows.size()) {
      vornSDK::Common::WriteLogLine(
          vornSDK::Common::MakeString("TTableReader::GetRow: row %lu asked of a table of %lu rows",
                                      static_cast<unsigned long>(index), static_cast<unsigned long>(rows.size())),
          "row out of range");
      return nullptr;
    }
    return &rows[index];
  }

  virtual std::vector<TRecord>& GetRows() { return rows; }

  uint8_t GetScrambledFlag() const { return scrambledFlag; }
  int32_t GetRowCount() const { return rowCount; }
  int32_t GetColumnCount() const { return columnCount; }
  const std::vector<std::string>& GetColumnNames() const { return columnNames; }
  const std::vector<uint32_t>& GetColumnTypes() const { return columnTypes; }

 private:
  bool ReadHeaderU32(vornSDK::Common::IByteStream& stream, int32_t& value) const {
    uint32_t word = 0;
    if (scrambledFlag) {
      if (!vornSDK::Common::ReadScrambledU32(stream, word)) return false;
    } else {
      uint8_t bytes[4];
      if (!stream.Read(bytes, 4)) return false;
      word = static_cast<uint32_t>(bytes[0]) | (static_cast<uint32_t>(bytes[1]) << 8) |
             (static_cast<uint32_t>(bytes[2]) << 16) | (static_cast<uint32_t>(bytes[3]) << 24);
    }
    value = static_cast<int32_t>(word);
    return true;
  }

  static bool ReadRecord(vornSDK::Common::IByteStream& stream, TRecord& record) {
    if constexpr (TRowReadingRecord<TRecord>) {
      return record.ReadRow(stream);
    } else {
      uint32_t words[sizeof(TRecord) / sizeof(uint32_t)];
      for (uint32_t& word : words) {
        if (!vornSDK::Common::ReadScrambledU32(stream, word)) return false;
      }
      static_assert(sizeof words == sizeof(TRecord));
      std::memcpy(static_cast<void*>(&record), words, sizeof words);
      return true;
    }
  }

  static void LogBrokenText(const char* where, uint32_t index) {
    vornSDK::Common::WriteLogLine(
        vornSDK::Common::MakeString("TTableReader::Parse: a text stored with length 0 in %s %lu ends the table",
                                    where, static_cast<unsigned long>(index)),
        "damaged table");
  }

  uint8_t scrambledFlag = 0;
  int32_t rowCount = 0;
  int32_t columnCount = 0;
  std::vector<std::string> columnNames;
  std::vector<uint32_t> columnTypes;
  std::vector<TRecord> rows;
};
