/*
 * Parses a little-endian binary document into an index of tables and row offsets, then fetches
 * single rows through that index. Load checks the header, follows each table offset and lets the
 * table collect the names and offsets of its rows. GetRow goes from table name to id to table to
 * row offset, seeks there and parses the row. Only offsets are kept, so later calls need a stream
 * with the same content, and they move its position. Structural damage makes Load return false
 * with everything cleared, whereas row parsing reports errors by throwing, which ReadRow turns
 * into a log line and an empty pointer.
 */
#include "Utility/vornMtaInfo.h"

#include <windows.h>

#include <cstring>
#include <vector>

#include "Common/vornException.h"
#include "Common/vornLog.h"
#include "Common/vornPath.h"
#include "Common/vornString.h"

using namespace vornSDK::Common;

namespace vornSDK::Utility {
namespace {

// The limit handed to ReadString16 for table names, row names and key values alike.
constexpr uint32_t kMaxString = 255;

bool ReadU8(IByteStream& stream, uint8_t& value) { return stream.Read(&value, 1); }

bool ReadU16(IByteStream& stream, uint16_t& value) {
  uint8_t raw[2];
  if (!stream.Read(raw, 2)) return false;
  // Low byte first, whatever the host's byte order: 34 12 gives 0x1234.
  value = static_cast<uint16_t>(raw[0] | (raw[1] << 8));
  return true;
}

bool ReadU32(IByteStream& stream, uint32_t& value) {
  uint8_t raw[4];
  if (!stream.Read(raw, 4)) return false;
  // Each byte is widened before shifting, since a top byte of 0x80 or more shifted by 24 would not
  // fit a signed int.
  value = static_cast<uint32_t>(raw[0]) | (static_cast<uint32_t>(raw[1]) << 8) |
          (static_cast<uint32_t>(raw[2]) << 16) | (static_cast<uint32_t>(raw[3]) << 24);
  return true;
}

// Offsets are absolute; one the stream cannot seek to (or past its end) leads
// nowhere.
bool SeekTo(IByteStream& stream, uint32_t offset) {
  if (offset > 0x7FFFFFFFu || offset > stream.GetSize()) return false;
  return stream.Seek(static_cast<int32_t>(offset), FILE_BEGIN);
}

// A list of `count` u32 offsets, refused before anything is allocated when the
// stream cannot hold it.
bool ReadOffsets(IByteStream& stream, uint64_t count, std::vector<uint32_t>& offsets) {
  // The count is 64 bits wide so that the product cannot wrap: in 32 bits, 0x40000000 * 4 would be
  // 0 and pass the check.
  if (count * 4 > stream.GetRemaining()) return false;
  offsets.resize(static_cast<size_t>(count));
  for (uint32_t& offset : offsets) {
    if (!ReadU32(stream, offset)) return false;
  }
  return true;
}

std::string SourcePosition(long line) {
  return MakeString("%s(%lu)", GetFileName(__FILE__).c_str(), static_cast<unsigned long>(line));
}

}  // namespace

// ---- rows ---------------------------------------------------------------------

void MtaStringRow::Read(IByteStream& stream, const std::string& expectedName) {
  // Keys are added to whatever the map already holds, so a row object should be fresh, as it is in
  // ReadRow.
  std::string readName;
  if (!stream.ReadString16(readName, kMaxString)) {
    VORN_THROW(CException, MakeString("%s Row name is different", expectedName.c_str()));
  }
  if (!expectedName.empty() && expectedName != readName) {
    VORN_THROW(CException, MakeString("%s Row name is different", expectedName.c_str()));
  }
  // Set before the remaining checks because their messages use it; expectedName may be empty.
  name = readName;

  uint8_t typeInfo = 0;
  uint8_t typeCount = 0;
  if (!ReadU8(stream, typeInfo) || !ReadU8(stream, typeCount)) {
    VORN_THROW(CException, MakeString("%s Read TypeInfo", name.c_str()));
  }
  if (typeCount == 0) VORN_THROW(CNullPointerException, "null");
  // Sized for the largest count a single byte can hold, so the read below cannot overrun it.
  uint8_t types[0xFF];
  if (!stream.Read(types, typeCount)) VORN_THROW(CException, MakeString("%s Read TypeArray", name.c_str()));
  uint16_t keyCount = 0;
  if (!ReadU16(stream, keyCount)) VORN_THROW(CException, MakeString("%s Read KeyNum", name.c_str()));
  // The loop below reads exactly one string per key, which fits this layout only; any other column
  // list would be misread.
  if (typeInfo != 0 || typeCount != 1 || types[0] != 6) {
    VORN_THROW(CException, MakeString("%s Invalid Format", name.c_str()));
  }

  for (uint32_t k = 0; k < keyCount; ++k) {
    uint16_t frame = 0;
    if (!ReadU16(stream, frame)) VORN_THROW(CException, MakeString("%s Read FrameNo", name.c_str()));
    // A repeated frame number reuses its key: the later value wins.
    MtaKey& key = keys[frame];
    // A value that cannot be read leaves the stream inside it, so every key
    // behind it would be garbage: the row fails instead.
    if (!stream.ReadString16(key.value, kMaxString)) {
      VORN_THROW(CException, MakeString("%s Read Value", name.c_str()));
    }
  }
}

// ---- tables -------------------------------------------------------------------

bool MtaTable::ReadDirectory(IByteStream& stream) {
  // Visits each row just far enough to learn its name. On return the stream stands behind the last
  // row's name, so callers have to seek before reading on.
  if (!ReadU16(stream, word) || !ReadU16(stream, rowCount)) return false;
  if (rowCount == 0) VORN_THROW(CNullPointerException, "null");
  std::vector<uint32_t> offsets;
  if (!ReadOffsets(stream, rowCount, offsets)) return false;
  for (uint16_t position = 0; position < rowCount; ++position) {
    if (!SeekTo(stream, offsets[position])) return false;
    std::string rowName;
    if (!stream.ReadString16(rowName, kMaxString)) return false;
    // A repeated name keeps its last offset here, while positions keep them all: rows "a", "b",
    // "a" at 100, 140, 180 give 180 for "a" but 100 for position 0.
    rowsByName[rowName] = offsets[position];
    rowsByPosition[position] = offsets[position];
  }
  return true;
}

// Stored offsets have passed SeekTo, which caps them at 0x7FFFFFFF, so the cast cannot turn
// negative and -1 is free to mean "absent".
int32_t MtaTable::GetRowOffset(uint16_t position) const {
  const auto found = rowsByPosition.find(position);
  return found != rowsByPosition.end() ? static_cast<int32_t>(found->second) : -1;
}

int32_t MtaTable::GetRowOffset(const std::string& rowName) const {
  const auto found = rowsByName.find(rowName);
  return found != rowsByName.end() ? static_cast<int32_t>(found->second) : -1;
}

VTL::smart_ptr<MtaStringRow> MtaTable::ReadRow(IByteStream& stream, const std::string& rowName) const {
  const int32_t rowOffset = GetRowOffset(rowName);
  // An unknown row or a failed seek answers empty without a log line; only a row that throws while
  // being parsed is logged.
  if (rowOffset < 0) return {};
  if (!stream.Seek(rowOffset, FILE_BEGIN)) return {};
  try {
    VTL::smart_ptr<MtaStringRow> row(new MtaStringRow);
    // No expected name is needed, because the offset was found under that name.
    row->Read(stream, std::string());
    return row;
  }
  VORN_CATCH_REPORT(WriteLogLine)
  WriteLogLine(MakeString("Table:%s Row:%s LoadFailed Row", name.c_str(), rowName.c_str()), SourcePosition(__LINE__));
  return {};
}

// ---- document -----------------------------------------------------------------

MtaInfo::MtaInfo(IByteStream& stream) {
  Load(stream);
  if (!valid) Clear();
}

void MtaInfo::Clear() {
  valid = false;
  headerWord = 0;
  tables.clear();
  idsByName.clear();
}

bool MtaInfo::Load(IByteStream& stream) {
  // Shared exit for the checks below: drops tables already indexed and rewinds the stream, so that
  // another reader can try it from the start.
  const auto fail = [&] {
    Clear();
    stream.Seek(0, FILE_BEGIN);
    return false;
  };
  Clear();
  char magic[4];
  // Compared as four raw bytes, since the terminating zero is part of the signature.
  if (!stream.Read(magic, 4) || std::memcmp(magic, "mta\0", 4) != 0) return fail();
  uint32_t count = 0;
  if (!ReadU16(stream, headerWord) || !ReadU32(stream, count)) return fail();
  // Read as signed, so both 0 and counts from 0x80000000 up are refused.
  if (static_cast<int32_t>(count) <= 0) return fail();
  std::vector<uint32_t> offsets;
  if (!ReadOffsets(stream, count, offsets)) return fail();

  for (const uint32_t tableOffset : offsets) {
    uint32_t id = 0;
    std::string tableName;
    if (!SeekTo(stream, tableOffset) || !ReadU32(stream, id) || !stream.ReadString16(tableName, kMaxString)) {
      return fail();
    }
    MtaTable table(id, tableName, tableOffset);
    if (!table.ReadDirectory(stream)) {
      WriteLogLine(MakeString("MtaInfo: the row directory of table %s is damaged", tableName.c_str()),
                   SourcePosition(__LINE__));
      return fail();
    }
    // The last table of an id or a name wins.
    tables[id] = std::move(table);
    // Names lead to ids, not to tables. If "a" and then "b" both carry id 5, looking up "a" finds
    // the table named "b".
    idsByName[tableName] = id;
  }
  stream.Seek(0, FILE_BEGIN);
  valid = true;
  return true;
}

// The pointer refers into the map and is good only until the next Load or Clear.
const MtaTable* MtaInfo::GetTable(uint32_t id) const {
  const auto found = tables.find(id);
  return found != tables.end() ? &found->second : nullptr;
}

const MtaTable* MtaInfo::GetTable(const std::string& tableName) const {
  const auto found = idsByName.find(tableName);
  return found != idsByName.end() ? GetTable(found->second) : nullptr;
}

const MtaTable* MtaInfo::GetTableByIndex(uint32_t index) const {
  if (index >= tables.size()) return nullptr;
  auto it = tables.begin();
  // Steps through the map node by node. Tables stored in the file as ids 9 and 4 answer 4 for
  // index 0.
  std::advance(it, index);
  return &it->second;
}

VTL::smart_ptr<MtaStringRow> MtaInfo::GetRow(IByteStream& stream, const std::string& tableName,
                                             const std::string& rowName) const {
  try {
    const MtaTable* table = GetTable(tableName);
    if (table == nullptr) {
      // Thrown only to reach the handlers below, so a missing table is reported the same way as
      // other exceptions.
      VORN_THROW(CException, MakeString("Table:%s Row:%s NotFound Table", tableName.c_str(), rowName.c_str()));
    }
    return table->ReadRow(stream, rowName);
  }
  VORN_CATCH_REPORT(WriteLogLine)
  WriteLogLine(MakeString("Table:%s Row:%s LoadFailed", tableName.c_str(), rowName.c_str()), SourcePosition(__LINE__));
  return {};
}

}  // namespace vornSDK::Utility
