// MTA keyed-table documents: numbered, named tables of named rows; a row holds
// keys by frame number, each key carrying the values of the row's column types.
// Only the directory (tables, row names, offsets) is read up front; rows are
// read on demand by seeking the document's stream to them.
#pragma once

#include <cstdint>
#include <map>
#include <string>

#include "Common/vornByteStream.h"
#include "VTL/smart_ptr.h"

namespace vornSDK::Utility {

// One key's value of the SDK's string rows.
class MtaKey {
 public:
  virtual ~MtaKey() = default;
  std::string value;
};

// A row read from a document.
class MtaRow {
 public:
  virtual ~MtaRow() = default;
  // Reads the row at the stream's position; an empty expected name skips the
  // name check. Throws on a bad row.
  virtual void Read(Common::IByteStream& stream, const std::string& expectedName) = 0;
};

// A row of one string value per key (TypeInfo 0, one column of type 6).
class MtaStringRow : public MtaRow {
 public:
  using KeyMap = std::map<uint16_t, MtaKey>;

  void Read(Common::IByteStream& stream, const std::string& expectedName) override;

  const std::string& GetName() const { return name; }
  const KeyMap& GetKeys() const { return keys; }

 private:
  std::string name;
  KeyMap keys;
};

class MtaTable {
 public:
  MtaTable() = default;
  MtaTable(uint32_t id, const std::string& name, uint32_t offset) : id(id), name(name), offset(offset) {}

  // Reads the row directory; the stream stands behind the table name. False
  // when the stream ends inside it or an offset leads nowhere; a table without
  // rows or with a row name of length 0 raises CNullPointerException.
  bool ReadDirectory(Common::IByteStream& stream);

  uint32_t GetId() const { return id; }
  const std::string& GetName() const { return name; }
  uint32_t GetOffset() const { return offset; }
  uint16_t GetWord() const { return word; }
  uint16_t GetRowCount() const { return rowCount; }

  // The row's file offset, or -1 when there is no such row.
  int32_t GetRowOffset(uint16_t position) const;
  int32_t GetRowOffset(const std::string& rowName) const;

  // The string row of this name read from the stream, or an empty pointer
  // (a read failure is logged).
  VTL::smart_ptr<MtaStringRow> ReadRow(Common::IByteStream& stream, const std::string& rowName) const;

 private:
  uint32_t id = 0;
  std::string name;
  uint32_t offset = 0;
  uint16_t word = 0;
  uint16_t rowCount = 0;
  std::map<std::string, uint32_t> rowsByName;
  std::map<uint16_t, uint32_t> rowsByPosition;
};

class MtaInfo {
 public:
  // Reads the directory of the borrowed stream and leaves it at position 0.
  // A stream that is not a document gives an invalid, empty document; a table
  // without rows or a table or row name of length 0 raises
  // CNullPointerException.
  explicit MtaInfo(Common::IByteStream& stream);

  bool IsValid() const { return valid; }
  bool Load(Common::IByteStream& stream);
  void Clear();

  uint16_t GetHeaderWord() const { return headerWord; }
  uint32_t GetTableCount() const { return static_cast<uint32_t>(tables.size()); }
  const MtaTable* GetTable(uint32_t id) const;
  const MtaTable* GetTable(const std::string& name) const;
  // In ascending id order; null at or past the table count.
  const MtaTable* GetTableByIndex(uint32_t index) const;

  // The string row of the named table and row, read from the stream the
  // document was built from, or an empty pointer; failures are logged, never
  // thrown.
  VTL::smart_ptr<MtaStringRow> GetRow(Common::IByteStream& stream, const std::string& tableName,
                                      const std::string& rowName) const;

 private:
  bool valid = false;
  uint16_t headerWord = 0;
  std::map<uint32_t, MtaTable> tables;
  std::map<std::string, uint32_t> idsByName;
};

}  // namespace vornSDK::Utility
